// The library as a developer uses it under Node, from the package installed in this project: the README's example
// as written, a game between two levels judged by chess.js, the single-job rule, the raw UCI calls, and the
// errors of bad use, after each of which the engine must still answer.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';
import { Chess } from 'chess.js';
import { startEngine, LEVELS } from 'orlem';

const PROJECT = process.cwd();
// A short game: enough moves for both levels to play from their own positions, few enough for a busy machine.
const GAME_PLIES = 16;
const GAME_LEVELS = [2, 5];
const LEVEL_MOVETIME_MS = 500;
// A search long enough that only a stop ends it in time.
const LONG_MOVETIME_MS = 60000;
const TEST_MS = 120000;

describe('the README example', () => {
  test('runs as written and prints a move', { timeout: TEST_MS }, async () => {
    const readme = fs.readFileSync(path.join(PROJECT, 'node_modules/orlem/README.md'), 'utf8');
    const example = readme.match(/```js\n([\s\S]*?)```/)[1];
    const file = path.join(PROJECT, 'readme-example.js');
    fs.writeFileSync(file, example);
    const { stdout } = await promisify(execFile)(process.execPath, [file]);
    assert.match(stdout.trim(), /^[a-h][1-8][a-h][1-8][qrbn]?$/);
  });
});

describe('a game between two levels', () => {
  const engines = [];
  before(async () => {
    for (const [index] of GAME_LEVELS.entries()) engines.push(await startEngine({ hash: 8, seed: index + 1 }));
  });
  after(() => Promise.all(engines.map((engine) => engine.quit())));

  test(`levels ${GAME_LEVELS.join(' and ')} play only legal moves`, { timeout: TEST_MS }, async () => {
    const game = new Chess();
    const moves = [];
    for (let ply = 0; ply < GAME_PLIES && !game.isGameOver(); ply++) {
      const side = ply % 2;
      const level = GAME_LEVELS[side];
      const { bestmove } = await engines[side].go({ fen: 'startpos', moves, level, movetime: LEVEL_MOVETIME_MS });
      const move = { from: bestmove.slice(0, 2), to: bestmove.slice(2, 4), promotion: bestmove[4] };
      const before = moves.join(' ') || 'no move';
      assert.doesNotThrow(() => game.move(move), `level ${level} played ${bestmove} after ${before}`);
      moves.push(bestmove);
    }
    assert.ok(moves.length === GAME_PLIES || game.isGameOver());
  });
});

