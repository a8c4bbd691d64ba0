// A UCI engine that plays at one of the levels: it reads the commands a GUI or a match manager writes, one line at
// a time, and answers as an engine would, choosing each move with the levels over a real engine connection (the
// protocol class, src/uci.js, already connected). No process and no page here: the caller feeds lines to
// received(line), prints what write(line) is given, and ends things when the quit callback runs.
import { DEFAULT_POSITION } from 'chess.js';
import { chooseMove, searchWith } from './levels.js';

// The numbers a "go" command may carry, and its words without a number.
const GO_NUMBERS = new Set(['wtime', 'btime', 'winc', 'binc', 'movestogo', 'depth', 'nodes', 'mate', 'movetime']);
const GO_FLAGS = new Set(['infinite', 'ponder']);
// The share of the delay seen around one reply (time taken past the move's budget) still kept back a move later:
// a busy machine's delays come in runs, and the clock must last through them.
const LAG_KEPT = 0.9;

// The limits of a "go" command's words (after "go"); searchmoves and unknown words are passed over.
export function parseGo(words) {
  const limits = {};
  for (let i = 0; i < words.length; i++) {
    if (GO_NUMBERS.has(words[i]) && Number.isFinite(Number(words[i + 1]))) limits[words[i]] = Number(words[++i]);
    else if (GO_FLAGS.has(words[i])) limits[words[i]] = true;
  }
  return limits;
}

// {fen, moves} of a "position" command's words (after "position"), or null when they name no position.
export function parsePosition(words) {
  const movesAt = words.indexOf('moves');
  const head = movesAt < 0 ? words : words.slice(0, movesAt);
  const moves = movesAt < 0 ? [] : words.slice(movesAt + 1);
  if (head[0] === 'startpos') return { fen: DEFAULT_POSITION, moves };
  if (head[0] === 'fen' && head.length > 1) return { fen: head.slice(1).join(' '), moves };
  return null;
}

// An option as the "uci" answer lists it.
function optionLine(option) {
  let line = `option name ${option.name} type ${option.type}`;
  if (option.default !== undefined) line += ` default ${option.default}`;
  if (option.min !== undefined) line += ` min ${option.min}`;
  if (option.max !== undefined) line += ` max ${option.max}`;
  for (const choice of option.vars) line += ` var ${choice}`;
  return line;
}

export class LevelEngine {
  #uci;
  #write;
  #quit;
  #random;
  #position = { fen: DEFAULT_POSITION, moves: [] };
  // Commands that change the engine's state run in order; "isready" waits for them, not for a search.
  #setup = Promise.resolve();
  #thinking = null;
  // Milliseconds kept back from each move's time for the delays seen before.
  #lag = 0;

  // uci: the protocol class, connected; level: 1 to 8; write(line): one line of output; quit(): the end;
  // random: numbers in [0, 1).
  constructor({ uci, level, write, quit, random, name }) {
    this.#uci = uci;
    this.level = level;
    this.#write = write;
    this.#quit = quit;
    this.#random = random;
    this.name = name ?? `Orlem level ${level}`;
  }

  // One command line.
  received(line) {
    const words = line.trim().split(/\s+/);
    switch (words[0]) {
      case 'uci':
        this.#write(`id name ${this.name}`);
        if (this.#uci.author) this.#write(`id author ${this.#uci.author}`);
        for (const option of this.#uci.options.values()) this.#write(optionLine(option));
        this.#write('uciok');
        break;
      case 'isready':
        this.#setup.then(() => this.#write('readyok'));
        break;
      case 'ucinewgame':
        this.#later(() => this.#uci.newGame());
        break;
      case 'setoption': {
        const valueAt = words.indexOf('value');
        if (words[1] !== 'name' || valueAt < 0) break;
        const name = words.slice(2, valueAt).join(' ');
        const value = words.slice(valueAt + 1).join(' ');
        this.#later(() => this.#uci.setOption(name, value));
        break;
      }
      case 'position': {
        const position = parsePosition(words.slice(1));
        if (position) this.#position = position;
        else this.#write(`info string no position in "${line.trim()}"`);
        break;
      }
      case 'go':
        this.#go(parseGo(words.slice(1)));
        break;
      case 'stop':
        this.#thinking?.stop();
        break;
      case 'ponderhit':
        this.#thinking?.ponderhit();
        break;
      case 'quit':
        this.#thinking?.stop();
        this.#quit();
        break;
      default:
        break;
    }
  }

  // Resolves when the move being chosen, if any, has been written.
  get idle() {
    return this.#thinking?.done ?? Promise.resolve();
  }

  #later(command) {
    this.#setup = this.#setup.then(command).catch((error) => this.#write(`info string ${error.message}`));
  }

  // Chooses a move and writes it; "go infinite" and "go ponder" keep it back until "stop" (or "ponderhit").
  #go(limits) {
    // The time runs from the command, as the GUI's clock does, not from when the search could begin.
    const received = Date.now();
    const { fen, moves } = this.#position;
    const controller = new AbortController();
    let release;
    const held = limits.infinite || limits.ponder ? new Promise((resolve) => { release = resolve; }) : null;
    const previous = this.idle;
    const thinking = {
      stop: () => {
        controller.abort();
        release?.();
        this.#uci.stop();
      },
      ponderhit: () => release?.(),
    };
    this.#thinking = thinking;
    // Pondering is thinking on the opponent's time: the move is chosen the same way, and only held back.
    const searchLimits = { ...limits };
    delete searchLimits.ponder;
    thinking.done = previous.then(async () => {
      await this.#setup;
      let bestmove = '0000';
      try {
        const search = searchWith(this.#uci);
        const chosen = await chooseMove({
          search, fen, moves, level: this.level, limits: searchLimits, reserveMs: this.#lag, random: this.#random,
          signal: controller.signal,
        });
        bestmove = chosen.bestmove;
        if (chosen.budget !== Infinity) {
          this.#lag = Math.max(this.#lag * LAG_KEPT, Date.now() - received - chosen.budget);
        }
      } catch (error) {
        this.#write(`info string ${error.message}`);
      }
      await held;
      this.#write(`bestmove ${bestmove}`);
      if (this.#thinking === thinking) this.#thinking = null;
    });
  }
}
