// A game: the moves from a starting position (chess.js keeps the rules), its PGN headers, and how it ended. The
// same class holds a line being analysed. Listeners of 'change' redraw.
import { Chess, DEFAULT_POSITION, validateFen } from 'chess.js';

export const COLOUR_WORDS = { w: 'White', b: 'Black' };
export const other = (colour) => (colour === 'w' ? 'b' : 'w');

export class Game extends EventTarget {
  // The rules at the end of the moves, and at the last position asked for by chessAt (built again on demand).
  #chess;
  #at = { ply: -1, chess: null };
  // The moves as chess.js gives them, kept until the game changes: chess.js replays the whole game to list them.
  #moves = null;

  constructor(fen = DEFAULT_POSITION) {
    super();
    this.#chess = new Chess(checkedFen(fen));
    // null, or how the game ended other than on the board: {kind: 'flag' | 'resign', colour: the loser},
    // {kind: 'recorded', score} (a loaded game's result), or {kind: 'stopped'} (ended without a result).
    this.ending = null;
  }

  // The rules at the end of the game as played.
  get chess() {
    return this.#chess;
  }

  plies() {
    return this.moves().length;
  }

  // The moves as chess.js gives them (from, to, promotion, san, lan, before, after, color).
  moves() {
    this.#moves ??= this.#chess.history({ verbose: true });
    return this.#moves;
  }

  startFen() {
    const history = this.moves();
    return history.length > 0 ? history[0].before : this.#chess.fen();
  }

  // The position after the first `ply` moves (all of them by default).
  fen(ply = this.plies()) {
    return ply === this.plies() ? this.#chess.fen() : this.chessAt(ply).fen();
  }

  turn(ply = this.plies()) {
    return this.fen(ply).split(' ')[1];
  }

  // The rules after the first `ply` moves, with those moves as history (for repetitions).
  chessAt(ply) {
    if (ply === this.plies()) return this.#chess;
    if (this.#at.ply !== ply || this.#at.chess === null) {
      const chess = new Chess(this.startFen());
      for (const move of this.moves().slice(0, ply)) chess.move(move.lan);
      this.#at = { ply, chess };
    }
    return this.#at.chess;
  }

  // The position the moves start from, and the first `ply` moves in UCI: what "position fen ... moves ..." needs.
  line(ply = this.plies()) {
    return { fen: this.startFen(), moves: this.moves().slice(0, ply).map((move) => move.lan) };
  }

  lastMove(ply = this.plies()) {
    const move = this.moves()[ply - 1];
    return move ? [move.from, move.to] : undefined;
  }

  // Legal destinations per square after `ply` moves, as the board wants them.
  dests(ply = this.plies()) {
    const dests = new Map();
    for (const move of this.chessAt(ply).moves({ verbose: true })) {
      if (!dests.has(move.from)) dests.set(move.from, []);
      dests.get(move.from).push(move.to);
    }
    return dests;
  }

  // The move given by its squares and promotion letter at the end of the game, played; or null if it is not legal.
  play(from, to, promotion) {
    if (this.over()) return null;
    let move;
    try {
      move = this.#chess.move({ from, to, promotion });
    } catch {
      return null;
    }
    this.#touch();
    this.#changed();
    return move;
  }

  // The same, for a move in UCI (e2e4, e7e8q).
  playUci(uci) {
    return this.play(uci.slice(0, 2), uci.slice(2, 4), uci.length > 4 ? uci[4] : undefined);
  }

  // The move a person typed, as SAN (Nf3, exd5, e8=Q) or as squares (g1f3, e7e8q), in the position after `ply`
  // moves: {from, to, promotion}, or null if it is no legal move there.
  findTyped(text, ply = this.plies()) {
    const typed = text.trim();
    const legal = this.chessAt(ply).moves({ verbose: true });
    const squares = typed.match(/^([a-h][1-8])-?([a-h][1-8])=?([qrbnQRBN])?$/);
    const move = squares
      ? legal.find((m) => m.from === squares[1] && m.to === squares[2] && (m.promotion || '') === (squares[3] || '').toLowerCase())
      : legal.find((m) => sanMatches(m.san, typed));
    return move ? { from: move.from, to: move.to, promotion: move.promotion } : null;
  }

