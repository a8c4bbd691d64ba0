// The game: the moves played so far (chess.js keeps the rules), how it ended, and a game against Orlem with its
// time control and clocks.
import { Chess, DEFAULT_POSITION, validateFen } from 'chess.js';
import { EngineLost } from './engine.js';

export const COLOUR_WORDS = { w: 'White', b: 'Black' };
const other = (colour) => (colour === 'w' ? 'b' : 'w');
const MS_PER_SECOND = 1000;
const MS_PER_MINUTE = 60 * MS_PER_SECOND;
// How often a running clock is redrawn and checked for a fallen flag.
const CLOCK_TICK_MS = 100;

// The moves from a starting position, and how the game ended when it has. Listeners of 'change' redraw.
export class Game extends EventTarget {
  constructor() {
    super();
    this.chess = new Chess();
    this.forfeit = null;
  }

  fen() {
    return this.chess.fen();
  }

  turn() {
    return this.chess.turn();
  }

  // The position the moves start from, and the moves in UCI: what "position fen ... moves ..." needs.
  line() {
    const history = this.chess.history({ verbose: true });
    return {
      fen: history.length > 0 ? history[0].before : this.chess.fen(),
      moves: history.map((move) => move.lan),
    };
  }

  lastMove() {
    const history = this.chess.history({ verbose: true });
    const last = history[history.length - 1];
    return last ? [last.from, last.to] : undefined;
  }

  plies() {
    return this.chess.history().length;
  }

  // Legal destinations per square, as the board wants them.
  dests() {
    const dests = new Map();
    for (const move of this.chess.moves({ verbose: true })) {
      if (!dests.has(move.from)) dests.set(move.from, []);
      dests.get(move.from).push(move.to);
    }
    return dests;
  }

  // Plays a move given by its squares and promotion letter; returns the move, or null if it is not legal now.
  play(from, to, promotion) {
    if (this.over()) return null;
    let move;
    try {
      move = this.chess.move({ from, to, promotion });
    } catch {
      return null;
    }
    this.#changed();
    return move;
  }

  // The same, for a move in UCI (e2e4, e7e8q).
  playUci(uci) {
    return this.play(uci.slice(0, 2), uci.slice(2, 4), uci.length > 4 ? uci[4] : undefined);
  }

  undo() {
    this.forfeit = null;
    const move = this.chess.undo();
    this.#changed();
    return move;
  }

  // Starts again from a position. Throws with the reason if the FEN is not a legal position.
  reset(fen = DEFAULT_POSITION) {
    const chess = new Chess(checkedFen(fen));
    this.chess = chess;
    this.forfeit = null;
    this.#changed();
  }

  // Replaces the game by one read from PGN. Throws with the reason if the text is not a valid game. A starting
  // position in the PGN goes through the same checks as one set from a FEN.
  loadPgn(text) {
    const read = new Chess();
    read.loadPgn(text);
    const history = read.history({ verbose: true });
    const chess = new Chess(checkedFen(history.length > 0 ? history[0].before : read.fen()));
    for (const [name, value] of Object.entries(read.getHeaders())) {
      if (name !== 'FEN' && name !== 'SetUp') chess.setHeader(name, value);
    }
    for (const move of history) chess.move({ from: move.from, to: move.to, promotion: move.promotion });
    this.chess = chess;
    this.forfeit = null;
    this.#changed();
  }

  pgn(headers = {}) {
    for (const [name, value] of Object.entries(headers)) this.chess.setHeader(name, value);
    const result = this.result();
    this.chess.setHeader('Result', result ? result.score : '*');
    return this.chess.pgn();
  }

  // A side lost on time; with the other side unable to mate it is a draw.
  flag(colour) {
    this.forfeit = colour;
    this.#changed();
  }

  over() {
    return this.result() !== null;
  }

  // {score, reason, winner} once the game is over, else null.
  result() {
    const chess = this.chess;
    if (this.forfeit) {
      const winner = other(this.forfeit);
      if (onlyKing(chess, winner)) {
        return { score: '1/2-1/2', winner: null, reason: `${COLOUR_WORDS[this.forfeit]} ran out of time, but ${COLOUR_WORDS[winner]} cannot mate` };
      }
      return { score: winner === 'w' ? '1-0' : '0-1', winner, reason: `${COLOUR_WORDS[this.forfeit]} lost on time` };
    }
    if (chess.isCheckmate()) {
      const winner = other(chess.turn());
      return { score: winner === 'w' ? '1-0' : '0-1', winner, reason: 'checkmate' };
    }
    const draw = (reason) => ({ score: '1/2-1/2', winner: null, reason });
    if (chess.isStalemate()) return draw('stalemate');
    if (chess.isInsufficientMaterial()) return draw('insufficient material');
    if (chess.isThreefoldRepetition()) return draw('threefold repetition');
    if (chess.isDrawByFiftyMoves()) return draw('fifty-move rule');
    return null;
  }

