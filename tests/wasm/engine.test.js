// The WebAssembly engine under Node: what the shared end-to-end tests do not reach. Move generation over the
// standard positions in 32-bit WebAssembly, the whole range of table sizes in its growing memory, an idle engine
// that does not spin, and a clear failure when the engine cannot be loaded.
//   ORLEM_WEB_BUILD=build-web ORLEM_SHARED_DATA=../shared/data node --test tests/wasm/
'use strict';
const assert = require('node:assert');
const { spawn, spawnSync } = require('node:child_process');
const { Worker } = require('node:worker_threads');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');

const build = path.resolve(process.env.ORLEM_WEB_BUILD || 'build-web');
const sharedData = path.resolve(process.env.ORLEM_SHARED_DATA || '../shared/data');
const engine = path.join(build, 'orlem.js');
// Perft runs the deepest count of each position up to this many leaves: a second or so each in WebAssembly.
const PERFT_LEAF_LIMIT = 5000000;
// Generous deadlines for a shared, slow machine; a working engine needs a small part of them.
const SESSION_TIMEOUT_MS = 120000;
const OUTPUT_LOOK_MS = 20;
const IDLE_WINDOW_MS = 2000;
// An engine that waits without spinning uses a few milliseconds of processor time in the idle window; one that
// spins uses all of it.
const IDLE_CPU_LIMIT_MS = 500;
const CLOCK_TICKS_PER_SECOND = 100;

// Runs the engine on the given input, all of it written at once, and returns its output and exit status.
function session(input, engineFile = engine) {
  const run = spawnSync(process.execPath, [engineFile], { input, timeout: SESSION_TIMEOUT_MS });
  return { output: run.stdout.toString('latin1'), errors: run.stderr.toString(), status: run.status };
}