  // A pawn's move to the last rank typed without the piece it becomes ("b8", "bxa8", "b7b8") in the position after
  // `ply` moves: {from, to}, or null if the text names no such move.
  findUnpromoted(text, ply = this.plies()) {
    const typed = text.trim();
    const squares = typed.match(/^([a-h][1-8])-?([a-h][1-8])$/);
    const move = this.chessAt(ply).moves({ verbose: true }).find((m) => m.promotion && (squares
      ? m.from === squares[1] && m.to === squares[2]
      : sanMatches(m.san.replace(/=[QRBN]/, ''), typed)));
    return move ? { from: move.from, to: move.to } : null;
  }

  undo() {
    this.ending = null;
    const move = this.#chess.undo();
    this.#touch();
    this.#changed();
    return move;
  }

  // Drops the moves after the first `ply`.
  truncate(ply) {
    if (ply >= this.plies()) return;
    this.ending = null;
    for (let undone = this.plies() - ply; undone > 0; undone--) this.#chess.undo();
    this.#touch();
    this.#changed();
  }

  // Starts again from a position. Throws with the reason if the FEN is not a legal position.
  reset(fen = DEFAULT_POSITION) {
    this.#chess = new Chess(checkedFen(fen));
    this.ending = null;
    this.#touch();
    this.#changed();
  }

  // A new game with the same start and the first `ply` moves.
  copy(ply = this.plies()) {
    const copy = new Game(this.startFen());
    for (const lan of this.line(ply).moves) copy.#chess.move(lan);
    copy.#touch();
    return copy;
  }

  // Replaces the game by one read from PGN. Throws, in plain words, if the text is not a game that can be played
  // through. A starting position in the PGN goes through the same checks as one set from a FEN.
  loadPgn(text) {
    const read = new Chess();
    try {
      read.loadPgn(text);
    } catch (error) {
      throw new Error(pgnProblem(error, read));
    }
    const history = read.history({ verbose: true });
    const chess = new Chess(checkedFen(history.length > 0 ? history[0].before : read.fen()));
    for (const [name, value] of Object.entries(read.getHeaders())) {
      if (name !== 'FEN' && name !== 'SetUp') chess.setHeader(name, value);
    }
    for (const move of history) chess.move({ from: move.from, to: move.to, promotion: move.promotion });
    this.#chess = chess;
    this.ending = null;
    // A game that ended off the board (a resignation, a loss on time, an agreed draw) keeps the result it has.
    const score = read.getHeaders().Result;
    if (RESULTS.includes(score) && !chess.isGameOver()) this.ending = { kind: 'recorded', score };
    this.#touch();
    this.#changed();
  }

  pgn(headers = {}) {
    for (const [name, value] of Object.entries(headers)) this.#chess.setHeader(name, value);
    const result = this.result();
    this.#chess.setHeader('Result', result ? result.score : '*');
    return this.#chess.pgn();
  }

  headers() {
    return this.#chess.getHeaders();
  }

  // A side lost on time; with the other side unable to mate it is a draw.
  flag(colour) {
    this.ending = { kind: 'flag', colour };
    this.#changed();
  }

  resign(colour) {
    this.ending = { kind: 'resign', colour };
    this.#changed();
  }

  stop() {
    this.ending = { kind: 'stopped' };
    this.#changed();
  }

  over() {
    return this.result() !== null;
  }

