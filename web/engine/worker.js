// The engine's own thread: a module Web Worker in a browser, a worker thread under Node. It reads its input from
// the ring the host made (orlem-channel.js) and runs the engine's main() once, synchronously, to its end.
//
// To the host, in a browser (postMessage):     under Node, as a program:
//   {type: 'output', bytes}  one output line    written to descriptor 1 (2 for standard error)
//   {type: 'exit', status}   the engine ended   the thread ends with that exit code
//   {type: 'error', message} it could not load  written to standard error, exit code 70
// (standard error's lines come as {type: 'output', bytes, stream: 'stderr'}). Under Node in a library, whose
// descriptors belong to the program that uses it (workerData.messages), the thread posts the browser's messages.
// From the host, in a browser: {type: 'start', input: SharedArrayBuffer}; under Node, workerData.input and the
// command line's arguments, workerData.arguments. A browser without SharedArrayBuffer starts it with
// {type: 'start', input: null} and then posts the input as {type: 'input', bytes}; the worker then runs the
// engine built for that (orlem-engine-reduced.js, which takes its input from Module.orlemGive).
import { createReader } from './orlem-channel.js';

const LINE_FEED = 10;
// The exit code when the engine could not be loaded or aborted: the BSD code for an internal software error.
const LOAD_FAILURE = 70;
const underNode = typeof process === 'object' && typeof process.versions?.node === 'string';

// Collects the bytes the C library writes and hands over each complete line.
function lineWriter(send) {
  let pending = [];
  return {
    put(byte) {
      pending.push(byte);
      if (byte === LINE_FEED) this.flush();
    },
    flush() {
      if (pending.length === 0) return;
      send(Uint8Array.from(pending));
      pending = [];
    },
  };
}

// The engine is loaded here rather than imported at the top, so that a file that is missing or broken is reported
// to the host as a failure to load instead of ending the worker with no word. Resolves to the engine's Module
// object, or to null when it could not be loaded. Without an input ring the reduced engine supplies its own input.
async function run(input, commandArguments, host) {
  let OrlemEngine;
  try {
    ({ default: OrlemEngine } = await import(input ? './orlem-engine.js' : './orlem-engine-reduced.js'));
  } catch (error) {
    host.fail(`the engine could not be loaded: ${error && error.message ? error.message : error}`);
    return null;
  }
  const out = lineWriter(host.out);
  const err = lineWriter(host.err);
  let ended = false;
  const end = (report) => {
    if (ended) return;
    ended = true;
    out.flush();
    err.flush();
    report();
  };
  // The engine's platform layer calls the reader's read, ready and wait as Module.orlemInput.
  const module = {
    arguments: commandArguments,
    orlemInput: input ? createReader(input) : undefined,
    stdin: () => null,
    stdout: (byte) => out.put(byte),
    stderr: (byte) => err.put(byte),
    onExit: (status) => end(() => host.exit(status)),
    quit: (status, toThrow) => {
      end(() => host.exit(status));
      throw toThrow;
    },
    onAbort: (what) => end(() => host.fail(String(what))),
  };
  OrlemEngine(module).catch((error) => end(() => host.fail(String(error && error.message ? error.message : error))));
  return module;
}

// The host as the browser's messages, sent by post(message, transfer).
function messageHost(post) {
  return {
    out: (bytes) => post({ type: 'output', bytes }, [bytes.buffer]),
    err: (bytes) => post({ type: 'output', bytes, stream: 'stderr' }, [bytes.buffer]),
    exit: (status) => post({ type: 'exit', status }),
    fail: (message) => post({ type: 'error', message }),
  };
}

async function runUnderNode() {
  const { workerData, parentPort } = await import('node:worker_threads');
  const commandArguments = workerData.arguments || [];
  if (workerData.messages) {
    const post = (message, transfer) => parentPort.postMessage(message, transfer);
    await run(workerData.input, commandArguments, messageHost(post));
    return;
  }
  const { writeSync } = await import('node:fs');
  const pause = new Int32Array(new SharedArrayBuffer(Int32Array.BYTES_PER_ELEMENT));
  // A full pipe to a slow reader: wait a little and write the rest, so that no byte is lost or reordered.
  const FULL_PIPE_PAUSE_MILLISECONDS = 1;
  const writeAll = (descriptor) => (bytes) => {
    let done = 0;
    while (done < bytes.length) {
      try {
        done += writeSync(descriptor, bytes, done, bytes.length - done);
      } catch (error) {
        if (error.code !== 'EAGAIN') throw error;
        Atomics.wait(pause, 0, 0, FULL_PIPE_PAUSE_MILLISECONDS);
      }
    }
  };
  await run(workerData.input, commandArguments, {
    out: writeAll(1),
    err: writeAll(2),
    exit: (status) => process.exit(status),
    fail: (message) => {
      writeAll(2)(new TextEncoder().encode(`orlem: ${message}\n`));
      process.exit(LOAD_FAILURE);
    },
  });
}

if (underNode) {
  runUnderNode();
} else {
  self.onmessage = async (event) => {
    if (!event.data || event.data.type !== 'start') return;
    const { input } = event.data;
    // The reduced engine's input: lines that come while the engine loads wait for it.
    let engine = null;
    const early = [];
    self.onmessage = input ? null : (message) => {
      if (!message.data || message.data.type !== 'input') return;
      if (engine) engine.orlemGive(message.data.bytes);
      else early.push(message.data.bytes);
    };
    engine = await run(input, [], messageHost((message, transfer) => self.postMessage(message, transfer)));
    for (const bytes of early.splice(0)) engine?.orlemGive(bytes);
  };
}