describe('one engine', () => {
  let engine;
  before(async () => {
    engine = await startEngine();
  });
  after(() => engine.quit());

  test('names itself and lists its hash option', () => {
    assert.match(engine.name, /^Orlem/);
    assert.equal(engine.reduced, false);
    assert.equal(engine.options.get('Hash').type, 'spin');
    assert.equal(LEVELS.length, 8);
  });

  test('a search gives parsed info lines and the last one with its move', { timeout: TEST_MS }, async () => {
    const seen = [];
    const onInfo = (line) => seen.push(line);
    const { bestmove, ponder, info } = await engine.go({ fen: 'startpos', moves: ['e2e4'], depth: 6, onInfo });
    assert.ok(seen.some((line) => line.score !== undefined && Array.isArray(line.pv)));
    assert.equal(info.depth, 6);
    assert.equal(info.pv[0], bestmove);
    assert.ok(ponder === undefined || ponder === info.pv[1]);
  });

  test('a mate is found and scored as one', { timeout: TEST_MS }, async () => {
    const { bestmove, info } = await engine.go({ fen: '6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1', depth: 4 });
    assert.equal(bestmove, 'a1a8');
    assert.deepEqual(info.score, { mate: 1 });
  });

  test('a search waits for the one that runs, or stops it when asked', { timeout: TEST_MS }, async () => {
    const order = [];
    // A level's choice is many searches: the one asked for next waits for all of them.
    const first = engine.go({ level: 3 }).then(() => order.push('first'));
    const second = engine.go({ depth: 2 }).then(() => order.push('second'));
    await Promise.all([first, second]);
    assert.deepEqual(order, ['first', 'second']);

    const started = Date.now();
    const long = engine.go({ movetime: LONG_MOVETIME_MS });
    const quick = await engine.go({ depth: 1, interrupt: true });
    assert.match((await long).bestmove, /^[a-h][1-8]/);
    assert.match(quick.bestmove, /^[a-h][1-8]/);
    assert.ok(Date.now() - started < LONG_MOVETIME_MS, 'the long search was stopped');

    const stopped = engine.go({ movetime: LONG_MOVETIME_MS });
    await engine.stop();
    assert.match((await stopped).bestmove, /^[a-h][1-8]/);
  });

  test('raw UCI lines go out and every line comes back', { timeout: TEST_MS }, async () => {
    const lines = [];
    const unsubscribe = engine.onLine((line) => lines.push(line));
    const ready = new Promise((resolve) => {
      const stop = engine.onLine((line) => {
        if (line === 'readyok') {
          stop();
          resolve();
        }
      });
    });
    // A line the engine does not know gets its warning, which comes back like any other line.
    engine.send('nonsense');
    engine.send('isready');
    await ready;
    await engine.newGame();
    await engine.setHash(4);
    unsubscribe();
    assert.ok(lines.includes('readyok'));
    assert.ok(lines.some((line) => line.startsWith('WARNING')), lines.join('\n'));
  });

  // Each bad call rejects with the fault named, and the engine answers the next search.
  const faults = [
    ['an illegal FEN', () => engine.go({ fen: '8/8/8/8/8/8/8/8 w - - 0 1', depth: 1 }), /illegal FEN .*8\/8\/8/],
    ['a FEN that is no FEN', () => engine.go({ fen: 'garbage', depth: 1 }), /illegal FEN "garbage"/],
    ['an illegal move', () => engine.go({ moves: ['e2e4', 'e7e4'], depth: 1 }), /illegal move "e7e4" \(moves\[1\]\)/],
    ['a move that is no move', () => engine.go({ moves: ['castle'], depth: 1 }), /illegal move "castle"/],
    ['level 0', () => engine.go({ level: 0 }), /no level 0: the levels are 1 to 8/],
    ['level 9', () => engine.go({ level: 9, depth: 1 }), /no level 9: the levels are 1 to 8/],
    ['a search without a limit', () => engine.go({}), /go\(\) needs a limit/],
    ['a negative limit', () => engine.go({ depth: -1 }), /depth must be a number of 0 or more/],
    ['hash 0', () => engine.setHash(0), /from 1 to 1024, not 0/],
    ['hash 1025', () => engine.setHash(1025), /from 1 to 1024, not 1025/],
  ];
  for (const [fault, call, message] of faults) {
    test(`${fault} is refused by name`, { timeout: TEST_MS }, async () => {
      await assert.rejects(call(), message);
      assert.match((await engine.go({ depth: 1 })).bestmove, /^[a-h][1-8]/);
    });
  }
});

describe('an engine that has quit', () => {
  test('answers the search it was in, refuses the one queued and every later call', { timeout: TEST_MS }, async () => {
    const engine = await startEngine();
    let searching;
    const started = new Promise((resolve) => { searching = resolve; });
    const running = engine.go({ movetime: LONG_MOVETIME_MS, onInfo: searching });
    const queued = engine.go({ depth: 1 });
    await started;
    await engine.quit();
    assert.match((await running).bestmove, /^[a-h][1-8]/);
    await assert.rejects(queued, /the engine has quit/);
    const calls = [
      () => engine.go({ depth: 1 }), () => engine.stop(), () => engine.setHash(16), () => engine.newGame(),
    ];
    for (const call of calls) {
      await assert.rejects(call(), /the engine has quit/);
    }
    assert.throws(() => engine.send('uci'), /the engine has quit/);
    assert.throws(() => engine.onLine(() => {}), /the engine has quit/);
  });

  test('a hash outside the bounds at the start is refused', { timeout: TEST_MS }, async () => {
    await assert.rejects(startEngine({ hash: 2000 }), /from 1 to 1024, not 2000/);
  });
});
