// A game review: every position of a game searched at one fixed effort, and each move judged by how much it
// lowered the mover's expected result (the chances of winning, a draw counting half) against the position before.
// No DOM here: the search of a position is a function the caller gives, so the run is tested without an engine.
import { Chess } from 'chess.js';
import { expectedScore, whiteScore } from './score.js';

// The verdicts, worst first, by the expected result a move gave away (0.05 is 5 points of 100). They are
// lichess's thresholds, which it states as 0.1, 0.2 and 0.3 of winning chances counted from -1 to +1.
export const BLUNDER_LOSS = 0.15;
export const MISTAKE_LOSS = 0.10;
export const INACCURACY_LOSS = 0.05;
export const MARKS = [
  { mark: 'blunder', loss: BLUNDER_LOSS, symbol: '??', word: 'Blunder' },
  { mark: 'mistake', loss: MISTAKE_LOSS, symbol: '?', word: 'Mistake' },
  { mark: 'inaccuracy', loss: INACCURACY_LOSS, symbol: '?!', word: 'Inaccuracy' },
];

// The efforts a review can be run at. A count of nodes gives the same review on a fast machine and a slow one and
// bounds the time a position takes, unlike a depth (a sharp middlegame takes twenty times longer to depth 10 than
// a quiet ending); the engine stops at whichever of the count and the time comes first, so a machine busy with
// other work still reviews a game in a known time. The default reviews a game of 60 moves (121 positions) within
// 121 × 0.35 s, about 42 s, and in well under that on an idle machine.
export const EFFORTS = [
  { value: 'quick', go: 'nodes 100000 movetime 200', label: 'Quick: 100,000 nodes or 0.2 s a position' },
  { value: 'normal', go: 'nodes 300000 movetime 350', label: 'Normal: 300,000 nodes or 0.35 s a position' },
  { value: 'deep', go: 'nodes 1000000 movetime 1500', label: 'Deep: 1,000,000 nodes or 1.5 s a position' },
  { value: 'depth:8', go: 'depth 8', label: 'Depth 8' },
  { value: 'depth:10', go: 'depth 10', label: 'Depth 10 (slow in sharp positions)' },
  { value: 'movetime:1000', go: 'movetime 1000', label: '1 s a position' },
];
export const DEFAULT_EFFORT = 'normal';

// The effort named by a value of the list, or the default one for a value it does not know.
export function effortOf(value) {
  return EFFORTS.find((effort) => effort.value === value) ?? EFFORTS.find((effort) => effort.value === DEFAULT_EFFORT);
}

// A move in UCI as chess.js takes it.
function uciMove(uci) {
  return { from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci.length > 4 ? uci[4] : undefined };
}

// A position whose result the rules already fix, as White's result (1, 0 or 1/2), or null. A repetition or the
// fifty-move count ends the game only where the game stops; a game that went on past one is searched as usual.
function settled(chess, last) {
  if (chess.isCheckmate()) return chess.turn() === 'w' ? 0 : 1;
  if (chess.isStalemate() || chess.isInsufficientMaterial()) return 1 / 2;
  if (last && (chess.isThreefoldRepetition() || chess.isDrawByFiftyMoves())) return 1 / 2;
  return null;
}

// Searches every position of a game, the start and the one after each move, in order.
// line: {fen, moves (UCI)}; analyse({fen, moves, turn}) resolves to {score (for the side to move), best (UCI)}.
// onProgress(done, total, positions) follows each position. Resolves to the review, or to null when the signal
// is aborted (the position being searched then is not kept).
export async function reviewGame(line, analyse, { onProgress = () => {}, signal, effort = DEFAULT_EFFORT } = {}) {
  const chess = new Chess(line.fen);
  const total = line.moves.length + 1;
  const positions = [];
  for (let ply = 0; ply < total; ply++) {
    if (ply > 0) chess.move(uciMove(line.moves[ply - 1]));
    if (signal?.aborted) return null;
    const over = settled(chess, ply === total - 1);
    if (over !== null) {
      positions.push({ over });
    } else {
      const turn = chess.turn();
      const { score, best } = await analyse({ fen: line.fen, moves: line.moves.slice(0, ply), turn });
      if (signal?.aborted) return null;
      positions.push({ score: whiteScore(score, turn), best });
    }
    onProgress(positions.length, total, positions);
  }
  return { fen: line.fen, moves: [...line.moves], effort, positions };
}

