// The library under Node (18 and later): the engine runs in a worker thread of this process, fed through the
// shared input ring as in a browser that gives shared memory.
import { Worker } from 'node:worker_threads';
import { createInput } from './engine/orlem-channel.js';
import { Engine } from './lib/engine.js';

export { EngineLost } from './lib/engine.js';
export { LEVELS } from './lib/levels.js';

// Node 18 has no global CustomEvent, which the protocol class sends the engine's lines outside the protocol with
// (its warnings); later versions have it, and it is left as it is.
globalThis.CustomEvent ??= class CustomEvent extends Event {
  constructor(type, options = {}) {
    super(type, options);
    this.detail = options.detail ?? null;
  }
};

// Whether the engine can be fed through shared memory: always, under Node.
export function sharedMemory() {
  return typeof SharedArrayBuffer === 'function';
}

// Starts an engine; resolves once it has answered "uciok" and "readyok" (and taken the hash size, if given).
// options: {hash} in megabytes, {seed} for the levels' random choices.
export function startEngine({ hash, seed } = {}) {
  const input = createInput();
  // The engine's own worker, posting its lines here: descriptor 1 belongs to the program that uses the library.
  const thread = new Worker(new URL('./engine/orlem-worker.js', import.meta.url),
    { workerData: { input: input.buffer, messages: true } });
  const worker = {
    terminate: () => thread.terminate(),
    onMessage(callback) {
      thread.on('message', callback);
      thread.on('error', (error) => callback({ type: 'error', message: error.message }));
      thread.on('exit', (status) => callback({ type: 'exit', status }));
    },
  };
  return new Engine({ worker, input, reduced: false, seed }).start(hash);
}
