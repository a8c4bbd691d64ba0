// The package's command, as a GUI or a match manager runs it from this project: the engine itself, and a level.
// ORLEM_REPO names the repository whose match runner (tools/match, its packages installed) plays through it.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { Chess } from 'chess.js';

const COMMAND = path.resolve('node_modules/.bin/orlem');
const USAGE_ERROR = 2;
const ENGINE_QUIT_STATUS = 1;
const MATCH_GAMES = 2;
const MATCH_MOVETIME_MS = 200;
// The runner's slack past the move time before a reply counts as late: wide, since a busy machine is no fault.
const MATCH_MARGIN_MS = 5000;
const TEST_MS = 300000;

// Runs the command with the lines as its input, and "quit" once it has answered the search (a "quit" read during a
// search ends the engine at once, with no move); resolves to {status, stdout, stderr}.
function run(args, lines) {
  return new Promise((resolve, reject) => {
    const child = spawn(COMMAND, args);
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (chunk) => {
      stdout += chunk;
      if (/^bestmove /m.test(stdout)) child.stdin.end('quit\n');
    });
    child.stderr.on('data', (chunk) => { stderr += chunk; });
    child.on('error', reject);
    child.on('close', (status) => resolve({ status, stdout, stderr }));
    child.stdin.on('error', () => {});
    if (lines.length === 0) child.stdin.end();
    else child.stdin.write(lines.map((line) => `${line}\n`).join(''));
  });
}

describe('npx orlem', () => {
  // The command as it is, and at a level: each names itself, lists the hash option and plays a legal move. The
  // engine's own exit status after "quit" is 1; the level's adapter ends with 0.
  const cases = [
    ['the engine', [], /^id name Orlem_/, ENGINE_QUIT_STATUS],
    ['level 3', ['--level', '3', '--seed', '7'], /^id name Orlem level 3$/, 0],
    ['level 8', ['--level=8'], /^id name Orlem level 8$/, 0],
  ];
  for (const [what, args, name, quitStatus] of cases) {
    test(`${what} answers uci and plays a legal move`, { timeout: TEST_MS }, async () => {
      const moves = ['e2e4', 'c7c5'];
      const { status, stdout } = await run(args, ['uci', 'isready', `position startpos moves ${moves.join(' ')}`,
        'go movetime 300']);
      assert.equal(status, quitStatus);
      const lines = stdout.split('\n');
      assert.match(lines[0], name);
      assert.ok(lines.includes('uciok') && lines.includes('readyok'));
      assert.ok(lines.some((line) => /^option name Hash type spin .* min 1 max 1024/.test(line)));
      const bestmove = lines.find((line) => line.startsWith('bestmove')).split(' ')[1];
      const game = new Chess();
      for (const move of moves) game.move(move);
      assert.ok(game.moves({ verbose: true }).some((move) => move.lan === bestmove), `${bestmove} is not legal`);
    });
  }

  test('a level that is not one is refused with the levels there are', { timeout: TEST_MS }, async () => {
    const { status, stderr } = await run(['--level', '9'], []);
    assert.equal(status, USAGE_ERROR);
    assert.match(stderr, /no level 9: the levels are 1 to 8/);
  });

  test('the match runner plays games through it without fault', { timeout: TEST_MS }, async () => {
    // A match manager takes an engine as one program: level 2 as a script of its own.
    const level = path.resolve('orlem-level-2');
    fs.writeFileSync(level, `#!/bin/sh\nexec "${COMMAND}" --level 2 --seed 1\n`, { mode: 0o755 });
    const runner = path.join(process.env.ORLEM_REPO, 'tools/match/match.js');
    const child = spawn(process.execPath, [runner, '--engine', COMMAND, '--opponent', level,
      '--games', String(MATCH_GAMES), '--movetime', String(MATCH_MOVETIME_MS),
      '--margin', String(MATCH_MARGIN_MS)], { stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    child.stdout.on('data', (chunk) => { output += chunk; });
    const status = await new Promise((resolve) => child.on('close', resolve));
    assert.equal(status, 0, output);
    // The exit status covers the engine under test; the level's faults are only reported.
    assert.match(output, /^Faults: none$/m, output);
  });
});