  #changed() {
    this.dispatchEvent(new Event('change'));
  }
}

// FEN fields: placement, side to move, castling, en passant, halfmove clock, move number.
const FEN_FIELDS = 6;
const FEN_CLOCK_FIELDS = ' 0 1';
// Each castling right and the squares its king and rook must stand on.
const CASTLING_SQUARES = {
  K: { king: 'e1', rook: 'h1', colour: 'w' },
  Q: { king: 'e1', rook: 'a1', colour: 'w' },
  k: { king: 'e8', rook: 'h8', colour: 'b' },
  q: { king: 'e8', rook: 'a8', colour: 'b' },
};

// A FEN made ready for the game and the engine, or an Error with the reason it is refused. The two clock fields
// may be left out (as in EPD); a castling right whose king or rook has moved away is dropped, since chess.js keeps
// it and an engine might castle with a rook that is not there.
export function checkedFen(text) {
  const fields = text.trim().split(/\s+/);
  const fen = fields.length === FEN_FIELDS - 2 ? fields.join(' ') + FEN_CLOCK_FIELDS : fields.join(' ');
  const verdict = validateFen(fen);
  if (!verdict.ok) throw new Error(verdict.error);
  const chess = new Chess(fen);
  const waiting = other(chess.turn());
  const [waitingKing] = chess.findPiece({ type: 'k', color: waiting });
  if (chess.isAttacked(waitingKing, chess.turn())) {
    throw new Error(`Invalid FEN: ${COLOUR_WORDS[waiting]} is in check but it is ${COLOUR_WORDS[chess.turn()]}'s move`);
  }
  const parts = chess.fen().split(' ');
  const rights = [...parts[2]].filter((right) => {
    const squares = CASTLING_SQUARES[right];
    if (!squares) return false;
    const king = chess.get(squares.king);
    const rook = chess.get(squares.rook);
    return king && king.type === 'k' && king.color === squares.colour && rook && rook.type === 'r' && rook.color === squares.colour;
  });
  parts[2] = rights.length > 0 ? rights.join('') : '-';
  return parts.join(' ');
}

function onlyKing(chess, colour) {
  return chess.board().flat().every((square) => !square || square.color !== colour || square.type === 'k');
}

// A time control from the value of the page's select: "move:MS" or "clock:MINUTES+INCREMENT_SECONDS".
export function parseTimeControl(value) {
  const [kind, figures] = value.split(':');
  if (kind === 'move') return { kind: 'movetime', moveMs: Number(figures) };
  const [minutes, increment] = figures.split('+').map(Number);
  return { kind: 'clock', baseMs: minutes * MS_PER_MINUTE, incrementMs: increment * MS_PER_SECOND };
}

// A game against Orlem: the person plays one colour, the engine the other. The engine is asked for a move whenever
// it is its turn and play is active. Events: 'change' (whose turn, thinking, result), 'tick' (a clock runs).
export class Play extends EventTarget {
  constructor(game, engine) {
    super();
    this.game = game;
    this.engine = engine;
    this.human = 'w';
    this.control = parseTimeControl('move:1000');
    this.active = false;
    this.thinking = false;
    // Bumped whenever the position the engine may be thinking about stops being current: its answer is dropped.
    this.turnToken = 0;
    this.clocks = null;
    this.clockHistory = [];
    this.turnStarted = null;
    this.ticker = null;
  }

  setActive(active) {
    this.active = active;
    if (active) {
      this.#startTurn();
    } else {
      this.#pauseClock();
      this.#cancelThinking();
    }
    this.#changed();
  }

  // A fresh game from the start position (or the one given) with the person as `human`.
  async newGame({ human = this.human, control = this.control, fen } = {}) {
    this.#cancelThinking();
    this.human = human;
    this.control = control;
    this.game.reset(fen);
    this.resetClocks();
    try {
      await this.engine.newGame();
    } catch (error) {
      if (!(error instanceof EngineLost)) throw error;
    }
    this.#startTurn();
  }

  // The person changed sides or time control during a game: the clocks start again, the moves stay.
  configure({ human = this.human, control = this.control }) {
    this.#cancelThinking();
    this.human = human;
    this.control = control;
    this.resetClocks();
    this.#startTurn();
  }