  // {score, reason, winner} once the game is over, else null.
  result() {
    const chess = this.#chess;
    if (this.ending?.kind === 'recorded') {
      const score = this.ending.score;
      const winner = score === '1-0' ? 'w' : score === '0-1' ? 'b' : null;
      return { score, winner, reason: 'as recorded' };
    }
    if (this.ending?.kind === 'stopped') return { score: '*', winner: null, reason: 'Orlem gave no legal move' };
    if (this.ending) {
      const loser = this.ending.colour;
      const winner = other(loser);
      if (this.ending.kind === 'resign') {
        return { score: winner === 'w' ? '1-0' : '0-1', winner, reason: `${COLOUR_WORDS[loser]} resigned` };
      }
      if (onlyKing(chess, winner)) {
        return { score: '1/2-1/2', winner: null, reason: `${COLOUR_WORDS[loser]} ran out of time, but ${COLOUR_WORDS[winner]} cannot mate` };
      }
      return { score: winner === 'w' ? '1-0' : '0-1', winner, reason: `${COLOUR_WORDS[loser]} lost on time` };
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

  // What is kept of the game: its start, its moves in UCI, its headers and how it ended.
  toJSON() {
    const headers = { ...this.headers() };
    delete headers.FEN;
    delete headers.SetUp;
    return { fen: this.startFen(), moves: this.line().moves, headers, ending: this.ending };
  }

  // A game from what toJSON kept. Throws if it is not a game that can be played through.
  static fromJSON(kept) {
    if (!kept || typeof kept.fen !== 'string' || !Array.isArray(kept.moves)) throw new Error('no game is kept there');
    const game = new Game(kept.fen);
    for (const move of kept.moves) {
      if (typeof move !== 'string' || !game.#move(move)) throw new Error(`the kept move ${move} is not legal there`);
    }
    for (const [name, value] of Object.entries(kept.headers || {})) {
      if (typeof value === 'string') game.#chess.setHeader(name, value);
    }
    const ending = kept.ending;
    if (ending && ['flag', 'resign'].includes(ending.kind) && ['w', 'b'].includes(ending.colour)) {
      game.ending = { kind: ending.kind, colour: ending.colour };
    } else if (ending?.kind === 'recorded' && RESULTS.includes(ending.score)) {
      game.ending = { kind: 'recorded', score: ending.score };
    } else if (ending?.kind === 'stopped') {
      game.ending = { kind: 'stopped' };
    }
    return game;
  }

  #move(uci) {
    this.#touch();
    try {
      return this.#chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
    } catch {
      return null;
    }
  }

  // The moves changed: what was kept of them is gone.
  #touch() {
    this.#moves = null;
    this.#at = { ply: -1, chess: null };
  }

  #changed() {
    this.dispatchEvent(new Event('change'));
  }
}

// A move's SAN against what a person typed: the check and mate marks and the promotion's "=" may be left out, and
// a piece letter may be typed in lower case where that cannot be read as a pawn's file ("nf3", not "bxc3").
function sanMatches(san, typed) {
  const bare = (text) => text.replace(/[+#!?]/g, '').replace('=', '');
  const wanted = bare(typed);
  if (bare(san) === wanted) return true;
  return /^[nrqk]/.test(wanted) && bare(san) === wanted[0].toUpperCase() + wanted.slice(1);
}

// A refused PGN in the words of a person: the move number and the move, or where the text stops making sense.
function pgnProblem(error, read) {
  const invalid = error.message.match(/^Invalid move in PGN: (.*)$/);
  if (invalid) {
    const ply = read.history().length;
    const history = read.history({ verbose: true });
    const startTurn = history.length > 0 ? history[0].color : read.turn();
    const startNumber = Number((history.length > 0 ? history[0].before : read.fen()).split(' ')[5]);
    const index = ply + (startTurn === 'b' ? 1 : 0);
    const number = startNumber + Math.floor(index / 2);
    const side = index % 2 === 0 ? 'White' : 'Black';
    return `move ${number} for ${side}, "${invalid[1]}", is not a legal move in that position.`;
  }
  if (error.location) {
    const { line, column } = error.location.start;
    return `this is not a game in PGN notation: the text cannot be read from line ${line}, column ${column} on.`;
  }
  return `this is not a game in PGN notation (${error.message}).`;
}

// The results a game can end with.
const RESULTS = ['1-0', '0-1', '1/2-1/2'];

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