// White's expected result in a reviewed position.
export function positionExpected(position) {
  return position.over ?? expectedScore(position.score);
}

// The verdict on a move that gave away this much of the expected result, or null.
export function markFor(loss) {
  return MARKS.find((entry) => loss >= entry.loss)?.mark ?? null;
}

// Each move of a review as judged: {ply, number, mover, san, uci, loss, mark, best, bestSan}. Only the moves whose
// position after is reviewed are judged, so a review still running gives the moves it has reached. The engine's
// own choice loses nothing, whatever the scores of two separate searches say.
export function judgeMoves(review) {
  const chess = new Chess(review.fen);
  const judged = [];
  for (let ply = 0; ply < review.moves.length && ply + 1 < review.positions.length; ply++) {
    const before = review.positions[ply];
    const after = review.positions[ply + 1];
    const mover = chess.turn();
    const number = chess.moveNumber();
    let bestSan = null;
    if (before.best) {
      try {
        bestSan = chess.move(uciMove(before.best)).san;
        chess.undo();
      } catch {
        bestSan = null;
      }
    }
    const uci = review.moves[ply];
    const san = chess.move(uciMove(uci)).san;
    const sign = mover === 'w' ? 1 : -1;
    const loss = uci === before.best ? 0 : Math.max(0, sign * (positionExpected(before) - positionExpected(after)));
    judged.push({ ply: ply + 1, number, mover, san, uci, loss, mark: markFor(loss), best: before.best ?? null, bestSan });
  }
  return judged;
}

// How many moves of each verdict each side made: {w: {inaccuracy, mistake, blunder}, b: {...}}.
export function countMarks(judged) {
  const empty = () => Object.fromEntries(MARKS.map(({ mark }) => [mark, 0]));
  const counts = { w: empty(), b: empty() };
  for (const move of judged) {
    if (move.mark) counts[move.mover][move.mark]++;
  }
  return counts;
}

// Whether a review belongs to a game: the same start and the reviewed moves are the game's first moves (a game
// played on after its review keeps the review of its beginning).
export function reviewCovers(review, line) {
  return Boolean(review) && review.fen === line.fen && review.moves.length <= line.moves.length
    && review.moves.every((move, index) => move === line.moves[index]);
}

// The reviewed position at the end of a line ({fen, moves}) that follows the review's game from its start, or null
// for a line that leaves it or goes past the review.
export function reviewedPosition(review, line) {
  if (!review || review.fen !== line.fen || line.moves.length >= review.positions.length) return null;
  return line.moves.every((move, index) => move === review.moves[index]) ? review.positions[line.moves.length] : null;
}

const isScore = (score) => score !== null && typeof score === 'object'
  && (Number.isInteger(score.cp) || Number.isInteger(score.mate));
const isPosition = (position) => position !== null && typeof position === 'object'
  && ([0, 1 / 2, 1].includes(position.over)
    || (isScore(position.score) && (position.best === null || typeof position.best === 'string')));

// A review read back from storage, or null when it is not one this page wrote (another version, edited by hand,
// moves that are not legal from its start).
export function readReview(data) {
  if (data === null || typeof data !== 'object' || typeof data.fen !== 'string' || !Array.isArray(data.moves)
    || !Array.isArray(data.positions) || data.positions.length !== data.moves.length + 1
    || !data.positions.every(isPosition) || !data.moves.every((move) => typeof move === 'string')) return null;
  try {
    const chess = new Chess(data.fen);
    for (const move of data.moves) chess.move(uciMove(move));
  } catch {
    return null;
  }
  return { fen: data.fen, moves: data.moves, effort: effortOf(data.effort).value, positions: data.positions };
}