  // Clocks back to the time control's start, for the game as it stands now.
  resetClocks() {
    this.#pauseClock();
    this.clocks = this.control.kind === 'clock' ? { w: this.control.baseMs, b: this.control.baseMs } : null;
    this.clockHistory = [];
    this.clockHistory[this.game.plies()] = this.clocks && { ...this.clocks };
    this.#changed();
  }

  // A move of the person's on the board.
  humanMove(from, to, promotion) {
    if (!this.active || this.game.turn() !== this.human || this.game.over()) return null;
    const mover = this.game.turn();
    const move = this.game.play(from, to, promotion);
    if (move) this.#moved(mover);
    this.#startTurn();
    return move;
  }

  // Back to the person's last turn before now (one or two plies), with the clocks as they were then.
  takeBack() {
    this.#cancelThinking();
    this.#pauseClock();
    let undone = 0;
    while (this.game.plies() > 0 && (undone === 0 || this.game.turn() !== this.human)) {
      this.game.undo();
      undone++;
    }
    if (undone === 0) this.game.forfeit = null;
    const snapshot = this.clockHistory[this.game.plies()];
    if (this.clocks && snapshot) this.clocks = { ...snapshot };
    this.clockHistory.length = this.game.plies() + 1;
    this.#startTurn();
  }

  // The time left on a clock now, or null without clocks.
  timeLeft(colour) {
    if (!this.clocks) return null;
    let left = this.clocks[colour];
    if (this.turnStarted !== null && this.game.turn() === colour) left -= performance.now() - this.turnStarted;
    return Math.max(0, left);
  }

  runningClock() {
    return this.turnStarted !== null ? this.game.turn() : null;
  }

  // Whose turn it is and what happens next; called after every change of the game.
  #startTurn() {
    if (!this.active || this.game.over()) {
      this.#pauseClock();
      this.#changed();
      return;
    }
    this.#runClock();
    this.#changed();
    if (this.game.turn() !== this.human && !this.thinking) this.#think();
  }

  async #think() {
    const token = ++this.turnToken;
    const colour = this.game.turn();
    const { fen, moves } = this.game.line();
    this.thinking = true;
    this.#changed();
    let best;
    try {
      best = await this.engine.search({ fen, moves, go: this.#goCommand() });
    } catch (error) {
      if (token === this.turnToken) this.thinking = false;
      this.#changed();
      if (error instanceof EngineLost) return;
      throw error;
    }
    if (token !== this.turnToken) return;
    this.thinking = false;
    if (this.game.over() || this.game.turn() !== colour) {
      this.#changed();
      return;
    }
    if (!this.game.playUci(best)) {
      console.error(`Orlem answered ${best}, which is not a legal move here (${this.game.fen()}).`);
      this.#changed();
      return;
    }
    this.#moved(colour);
    this.#startTurn();
  }

  #goCommand() {
    if (this.control.kind === 'movetime') return `movetime ${this.control.moveMs}`;
    const ms = (colour) => Math.max(1, Math.round(this.timeLeft(colour)));
    const inc = this.control.incrementMs;
    return `wtime ${ms('w')} btime ${ms('b')} winc ${inc} binc ${inc}`;
  }

  // The mover's clock takes the time spent and the increment, and the snapshot for a take back is kept.
  #moved(mover) {
    if (this.clocks && this.turnStarted !== null) {
      this.clocks[mover] = Math.max(0, this.clocks[mover] - (performance.now() - this.turnStarted)) + this.control.incrementMs;
    }
    this.turnStarted = null;
    this.clockHistory[this.game.plies()] = this.clocks && { ...this.clocks };
  }

  #cancelThinking() {
    this.turnToken++;
    if (this.thinking) {
      this.thinking = false;
      this.engine.stop().catch(() => {});
    }
  }

  #runClock() {
    if (!this.clocks) return;
    if (this.turnStarted === null) this.turnStarted = performance.now();
    if (this.ticker === null) this.ticker = setInterval(() => this.#tick(), CLOCK_TICK_MS);
  }

  #pauseClock() {
    if (this.clocks && this.turnStarted !== null) {
      const colour = this.game.turn();
      this.clocks[colour] = this.timeLeft(colour);
    }
    this.turnStarted = null;
    clearInterval(this.ticker);
    this.ticker = null;
  }

  // A running clock: 'tick' to redraw it, and the end of the game when it reaches zero.
  #tick() {
    const colour = this.game.turn();
    if (this.timeLeft(colour) > 0) {
      this.dispatchEvent(new Event('tick'));
      return;
    }
    this.#cancelThinking();
    this.#pauseClock();
    this.clocks[colour] = 0;
    this.game.flag(colour);
    this.#changed();
  }

  #changed() {
    this.dispatchEvent(new Event('change'));
  }
}
