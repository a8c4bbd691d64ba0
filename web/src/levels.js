// Eight levels of play, from a beginner's opponent to full strength, with the engine itself unchanged. The levels
// below the top two look at every legal move: each reply position gets a small search of its own, bounded by depth
// or nodes (so a level is worth the same on any machine), and the move is drawn at random with a weight that falls
// with its loss against the best one, the faster the stronger the level. Level 7 is one search bounded by nodes,
// level 8 the engine at full strength for the time the clock allows.
//
// Nothing here knows where the engine runs: the caller hands over search({fen, moves, ...limits}), which resolves to
// {bestmove, score} with score {cp} or {mate} from the side to move, as the engine reports it. searchWith() makes
// one from anything that runs "go" commands the way the page's engine owner and the protocol class do.
import { Chess } from 'chess.js';

// A mate counts as this many centipawns, less its distance, so that a nearer mate weighs more.
const MATE_VALUE = 100000;
// Level 8 given no limit at all still answers: this long a search.
const FULL_STRENGTH_MOVETIME_MS = 1000;
// A clock's share for one move when the moves to the next time control are not given.
const MOVES_LEFT_GUESS = 30;
// The share of the increment spent on the move it comes with.
const INCREMENT_SHARE = 0.75;
// Kept back from every budget for the messages to and from the engine and the process around it.
const OVERHEAD_MS = 30;
// Never plan to use more of the clock than this share in one move.
const MAX_CLOCK_SHARE = 0.25;
// The least time a search is given, however little is left.
const MIN_BUDGET_MS = 5;

// The levels. scan: the limit of each legal move's reply search; spread: centipawns of loss that cut a move's weight
// by e against the best move's (smaller is stronger); search: one search's limit; thinkMs: the least time a level
// should seem to think before it moves on a page, so that no level answers instantly (not applied here); measured:
// its match against Stockfish 15.1's Elo-limited play (UCI_Elo opponentElo, clocks in seconds), for estimateElo.
const measured = (opponentElo, points, clock) => Object.freeze({ opponentElo, games: 40, points, clock });
export const LEVELS = Object.freeze([
  { level: 1, scan: { depth: 1 }, spread: 300, thinkMs: 900, measured: measured(1350, 0, '10+0.1') },
  { level: 2, scan: { depth: 1 }, spread: 150, thinkMs: 900, measured: measured(1350, 0, '10+0.1') },
  { level: 3, scan: { depth: 2 }, spread: 75, thinkMs: 800, measured: measured(1350, 2, '10+0.1') },
  { level: 4, scan: { depth: 3 }, spread: 35, thinkMs: 700, measured: measured(1350, 3.5, '10+0.1') },
  { level: 5, scan: { nodes: 2000 }, spread: 18, thinkMs: 600, measured: measured(1500, 14.5, '10+0.1') },
  { level: 6, scan: { nodes: 8000 }, spread: 8, thinkMs: 500, measured: measured(1650, 11.5, '10+0.1') },
  { level: 7, search: { nodes: 200000 }, thinkMs: 400, measured: measured(1800, 22, '10+0.1') },
  { level: 8, full: true, thinkMs: 300, measured: measured(1800, 27, '5+0.05') },
].map(Object.freeze));

export const LOWEST_LEVEL = LEVELS[0].level;
export const HIGHEST_LEVEL = LEVELS[LEVELS.length - 1].level;

// The level numbered N, or an error that says which numbers there are.
export function levelOf(number) {
  const found = LEVELS.find((entry) => entry.level === Number(number));
  if (!found) throw new RangeError(`no level ${number}: the levels are ${LOWEST_LEVEL} to ${HIGHEST_LEVEL}`);
  return found;
}

// The words of a "go" command for these limits, in a fixed order.
const GO_LIMITS = ['wtime', 'btime', 'winc', 'binc', 'movestogo', 'depth', 'nodes', 'movetime'];
export function goCommand(limits) {
  const words = [];
  for (const name of GO_LIMITS) {
    if (limits[name] !== undefined) words.push(name, String(Math.round(limits[name])));
  }
  if (limits.infinite) words.push('infinite');
  return words.join(' ');
}

// A search({fen, moves, ...limits}) for the levels from an engine whose search({fen, moves, go, onInfo}) resolves to
// the best move: the page's engine owner, or the protocol class under Node. The score is the last one reported.
export function searchWith(engine) {
  return async ({ fen, moves = [], ...limits }) => {
    let last = null;
    const bestmove = await engine.search({
      fen,
      moves,
      go: goCommand(limits),
      onInfo: (info) => {
        if (info.score) last = info;
      },
    });
    return { bestmove, score: last?.score ?? null, depth: last?.depth };
  };
}

// A score from the side to move as one number of centipawns; a mate far beyond any material.
export function scoreValue(score) {
  if (!score) return 0;
  if (score.mate === undefined) return score.cp;
  return score.mate > 0 ? MATE_VALUE - score.mate : -MATE_VALUE - score.mate;
}

