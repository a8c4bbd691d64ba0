// The engine's thread under Node, for the library: it runs the engine once, reading its input from the ring the
// host made, as the build's own worker does, but hands each output line to the host as a message (the page's
// worker messages: output, exit, error) instead of writing to descriptor 1, which belongs to the program that
// uses the library.
import { parentPort, workerData } from 'node:worker_threads';
import { createReader } from '../engine/orlem-channel.js';

const LINE_FEED = 10;

// Collects the bytes the C library writes and posts each complete line.
function lineWriter(stream) {
  let pending = [];
  return {
    put(byte) {
      pending.push(byte);
      if (byte === LINE_FEED) this.flush();
    },
    flush() {
      if (pending.length === 0) return;
      const bytes = Uint8Array.from(pending);
      pending = [];
      parentPort.postMessage({ type: 'output', bytes, stream }, [bytes.buffer]);
    },
  };
}

const out = lineWriter('stdout');
const err = lineWriter('stderr');
let ended = false;
function end(message) {
  if (ended) return;
  ended = true;
  out.flush();
  err.flush();
  parentPort.postMessage(message);
}

try {
  const { default: OrlemEngine } = await import('../engine/orlem-engine.js');
  await OrlemEngine({
    arguments: [],
    orlemInput: createReader(workerData.input),
    stdin: () => null,
    stdout: (byte) => out.put(byte),
    stderr: (byte) => err.put(byte),
    onExit: (status) => end({ type: 'exit', status }),
    quit: (status, toThrow) => {
      end({ type: 'exit', status });
      throw toThrow;
    },
    onAbort: (what) => end({ type: 'error', message: String(what) }),
  });
} catch (error) {
  end({ type: 'error', message: String(error?.message ?? error) });
}
