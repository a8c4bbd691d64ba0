// The levels' types: eight levels of play, from a beginner's opponent to full strength.
export interface Level {
  level: number;
  name: string;
  /** The limit of each legal move's reply search (levels 1 to 6). */
  scan?: { depth?: number; nodes?: number };
  /** Centipawns of loss that cut a move's chance by e (levels 1 to 6). */
  spread?: number;
  /** One search's limit (level 7). */
  search?: { nodes: number };
  /** The engine at full strength (level 8). */
  full?: boolean;
  /** The least time a level should seem to think on a page, in milliseconds. */
  thinkMs: number;
}

export const LEVELS: readonly Level[];
export const LOWEST_LEVEL: number;
export const HIGHEST_LEVEL: number;
/** The level numbered N; throws a RangeError that names the levels there are. */
export function levelOf(number: number | string): Level;
