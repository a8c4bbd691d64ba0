// The library's types, the same for Node and a browser.
import type { Level } from './levels.js';

export { LEVELS, Level } from './levels.js';

export interface StartOptions {
  /** The hash table's size in megabytes, within the engine's own bounds (1 to 1024). */
  hash?: number;
  /** Seeds the levels' random choices, so that a game can be replayed. */
  seed?: number;
  /** In a browser: where the package's engine/ folder is served (default: engine/ beside the bundle). */
  engineUrl?: string | URL;
  /** In a browser: the reduced engine even where the page has shared memory (default: only where it has not). */
  reduced?: boolean;
}

/** A score from the side to move's view: centipawns, or moves to mate (negative when it is mated). */
export type Score = { cp: number; mate?: undefined } | { mate: number; cp?: undefined };

/** One "info" line of the engine, parsed. */
export interface Info {
  depth?: number;
  seldepth?: number;
  /** The nodes of this depth. */
  nodes?: number;
  nps?: number;
  score?: Score;
  /** The principal variation, moves in UCI. */
  pv?: string[];
  currmove?: string;
  currmovenumber?: number;
  /** True on the line that closes a depth. */
  final: boolean;
}

export interface GoRequest {
  /** A position in FEN, or 'startpos' (the default). */
  fen?: string;
  /** Moves in UCI played from the position, such as ['e2e4', 'e7e5']. */
  moves?: string[];
  movetime?: number;
  depth?: number;
  nodes?: number;
  wtime?: number;
  btime?: number;
  winc?: number;
  binc?: number;
  movestogo?: number;
  /** Plays at a level, 1 to 8; the limits above then bound its time. */
  level?: number;
  /** Each "info" line of the search, parsed (with a level, only levels 7 and 8, which run one search). */
  onInfo?: (info: Info) => void;
  /** Stops the running search, and those waiting, instead of waiting for them. */
  interrupt?: boolean;
}

export interface GoResult {
  /** The move in UCI, or '(none)' when there is no legal move. */
  bestmove: string;
  /** The reply the engine expects, when it says one. */
  ponder: string | undefined;
  /** The last parsed line with a score; with levels 1 to 6, only the chosen move's score. */
  info: Info | { score: Score } | null;
}

export interface UciOption {
  name: string;
  type: string;
  default?: string | number;
  min?: number;
  max?: number;
  vars: string[];
}

export interface Engine {
  /** The engine's name and author, as it gives them. */
  readonly name: string;
  readonly author: string;
  /** Whether this is the reduced engine, which hears nothing (not even stop) while it searches. */
  readonly reduced: boolean;
  /** The options the engine lists, by name. */
  readonly options: ReadonlyMap<string, UciOption>;
  /** Resolves when the engine has ended: after quit(), or when it was lost. */
  readonly ended: Promise<void>;
  /** Searches, after the search that runs (if any) has ended. */
  go(request: GoRequest): Promise<GoResult>;
  /** Stops the running search and those waiting; resolves when the engine is free. */
  stop(): Promise<void>;
  setHash(megabytes: number): Promise<void>;
  newGame(): Promise<void>;
  /** One raw UCI line to the engine. */
  send(line: string): void;
  /** Every line the engine writes; returns the function that stops the calls. */
  onLine(callback: (line: string) => void): () => void;
  /** Ends the engine; what still waits on it is rejected. */
  quit(): Promise<void>;
}

/** The engine ended, or stopped answering, while something waited on it. */
export class EngineLost extends Error {}

/** Starts an engine; resolves once it has answered "uciok" and "readyok". */
export function startEngine(options?: StartOptions): Promise<Engine>;

/** Whether the engine can be fed through shared memory: in a browser, whether the page is cross-origin isolated. */
export function sharedMemory(): boolean;
