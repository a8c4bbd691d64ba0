// The levels' choice of a move (src/levels.js) on a fake search whose scores the test sets, and the random source
// that makes a level's games replayable.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { LEVELS, chooseMove, estimateElo, levelOf, moveBudget, pick, scoreValue } from '../src/levels.js';
import { LevelEngine } from '../src/levelengine.js';
import { seededRandom } from '../src/random.js';

const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
// White to move: Qxd8+ wins Black's queen for nothing; every other move leaves the queens facing each other.
const QUEEN_HANGS = '3qk3/8/8/8/8/8/8/3QK3 w - - 0 1';
// White to move: Ra8 is mate; every other move lets the game go on.
const MATE_IN_ONE = '6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1';
// Black to move, stalemated.
const STALEMATE = '7k/5Q2/6K1/8/8/8/8/8 b - - 0 1';
const SEEDS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12];

// A search that scores each reply position by the move that led to it (the last of moves), from the side to move
// there, and records every request. replyScores maps that move to its score, as an object or a function; a move it
// does not name scores 0.
function fakeSearch(replyScores = {}, { bestmove = 'a1a2', onSearch = () => {} } = {}) {
  const requests = [];
  const scoreOf = typeof replyScores === 'function' ? replyScores : (move) => replyScores[move];
  const search = async (request) => {
    requests.push(request);
    onSearch(request);
    return { bestmove, score: scoreOf(request.moves.at(-1)) ?? { cp: 0 } };
  };
  return { search, requests };
}

async function choices(level, fen, replyScores) {
  const moves = [];
  for (const seed of SEEDS) {
    const { search } = fakeSearch(replyScores);
    moves.push((await chooseMove({ search, fen, level, random: seededRandom(seed) })).bestmove);
  }
  return moves;
}

describe('choosing a move', () => {
  // [level, position, reply scores, what every seed must choose (null: not always the same move)]
  const cases = [
    ['a strong level takes a hanging queen', 6, QUEEN_HANGS, { d1d8: { cp: -900 } }, 'd1d8'],
    ['a strong level sees a mate in one without a search', 6, MATE_IN_ONE, {}, 'a1a8'],
    ['a strong level keeps out of every mate but one move\'s', 6, START, (move) => (move === 'g1f3' ? { cp: 0 } : { mate: 3 }),
      'g1f3'],
    ['the lowest level does not always take the queen', 1, QUEEN_HANGS, { d1d8: { cp: -900 } }, null],
    ['the lowest level varies among equal moves', 1, START, {}, null],
  ];
  for (const [name, level, fen, replyScores, expected] of cases) {
    it(name, async () => {
      const moves = await choices(level, fen, replyScores);
      if (expected) assert.deepEqual(new Set(moves), new Set([expected]));
      else assert.ok(new Set(moves).size > 1, `always ${moves[0]}`);
    });
  }

  it('draws the same moves from the same seed', async () => {
    assert.deepEqual(await choices(1, START, {}), await choices(1, START, {}));
  });

  it('answers "(none)" without a search when there is no legal move', async () => {
    const { search, requests } = fakeSearch();
    assert.equal((await chooseMove({ search, fen: STALEMATE, level: 3 })).bestmove, '(none)');
    assert.equal(requests.length, 0);
  });

  it('plays from the position after the moves given, in UCI with promotions; a drawn reply needs no search', async () => {
    const { search, requests } = fakeSearch();
    const fen = '8/4P1k1/8/8/8/8/8/4K3 w - - 0 1';
    await chooseMove({ search, fen, moves: ['e1d1', 'g7f7'], level: 2, random: () => 0 });
    assert.ok(requests.every((request) => request.fen === fen && request.moves.length === 3));
    assert.ok(requests.some((request) => request.moves[2] === 'e7e8q'));
    assert.ok(requests.some((request) => request.moves[2] === 'e7e8r'));
    // A knight's promotion leaves king and knight against king: a draw whatever the search would say.
    assert.ok(!requests.some((request) => request.moves[2] === 'e7e8n'));
  });
});