// Processor time used so far by a process and all its threads, in milliseconds (Linux).
function cpuMilliseconds(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  const USER_TIME = 11;
  const SYSTEM_TIME = 12;
  return ((Number(fields[USER_TIME]) + Number(fields[SYSTEM_TIME])) * 1000) / CLOCK_TICKS_PER_SECOND;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('perft counts of the standard positions', () => {
  const lines = fs.readFileSync(path.join(sharedData, 'perft.epd'), 'utf8').split('\n').filter((l) => l.trim());
  assert.ok(lines.length > 0);
  for (const line of lines) {
    const [fen, ...counts] = line.split(';').map((field) => field.trim());
    const depths = counts.map((c) => c.match(/^D(\d+) (\d+)$/)).filter(Boolean)
      .map((m) => ({ depth: Number(m[1]), leaves: Number(m[2]) }))
      .filter((d) => d.leaves <= PERFT_LEAF_LIMIT);
    const deepest = depths[depths.length - 1];
    const run = spawnSync(process.execPath, [path.join(build, 'orlem-perft.js'), String(deepest.depth), fen],
      { timeout: SESSION_TIMEOUT_MS });
    const counted = run.stdout.toString().match(/^nodes (\d+)$/m);
    assert.ok(counted, `no count for ${fen}: ${run.stdout}${run.stderr}`);
    assert.strictEqual(Number(counted[1]), deepest.leaves, `${fen} at depth ${deepest.depth}`);
  }
});

test('every table size from the smallest to the largest, and back', () => {
  const sizes = [1, 1024, 16, 1024, 1];
  const input = ['uci', ...sizes.flatMap((mb) => [`setoption name Hash value ${mb}`, 'position startpos',
    'go depth 5', 'isready'])].join('\n') + '\n';
  const { output, status } = session(input);
  assert.strictEqual(status, 0);
  assert.doesNotMatch(output, /info string/, 'every size should be had under Node');
  assert.strictEqual(output.match(/^bestmove [a-h][1-8][a-h][1-8]$/gm).length, sizes.length);
  assert.strictEqual(output.match(/^readyok$/gm).length, sizes.length);
});

test('an engine that waits for its input, idle or after an open-ended search, does not spin', async () => {
  const child = spawn(process.execPath, [engine], { stdio: ['pipe', 'pipe', 'inherit'] });
  let output = '';
  child.stdout.on('data', (chunk) => { output += chunk.toString('latin1'); });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  // The window opens once the engine has written the last line before its wait, and not before the deadline.
  const idleCpuAfter = async (lastLine) => {
    const deadline = Date.now() + SESSION_TIMEOUT_MS;
    while (!output.includes(lastLine)) {
      assert.ok(Date.now() < deadline, `no "${lastLine.trim()}" within ${SESSION_TIMEOUT_MS} ms: ${output}`);
      await sleep(OUTPUT_LOOK_MS);
    }
    const before = cpuMilliseconds(child.pid);
    await sleep(IDLE_WINDOW_MS);
    return cpuMilliseconds(child.pid) - before;
  };
  try {
    child.stdin.write('uci\n');
    const waitingForALine = await idleCpuAfter('uciok\n');
    // Mate in one: the search ends with its first iteration's line and then waits for "stop".
    child.stdin.write('position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ngo infinite\n');
    const waitingForStop = await idleCpuAfter('info  nps');
    assert.doesNotMatch(output, /bestmove/, 'an open-ended search answers only after "stop"');
    child.stdin.write('stop\nquit\n');
    assert.strictEqual(await exited, 1);
    assert.match(output, /^bestmove a1a8$/m);
    assert.ok(waitingForALine < IDLE_CPU_LIMIT_MS, `${waitingForALine} ms of processor time waiting for a line`);
    assert.ok(waitingForStop < IDLE_CPU_LIMIT_MS, `${waitingForStop} ms of processor time waiting for stop`);
  } finally {
    child.kill();
  }
});

test('an engine that cannot be loaded fails with a message, not in silence', () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orlem-web-'));
  try {
    for (const file of ['orlem.js', 'orlem-worker.js', 'orlem-channel.js', 'package.json']) {
      fs.copyFileSync(path.join(build, file), path.join(folder, file));
    }
    fs.writeFileSync(path.join(folder, 'orlem-engine.js'), 'throw new Error("not an engine");\n');
    const { output, errors, status } = session('uci\n', path.join(folder, 'orlem.js'));
    assert.strictEqual(output, '');
    assert.notStrictEqual(status, 0);
    assert.match(errors, /not an engine/);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// The engine of the page's reduced mode (orlem-engine-reduced.js), which takes its input as messages, run in a
// worker thread of its own (as in a page; and the runtime's process-wide handlers stay its own): the lines are
// given one at a time, each after a turn of the event loop, so that the engine has suspended its read in between,
// as it does between the page's messages. Resolves to its output and exit status.
function reducedSession(input, commandArguments = []) {
  const worker = new Worker(`
    const { parentPort, workerData } = require('node:worker_threads');
    const { pathToFileURL } = require('node:url');
    const bytes = [];
    let reported = false;
    const report = (status) => {
      if (reported) return;
      reported = true;
      parentPort.postMessage({ output: Buffer.from(bytes).toString('latin1'), status });
    };
    const module = {
      arguments: workerData.arguments,
      stdout: (byte) => bytes.push(byte),
      stderr: () => {},
      onExit: report,
      quit: (status, toThrow) => {
        report(status);
        throw toThrow;
      },
      onAbort: (what) => parentPort.postMessage({ error: String(what) }),
    };
    const messages = workerData.lines.map((line) => Buffer.from(line, 'latin1'));
    // The engine runs inside the give until it wants its next line, and ends there by throwing its exit.
    const giveNext = () => {
      try {
        module.orlemGive(messages.shift());
      } catch (error) {
        if (error && error.name === 'ExitStatus') return;
        throw error;
      }
      if (messages.length > 0) setImmediate(giveNext);
    };
    import(pathToFileURL(workerData.engine).href).then(({ default: factory }) => {
      factory(module);
      if (messages.length > 0) setImmediate(giveNext);
    });
  `, {
    eval: true,
    workerData: { engine: path.join(build, 'orlem-engine-reduced.js'), arguments: commandArguments,
      lines: input.split(/(?<=\n)/).filter((line) => line !== '') },
  });
  return new Promise((resolve, reject) => {
    worker.once('message', (result) => {
      worker.terminate();
      if (result.error) reject(new Error(result.error));
      else resolve(result);
    });
    worker.once('error', reject);
  });
}

const maskSpeed = (text) => text.replace(/\bnps \d+/g, 'nps N');

test('the engine of the reduced mode writes the reference transcripts byte for byte', async () => {
  const folder = path.join(sharedData, 'transcripts');
  const names = fs.readdirSync(folder).filter((file) => file.endsWith('.in')).map((file) => file.slice(0, -3));
  assert.ok(names.length > 0);
  for (const name of names) {
    const input = fs.readFileSync(path.join(folder, `${name}.in`), 'latin1');
    const expected = fs.readFileSync(path.join(folder, `${name}.out`), 'latin1');
    // This engine's input has no end (a page ends its worker): "quit" ends it, and writes nothing.
    const { output, status } = await reducedSession(`${input}quit\n`);
    assert.strictEqual(status, 1, `${name}: the exit status of "quit"`);
    assert.strictEqual(maskSpeed(output), maskSpeed(expected), name);
  }
});

test('the engine of the reduced mode has the bench signature of the full one', async () => {
  const { output, status } = await reducedSession('', ['bench', '9']);
  assert.strictEqual(status, 0);
  assert.match(output, /^5437733 nodes \d+ nps$/m);
});
