#!/usr/bin/env node
// A UCI engine on standard input and output that plays at one level, for a GUI or a match manager:
//
//   npm --prefix web run --silent level -- N [--seed S]
//
// N is the level (1 to 8); S seeds its random choices, so that a game can be replayed (default: a fresh seed each
// run). The engine is the WebAssembly build's command (orlem.js in ORLEM_WEB_BUILD, default ../build-web), run as
// a child process and driven through the page's protocol class.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { parseArgs } from 'node:util';
import { LevelEngine } from './src/levelengine.js';
import { levelOf } from './src/levels.js';
import { freshSeed, seededRandom } from './src/random.js';
import { Uci } from './src/uci.js';
import { defaultBuildDir } from './server.js';

const USAGE_ERROR = 2;
const START_FAILURE = 1;

function fail(message, status) {
  process.stderr.write(`level: ${message}\n`);
  process.exit(status);
}

const { values: options, positionals } = parseArgs({ options: { seed: { type: 'string' } }, allowPositionals: true });
let level;
try {
  if (positionals.length !== 1) throw new Error('usage: npm --prefix web run --silent level -- N [--seed S]');
  ({ level } = levelOf(positionals[0]));
} catch (error) {
  fail(error.message, USAGE_ERROR);
}
const seed = options.seed === undefined ? freshSeed() : Number(options.seed);
if (!Number.isInteger(seed)) fail(`the seed must be an integer, not "${options.seed}"`, USAGE_ERROR);

const command = path.join(defaultBuildDir(), 'orlem.js');
if (!fs.existsSync(command)) fail(`no WebAssembly engine at ${command}: build it or set ORLEM_WEB_BUILD`, START_FAILURE);
const child = spawn(process.execPath, [command], { stdio: ['pipe', 'pipe', 'inherit'] });
child.stdin.on('error', () => {});

const uci = new Uci();
// The protocol is ASCII; latin1 keeps any other byte as one character.
readline.createInterface({ input: child.stdout.setEncoding('latin1'), crlfDelay: Infinity })
  .on('line', (line) => uci.received(line));

let ending = false;
function end(status) {
  ending = true;
  child.stdin.end('quit\n');
  child.once('exit', () => process.exit(status));
}
child.on('exit', (code, signal) => {
  uci.closed('the engine ended');
  if (!ending) fail(`the engine ended (${signal ?? `exit status ${code}`})`, START_FAILURE);
});

await uci.connected((line) => child.stdin.write(`${line}\n`)).catch((error) => fail(error.message, START_FAILURE));
const engine = new LevelEngine({
  uci,
  level,
  random: seededRandom(seed),
  write: (line) => process.stdout.write(`${line}\n`),
  quit: () => engine.idle.then(() => end(0)),
});
readline.createInterface({ input: process.stdin, crlfDelay: Infinity })
  .on('line', (line) => engine.received(line))
  .on('close', () => engine.idle.then(() => end(0)));