describe('what each level asks of the engine', () => {
  // [level, limits of the go command, what the single search must be asked]
  const single = [
    [7, {}, { nodes: 200000 }],
    [7, { movetime: 500 }, { nodes: 200000, movetime: 470 }],
    [8, { wtime: 60000, btime: 50000, winc: 1000, binc: 1000 }, { movetime: 2750 }],
    [8, { wtime: 200, btime: 200, winc: 1000, binc: 1000 }, { movetime: 50 }],
    [8, { movetime: 500 }, { movetime: 470 }],
    [8, { depth: 12 }, { depth: 12 }],
    [8, {}, { movetime: 1000 }],
  ];
  for (const [level, limits, asked] of single) {
    it(`level ${level} under ${JSON.stringify(limits)} searches once with ${JSON.stringify(asked)}`, async () => {
      const { search, requests } = fakeSearch({}, { bestmove: 'e2e4' });
      const { bestmove } = await chooseMove({ search, fen: START, level, limits, now: () => 0 });
      assert.equal(bestmove, 'e2e4');
      assert.deepEqual(requests.map(({ fen, moves, ...rest }) => rest), [asked]);
    });
  }

  it('levels 1 to 6 search every legal move\'s reply to their own depth or nodes, and no further', async () => {
    for (const entry of LEVELS.filter((candidate) => candidate.scan)) {
      const { search, requests } = fakeSearch();
      await chooseMove({ search, fen: START, level: entry.level });
      assert.equal(requests.length, 20, `level ${entry.level}`);
      for (const { fen, moves, ...rest } of requests) assert.deepEqual(rest, entry.scan);
    }
  });

  it('stops looking at moves when the time for the move is spent, and caps each search by what is left', async () => {
    let time = 0;
    const SEARCH_MS = 40;
    const { search, requests } = fakeSearch({}, { onSearch: () => { time += SEARCH_MS; } });
    const limits = { wtime: 3000, btime: 3000 };
    const { bestmove } = await chooseMove({ search, fen: START, level: 5, limits, now: () => time });
    const budget = moveBudget(limits, 'w');
    assert.equal(requests.length, Math.ceil(budget / SEARCH_MS));
    assert.ok(requests.every((request) => request.movetime <= budget));
    assert.ok(requests.some((request) => request.moves[0] === bestmove));
  });

  it('keeps back the time asked for from every kind of level\'s budget', async () => {
    const limits = { movetime: 500 };
    const RESERVE_MS = 200;
    for (const level of [4, 7, 8]) {
      const { search, requests } = fakeSearch();
      const { budget } = await chooseMove({ search, fen: START, level, limits, reserveMs: RESERVE_MS, now: () => 0 });
      assert.equal(budget, moveBudget(limits, 'w') - RESERVE_MS);
      assert.ok(requests.every((request) => request.movetime === budget), `level ${level}`);
    }
  });

  it('stops looking at moves when told to, with a move among those seen', async () => {
    const controller = new AbortController();
    const { search, requests } = fakeSearch({}, { onSearch: () => controller.abort() });
    const { bestmove } = await chooseMove({ search, fen: START, level: 4, signal: controller.signal });
    assert.equal(requests.length, 1);
    assert.equal(bestmove, requests[0].moves[0]);
  });

  it('refuses a level that does not exist', () => {
    assert.throws(() => levelOf(0), /levels are 1 to 8/);
    assert.throws(() => levelOf(9), /levels are 1 to 8/);
  });
});

