#!/usr/bin/env node
// The package's engine as a UCI engine on standard input and output, for a GUI or a match manager:
//
//   npx orlem [ARGUMENTS]            the engine itself; it takes the native engine's arguments (bench, --help)
//   npx orlem --level N [--seed S]   the engine playing at level N (1 to 8); S seeds its random choices, so that
//                                    a game can be replayed (default: a fresh seed each run)
//
// A level is the levels' UCI adapter (lib/levelengine.js) over the library's engine, in a worker thread here.
import readline from 'node:readline';
import { parseArgs } from 'node:util';

const USAGE = 'usage: orlem [ENGINE ARGUMENTS] | orlem --level N [--seed S]';
const USAGE_ERROR = 2;
const START_FAILURE = 1;

function fail(message, status) {
  process.stderr.write(`orlem: ${message}\n`);
  process.exit(status);
}

const commandArguments = process.argv.slice(2);
if (!commandArguments.some((word) => word === '--level' || word.startsWith('--level='))) {
  // The build's own command: it reads process.argv itself.
  await import('../engine/orlem.js');
} else {
  const { LevelEngine } = await import('../lib/levelengine.js');
  const { levelOf } = await import('../lib/levels.js');
  const { freshSeed, seededRandom } = await import('../lib/random.js');
  const { startEngine } = await import('../node.js');

  let options;
  let level;
  try {
    const known = { level: { type: 'string' }, seed: { type: 'string' } };
    ({ values: options } = parseArgs({ args: commandArguments, options: known }));
    ({ level } = levelOf(options.level));
  } catch (error) {
    fail(`${error.message}\n${USAGE}`, USAGE_ERROR);
  }
  const seed = options.seed === undefined ? freshSeed() : Number(options.seed);
  if (!Number.isInteger(seed)) fail(`the seed must be an integer, not "${options.seed}"`, USAGE_ERROR);

  const engine = await startEngine().catch((error) => fail(error.message, START_FAILURE));
  let ending = false;
  const end = (status) => {
    ending = true;
    engine.quit().then(() => process.exit(status));
  };
  engine.ended.then(() => {
    if (!ending) fail('the engine ended', START_FAILURE);
  });
  const adapter = new LevelEngine({
    uci: engine.uci,
    level,
    random: seededRandom(seed),
    write: (line) => process.stdout.write(`${line}\n`),
    quit: () => adapter.idle.then(() => end(0)),
  });
  readline.createInterface({ input: process.stdin, crlfDelay: Infinity })
    .on('line', (line) => adapter.received(line))
    .on('close', () => adapter.idle.then(() => end(0)));
}
