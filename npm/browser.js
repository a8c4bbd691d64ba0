// The library in a browser, through a bundler: the engine runs in a module Web Worker. Where the page has shared
// memory (it is cross-origin isolated) the engine is fed through the input ring and hears "stop" while it
// searches; elsewhere the reduced engine gets its input as messages, between searches only.
import { createInput } from './engine/orlem-channel.js';
import { Engine } from './lib/engine.js';

export { EngineLost } from './lib/engine.js';
export { LEVELS } from './lib/levels.js';

// Where the engine's files are served by default: the folder engine/ beside the script that holds this code,
// which is the bundle once a bundler has made one (the package's engine/ folder is copied there).
const DEFAULT_ENGINE_URL = new URL('./engine/', import.meta.url);

// Whether this page can give the engine shared memory.
export function sharedMemory() {
  return typeof SharedArrayBuffer === 'function' && globalThis.crossOriginIsolated !== false;
}

// The reduced mode's input: each line goes to the worker as a message.
function messageInput(worker) {
  const encoder = new TextEncoder();
  return {
    write(text) {
      const bytes = encoder.encode(text);
      worker.postMessage({ type: 'input', bytes }, [bytes.buffer]);
    },
  };
}

// Starts an engine; resolves once it has answered "uciok" and "readyok" (and taken the hash size, if given).
// options: {hash} in megabytes, {seed} for the levels' random choices, {engineUrl} where the package's engine/
// folder is served, {reduced: true} for the reduced engine even where shared memory is there.
export function startEngine({ hash, seed, engineUrl = DEFAULT_ENGINE_URL, reduced = !sharedMemory() } = {}) {
  const base = new URL(engineUrl, globalThis.location?.href);
  if (!base.pathname.endsWith('/')) base.pathname += '/';
  const worker = new Worker(new URL('orlem-worker.js', base), { type: 'module' });
  const input = reduced ? messageInput(worker) : createInput();
  const host = {
    terminate: () => worker.terminate(),
    onMessage(callback) {
      worker.onmessage = (event) => callback(event.data);
      worker.onerror = (event) => {
        event.preventDefault();
        const detail = event.message ? ` (${event.message})` : '';
        callback({ type: 'error', message: `its worker could not be started from ${base}${detail}` });
      };
    },
  };
  const engine = new Engine({ worker: host, input, reduced, seed });
  worker.postMessage({ type: 'start', input: reduced ? null : input.buffer });
  return engine.start(hash);
}