// How long one move may take, in milliseconds, for a side ('w' or 'b') under the limits of a "go" command:
// Infinity when there is neither a move time nor a clock.
export function moveBudget(limits, turn) {
  if (limits.movetime !== undefined) return Math.max(MIN_BUDGET_MS, limits.movetime - OVERHEAD_MS);
  const left = turn === 'w' ? limits.wtime : limits.btime;
  if (left === undefined) return Infinity;
  const increment = (turn === 'w' ? limits.winc : limits.binc) ?? 0;
  const movesLeft = limits.movestogo ?? MOVES_LEFT_GUESS;
  const share = left / movesLeft + increment * INCREMENT_SHARE;
  return Math.max(MIN_BUDGET_MS, Math.min(share, left * MAX_CLOCK_SHARE, left - OVERHEAD_MS));
}

// The limits of a full-strength search: a depth, nodes or an infinite search as given, and the time as a move time
// from the budget, so that the search never takes more than the clock allows (the engine's own share of a clock
// counts the increment as if it were already there).
function fullStrengthLimits(limits, budget) {
  const own = {};
  for (const name of ['depth', 'nodes', 'infinite']) {
    if (limits[name] !== undefined) own[name] = limits[name];
  }
  if (budget !== Infinity) own.movetime = budget;
  return Object.keys(own).length > 0 ? own : { movetime: FULL_STRENGTH_MOVETIME_MS };
}

// The move at level N for the position fen + moves (UCI). limits are the "go" command's (clocks, movetime): they bound
// the time, and at full strength a depth or nodes given bound the search too. reserveMs is taken from the time for
// the move: the delays seen around earlier replies, on a busy machine. random gives numbers in [0, 1)
// (seededRandom for a replayable game); now() is the clock in milliseconds; a signal that aborts ends the choice with
// what is known. Resolves to {bestmove, score, budget} ("(none)" when there is no legal move; score from the mover's
// side, when known; budget the milliseconds the move was given).
export async function chooseMove({
  search, fen, moves = [], level, limits = {}, reserveMs = 0, random = Math.random, now = () => Date.now(), signal,
}) {
  const entry = levelOf(level);
  const game = new Chess(fen);
  for (const move of moves) game.move(fromUci(move));
  const started = now();
  const budget = Math.max(MIN_BUDGET_MS, moveBudget(limits, game.turn()) - reserveMs);
  const chosen = await choose();
  return { ...chosen, budget };

  async function choose() {
    const remaining = () => Math.max(MIN_BUDGET_MS, started + budget - now());
    const timeCap = () => (budget === Infinity ? {} : { movetime: remaining() });

    if (entry.full) return search({ fen, moves, ...fullStrengthLimits(limits, budget) });
    if (entry.search) return search({ fen, moves, ...entry.search, ...timeCap() });

    const legal = game.moves({ verbose: true });
    if (legal.length === 0) return { bestmove: '(none)', score: null };
    const candidates = [];
    for (const move of legal) {
      if (candidates.length > 0 && (signal?.aborted || now() >= started + budget)) break;
      const uci = move.from + move.to + (move.promotion ?? '');
      game.move(move);
      let value;
      if (game.isCheckmate()) value = MATE_VALUE;
      else if (game.isDraw()) value = 0;
      else value = -scoreValue((await search({ fen, moves: [...moves, uci], ...entry.scan, ...timeCap() })).score);
      game.undo();
      candidates.push({ move: uci, value });
    }
    const chosen = pick(candidates, entry.spread, random);
    return { bestmove: chosen.move, score: { cp: chosen.value } };
  }
}

// A move in UCI ("e7e8q") as chess.js takes it.
function fromUci(move) {
  return { from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] };
}

// What a match score against an opponent of known Elo says of a level: {elo} from the logistic curve, or, when the
// level scored nothing or everything, only a bound, {below} or {above}. No point in n games leaves a true share
// of up to 3/n as likely (the one-sided 95 % bound, the "rule of three"): the level is below the Elo of that
// share, and, with every point, above that of 1 - 3/n.
const ELO_SCALE = 400;
const NO_SUCCESS_BOUND = 3;
export function estimateElo({ opponentElo, games, points }) {
  const estimate = (share) => Math.round(opponentElo + ELO_SCALE * Math.log10(share / (1 - share)));
  if (points <= 0) return { below: estimate(NO_SUCCESS_BOUND / games) };
  if (points >= games) return { above: estimate(1 - NO_SUCCESS_BOUND / games) };
  return { elo: estimate(points / games) };
}

// One of the candidates ({move, value}), drawn with weight e^(-loss / spread) where loss is how far its value falls
// short of the best one's.
export function pick(candidates, spread, random) {
  const best = Math.max(...candidates.map((candidate) => candidate.value));
  const weights = candidates.map((candidate) => Math.exp((candidate.value - best) / spread));
  let draw = random() * weights.reduce((sum, weight) => sum + weight, 0);
  for (let i = 0; i < candidates.length; i++) {
    draw -= weights[i];
    if (draw < 0) return candidates[i];
  }
  return candidates[candidates.length - 1];
}
