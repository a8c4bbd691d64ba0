// The UCI engine that plays at a level (level.js, started as the README says, through npm) on the WebAssembly build
// in ORLEM_WEB_BUILD: a scripted dialogue as a match manager has it, every move checked with chess.js.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { after, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { Chess } from 'chess.js';
import { defaultBuildDir } from '../server.js';

const WEB_DIR = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const BUILD = defaultBuildDir();
// How long any answer may take before the dialogue counts as stuck.
const ANSWER_MS = 20000;
// A reply may come this much after its time is up, as a match manager allows (the match runner's default).
const MARGIN_MS = 100;
// What a busy machine may add to a short move time: enough that load does not fail the test, far less than the
// seconds a level that ignored its move time would take.
const BUSY_MS = 1000;
const USAGE_ERROR = 2;

// Every process started, ended after the tests, so that a test that failed halfway leaves none running.
const running = new Set();
after(() => {
  for (const child of running) child.kill();
});

// The level's engine as a process, with a way to write a command and wait for the line that answers it.
function startLevel(...args) {
  assert.ok(fs.existsSync(path.join(BUILD, 'orlem.js')),
    `no WebAssembly engine in ${BUILD}: build it (README, "In a browser") or set ORLEM_WEB_BUILD`);
  const child = spawn('npm', ['--prefix', WEB_DIR, 'run', '--silent', 'level', '--', ...args],
    { stdio: ['pipe', 'pipe', 'pipe'], env: { ...process.env, ORLEM_WEB_BUILD: BUILD } });
  running.add(child);
  child.on('exit', () => running.delete(child));
  const lines = [];
  let waiter = null;
  readline.createInterface({ input: child.stdout }).on('line', (line) => {
    lines.push(line);
    if (waiter && line.startsWith(waiter.prefix)) {
      const { resolve } = waiter;
      waiter = null;
      resolve(line);
    }
  });
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  return {
    lines,
    exited,
    // Writes a command; resolves to the first line that starts with prefix, and how long it took.
    async ask(command, prefix) {
      const started = performance.now();
      const answer = new Promise((resolve, reject) => {
        waiter = { prefix, resolve };
        setTimeout(() => reject(new Error(`no "${prefix}" after "${command}"`)), ANSWER_MS);
      });
      child.stdin.write(`${command}\n`);
      const line = await answer;
      return { line, ms: performance.now() - started };
    },
    send(command) {
      child.stdin.write(`${command}\n`);
    },
    async quit() {
      child.stdin.write('quit\n');
      return exited;
    },
  };
}

// The replies of a level to 1.e4, asked again and again in one run.
async function repliesToE4(seed, times) {
  const level = startLevel('1', '--seed', String(seed));
  await level.ask('uci', 'uciok');
  const replies = [];
  for (let i = 0; i < times; i++) {
    level.send('position startpos moves e2e4');
    replies.push((await level.ask('go wtime 60000 btime 60000', 'bestmove')).line);
  }
  assert.equal(await level.quit(), 0);
  return replies;
}

describe('a level as a UCI engine', () => {
  it('says who it is, then plays a game against itself on the clock: legal moves, each within its time', async () => {
    const CLOCK_MS = 3000;
    const INCREMENT_MS = 50;
    const PLIES = 24;
    const level = startLevel('5');
    await level.ask('uci', 'uciok');
    assert.ok(level.lines.includes('id name Orlem level 5'), level.lines.join('\n'));
    level.send('ucinewgame');
    await level.ask('isready', 'readyok');
    const game = new Chess();
    const clocks = { w: CLOCK_MS, b: CLOCK_MS };
    const moves = [];
    while (moves.length < PLIES && !game.isGameOver()) {
      const turn = game.turn();
      level.send(`position startpos moves ${moves.join(' ')}`.trimEnd());
      const { line, ms } = await level.ask(
        `go wtime ${Math.round(clocks.w)} btime ${Math.round(clocks.b)} winc ${INCREMENT_MS} binc ${INCREMENT_MS}`, 'bestmove');
      assert.ok(ms < clocks[turn] + MARGIN_MS, `${line} after ${ms} ms with ${clocks[turn]} ms on the clock`);
      clocks[turn] += INCREMENT_MS - ms;
      const move = line.split(' ')[1];
      assert.doesNotThrow(() => game.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] }),
        `${move} is not legal after ${moves.join(' ')}`);
      moves.push(move);
    }
    assert.equal(await level.quit(), 0);
  });

  it('answers within a move time, at every kind of level', async () => {
    const MOVETIME_MS = 300;
    for (const number of ['3', '6', '7', '8']) {
      const level = startLevel(number);
      await level.ask('uci', 'uciok');
      level.send('position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP3PPP/R2QKB1R w KQ - 0 9');
      const { line, ms } = await level.ask(`go movetime ${MOVETIME_MS}`, 'bestmove');
      assert.ok(ms < MOVETIME_MS + BUSY_MS, `level ${number}: ${line} after ${ms} ms`);
      assert.equal(await level.quit(), 0);
    }
  });

  it('holds its move in an infinite search until "stop", then quits', async () => {
    // Longer than level 1 takes to choose its move on a busy machine.
    const CHOSEN_MS = 1500;
    for (const number of ['1', '8']) {
      const level = startLevel(number);
      await level.ask('uci', 'uciok');
      level.send('position startpos');
      level.send('go infinite');
      await new Promise((resolve) => setTimeout(resolve, CHOSEN_MS));
      await level.ask('isready', 'readyok');
      assert.ok(!level.lines.some((line) => line.startsWith('bestmove')), `level ${number} did not wait`);
      const { line } = await level.ask('stop', 'bestmove');
      assert.match(line, /^bestmove [a-h][1-8][a-h][1-8]/);
      assert.equal(await level.quit(), 0);
    }
  });

  it('the lowest level does not always answer 1.e4 the same way, and a seed replays its answers', async () => {
    const TIMES = 6;
    const SEED = 7;
    const first = await repliesToE4(SEED, TIMES);
    assert.ok(new Set(first).size > 1, `always ${first[0]}`);
    assert.deepEqual(await repliesToE4(SEED, TIMES), first);
  });

  it('refuses a level that does not exist', async () => {
    const level = startLevel('9');
    assert.equal(await level.exited, USAGE_ERROR);
  });
});
