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

// The efforts a review can be run at. Each is a count of nodes or a depth, never a time, so the same review gives
// the same scores and verdicts on a fast machine and a slow one, busy or not. Each has a deeper effort, `confirm`,
// at which the two positions around a move the first search found costly are searched again: a verdict stands
// only when that search finds the loss too (a sacrifice a short search misjudges is not marked on its word).
// The deeper effort is four times the nodes, or two plies more. The default reviews a game of 60 moves (121
// positions) in 36 million nodes, and each confirmation of a verdict costs 2.4 million more.
export const EFFORTS = [
  { value: 'quick', go: 'nodes 100000', confirm: 'nodes 400000', label: 'Quick: 100,000 nodes a position' },
  { value: 'normal', go: 'nodes 300000', confirm: 'nodes 1200000', label: 'Normal: 300,000 nodes a position' },
  { value: 'deep', go: 'nodes 1000000', confirm: 'nodes 4000000', label: 'Deep: 1,000,000 nodes a position' },
  { value: 'depth:8', go: 'depth 8', confirm: 'depth 10', label: 'Depth 8' },
  { value: 'depth:10', go: 'depth 10', confirm: 'depth 12', label: 'Depth 10 (slow in sharp positions)' },
];
export const DEFAULT_EFFORT = 'normal';

// The effort named by a value of the list, or the default one for a value it does not know.
export function effortOf(value) {
  return EFFORTS.find((effort) => effort.value === value) ?? EFFORTS.find((effort) => effort.value === DEFAULT_EFFORT);
}

// An effort's "go" arguments as a reader says them: "1,200,000 nodes", "depth 12".
export function goText(go) {
  const [kind, amount] = go.split(' ');
  return kind === 'nodes' ? `${Number(amount).toLocaleString('en-US')} nodes` : `${kind} ${amount}`;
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

// Searches every position of a game, the start and the one after each move, in order; then searches again, at
// the effort's deeper `confirm`, the positions before and after each move the first searches found costly.
// line: {fen, moves (UCI)}; analyse({fen, moves, turn}, go) resolves to {score (for the side to move), best (UCI),
// depth}. onProgress(done, total, positions) follows each search (total grows when the confirmations are known).
// Resolves to the review, or to null when the signal is aborted (the position being searched then is not kept).
export async function reviewGame(line, analyse, { onProgress = () => {}, signal, effort = DEFAULT_EFFORT } = {}) {
  const { go, confirm } = effortOf(effort);
  const chess = new Chess(line.fen);
  const turns = [];
  let total = line.moves.length + 1;
  const positions = [];
  const search = async (ply, at) => {
    const { score, best, depth } = await analyse({ fen: line.fen, moves: line.moves.slice(0, ply), turn: turns[ply] }, at);
    return { score: whiteScore(score, turns[ply]), best, depth: depth ?? null };
  };
  for (let ply = 0; ply < line.moves.length + 1; ply++) {
    if (ply > 0) chess.move(uciMove(line.moves[ply - 1]));
    turns.push(chess.turn());
    if (signal?.aborted) return null;
    const over = settled(chess, ply === line.moves.length);
    const position = over !== null ? { over } : await search(ply, go);
    if (signal?.aborted) return null;
    positions.push(position);
    onProgress(positions.length, total, positions);
  }
  // The positions around each costly move, once each, in the game's order.
  const review = { fen: line.fen, moves: [...line.moves], effort, positions };
  const again = [...new Set(judgeMoves(review).filter((move) => move.candidate).flatMap((move) => [move.ply - 1, move.ply]))]
    .filter((ply) => positions[ply].over === undefined)
    .sort((a, b) => a - b);
  total += again.length;
  let done = positions.length;
  for (const ply of again) {
    const deeper = await search(ply, confirm);
    if (signal?.aborted) return null;
    positions[ply] = { ...positions[ply], deep: deeper };
    onProgress(++done, total, positions);
  }
  return review;
}

// White's expected result in a reviewed position.
export function positionExpected(position) {
  return position.over ?? expectedScore(position.score);
}

// The verdict on a move that gave away this much of the expected result, or null.
export function markFor(loss) {
  return MARKS.find((entry) => loss >= entry.loss)?.mark ?? null;
}

// The mover's loss of expected result between two reviewed positions, none for the move the search of the
// position before chose (whatever the scores of two separate searches say).
function lossBetween(before, after, uci, sign) {
  if (uci === before.best) return 0;
  return Math.max(0, sign * (positionExpected(before) - positionExpected(after)));
}

// The deeper search of a position where it has one; a finished game's position is the same at any effort.
const deeper = (position) => (position.over !== undefined ? position : position.deep ?? null);

// The milder of two verdicts (null when either is none).
function milder(first, second) {
  if (!first || !second) return null;
  return MARKS.findIndex(({ mark }) => mark === first) > MARKS.findIndex(({ mark }) => mark === second) ? first : second;
}

// Each move of a review as judged: {ply, number, mover, san, uci, loss, mark, candidate, confirmed, accuracy,
// best, bestSan}. A move the first searches found costly is a candidate; it is marked only once the deeper
// searches of the positions before and after it find a loss too, with the milder of the two verdicts, and its
// loss and accuracy are then the deeper searches'. confirmed: {before, after} (the deeper searches, each with
// its depth) when it was searched again. Only the moves whose position after is reviewed are judged, so a review
// still running gives the moves it has reached.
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
    const first = lossBetween(before, after, uci, sign);
    const candidate = markFor(first) !== null;
    const deepBefore = deeper(before);
    const deepAfter = deeper(after);
    const confirmed = candidate && deepBefore && deepAfter ? { before: deepBefore, after: deepAfter } : null;
    const loss = confirmed ? lossBetween(deepBefore, deepAfter, uci, sign) : first;
    const mark = confirmed ? milder(markFor(first), markFor(loss)) : null;
    judged.push({
      ply: ply + 1, number, mover, san, uci, loss, mark, candidate, confirmed, accuracy: moveAccuracy(loss),
      best: before.best ?? null, bestSan,
    });
  }
  return judged;
}

// A move's accuracy in percent from the winning chances it gave away, by lichess's published fit (the chances
// in percent are 100 times the expected result, the same logistic curve): 103.1668 × exp(-0.04354 × loss) −
// 3.1669, kept within 0 to 100.
const ACCURACY_SCALE = 103.1668;
const ACCURACY_DECAY = 0.04354;
const ACCURACY_OFFSET = 3.1669;
const PERCENT = 100;
export function moveAccuracy(loss) {
  const accuracy = ACCURACY_SCALE * Math.exp(-ACCURACY_DECAY * loss * PERCENT) - ACCURACY_OFFSET;
  return Math.min(PERCENT, Math.max(0, accuracy));
}

// Each side's accuracy in percent, the plain mean of its moves' accuracies ({w, b}; null for a side with no
// move judged).
export function sideAccuracy(judged) {
  const mean = (colour) => {
    const moves = judged.filter((move) => move.mover === colour);
    return moves.length === 0 ? null : moves.reduce((sum, move) => sum + move.accuracy, 0) / moves.length;
  };
  return { w: mean('w'), b: mean('b') };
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
const isSearch = (search) => search !== null && typeof search === 'object' && isScore(search.score)
  && (search.best === null || typeof search.best === 'string');
const isPosition = (position) => position !== null && typeof position === 'object'
  && ([0, 1 / 2, 1].includes(position.over)
    || (isSearch(position) && (position.deep === undefined || isSearch(position.deep))));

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