describe('time for a move and scores', () => {
  // [limits, side, budget in milliseconds]
  const budgets = [
    [{ movetime: 1000 }, 'w', 970],
    [{ movetime: 10 }, 'b', 5],
    [{ wtime: 60000, btime: 30000 }, 'w', 2000],
    [{ wtime: 60000, btime: 30000 }, 'b', 1000],
    [{ wtime: 60000, btime: 30000, winc: 1000, binc: 2000 }, 'b', 2500],
    [{ wtime: 60000, btime: 60000, movestogo: 2 }, 'w', 15000],
    [{ wtime: 200, btime: 200, winc: 100, binc: 100 }, 'w', 50],
    [{ wtime: 10, btime: 10 }, 'w', 5],
    [{ depth: 5 }, 'w', Infinity],
  ];
  for (const [limits, turn, budget] of budgets) {
    it(`gives ${budget} ms to ${turn} under ${JSON.stringify(limits)}`, () => {
      assert.equal(moveBudget(limits, turn), budget);
    });
  }

  it('orders mates beyond any material, the nearer the larger', () => {
    const order = [{ mate: -1 }, { mate: -5 }, { cp: -2000 }, null, { cp: 30 }, { cp: 2000 }, { mate: 7 }, { mate: 1 }];
    const values = order.map(scoreValue);
    for (let i = 1; i < values.length; i++) {
      assert.ok(values[i - 1] < values[i], `${JSON.stringify(order[i - 1])} below ${JSON.stringify(order[i])}`);
    }
  });

  it('draws a candidate in proportion to its weight', () => {
    const candidates = [{ move: 'a', value: 0 }, { move: 'b', value: -100 }, { move: 'c', value: -100 }];
    // Weights 1, 1/e, 1/e of 1.7358 in all: 'a' up to 0.576, then 'b' up to 0.788, then 'c'.
    const drawn = [0, 0.57, 0.58, 0.78, 0.8, 0.999].map((number) => pick(candidates, 100, () => number).move);
    assert.deepEqual(drawn, ['a', 'a', 'b', 'b', 'c', 'c']);
  });

  it('estimates a level\'s Elo from its score, and only a bound from none or all of it', () => {
    // [opponent, games, points, estimate]
    const scores = [
      [1500, 40, 20, { elo: 1500 }],
      [1500, 40, 30, { elo: 1691 }],
      [1500, 40, 14.5, { elo: 1402 }],
      [1350, 40, 0, { below: 914 }],
      [2100, 40, 40, { above: 2536 }],
    ];
    for (const [opponentElo, games, points, estimate] of scores) {
      assert.deepEqual(estimateElo({ opponentElo, games, points }), estimate, `${points} of ${games} against ${opponentElo}`);
    }
  });

  it('replays the same numbers from a seed, and others from another seed', () => {
    const numbers = (seed) => Array.from({ length: 5 }, seededRandom(seed));
    assert.deepEqual(numbers(42), numbers(42));
    assert.notDeepEqual(numbers(42), numbers(43));
    assert.ok(numbers(42).every((number) => number >= 0 && number < 1));
  });
});

describe('the level as a UCI engine, on a fake protocol', () => {
  it('keeps back from later moves the time a slow reply took past its budget', async () => {
    const MOVETIME_MS = 300;
    const SLOW_MS = 500;
    const asked = [];
    const uci = {
      options: new Map(),
      search: ({ go }) => {
        asked.push(go);
        const delay = asked.length === 1 ? SLOW_MS : 0;
        return new Promise((resolve) => setTimeout(() => resolve('e2e4'), delay));
      },
      stop: async () => {},
    };
    const written = [];
    const engine = new LevelEngine({ uci, level: 8, write: (line) => written.push(line), quit: () => {} });
    for (let i = 0; i < 2; i++) {
      engine.received('position startpos');
      engine.received(`go movetime ${MOVETIME_MS}`);
      await engine.idle;
    }
    assert.deepEqual(written, ['bestmove e2e4', 'bestmove e2e4']);
    const [first, second] = asked.map((go) => Number(go.split(' ')[1]));
    assert.equal(first, moveBudget({ movetime: MOVETIME_MS }, 'w'));
    // The first reply came SLOW_MS - first late; the second move is given that much less.
    assert.ok(second <= first - (SLOW_MS - first) + 1, `${first} then ${second}`);
  });
});
