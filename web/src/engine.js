// The worker's life: Orlem runs in a module Web Worker, fed through the shared input ring; this starts it, checks
// that it still answers, notices its loss and starts it again. What is said to it is uci.js's business.
//
// In the reduced mode, for browsers without shared memory, the lines go to the worker as messages, which the
// engine reads only between searches: it cannot hear "stop" or "isready" while it searches, so a search there
// runs to its own end (a time per move, a clock, or a fixed time) and the heartbeat pauses meanwhile.
import { Uci, EngineLost, decodeLine } from './uci.js';

export { EngineLost };

const ENGINE_DIR = new URL('../engine/', import.meta.url);

// How long the engine may take to load and say who it is; the WebAssembly is compiled first, which is slow on a
// busy machine.
const START_TIMEOUT_MS = 30000;
// A person is told sooner: an engine not started after this is reported, with Restart offered, while the start
// goes on; one that comes up later is taken as it is.
const START_NOTICE_MS = 10000;
// A heartbeat (a question the engine answers even while it searches) is sent this often, and the engine counts as
// lost when its answer is this late.
const HEARTBEAT_INTERVAL_MS = 2000;
const HEARTBEAT_TIMEOUT_MS = 6000;
// While an option is set the answer may be late by nature: a table of a gigabyte is allocated and cleared first.
const SETTING_TIMEOUT_MS = 60000;
export const DEFAULT_HASH_MB = 1;
export const MIN_HASH_MB = 1;
export const MAX_HASH_MB = 1024;

// One run of the worker, from its start to its end. It closes itself when the engine ends, fails to load or stops
// answering, or when a new run replaces it; once closed it ignores its worker and fails whatever still waits.
class Session {
  #worker = null;
  #input = null;
  #heartbeat = null;
  #ping = null;

  // onClose(state, message) is told once, when the session closes for a reason of its own; reduced: whether the
  // worker runs the engine of the reduced mode.
  constructor(onClose, reduced) {
    this.uci = new Uci();
    this.closed = false;
    this.onClose = onClose;
    this.reduced = reduced;
  }

  // Starts the worker and the protocol; resolves to true once the engine has said who it is and is ready.
  async open() {
    let createInput = null;
    if (!this.reduced) {
      try {
        ({ createInput } = await import(new URL('orlem-channel.js', ENGINE_DIR).href));
      } catch (error) {
        this.close('failed', `The engine's files could not be loaded (${error.message}).`);
        return false;
      }
      if (this.closed) return false;
    }
    this.#worker = new Worker(new URL('orlem-worker.js', ENGINE_DIR).href, { type: 'module' });
    this.#input = createInput ? createInput() : messageInput(this.#worker);
    this.#worker.onmessage = (event) => this.#onMessage(event.data);
    this.#worker.onerror = (event) => {
      event.preventDefault();
      this.close('failed', `The engine's worker could not be started${event.message ? ` (${event.message})` : ''}.`);
    };
    this.#worker.postMessage({ type: 'start', input: this.reduced ? null : this.#input.buffer });

    // Only the start has this limit; afterwards the heartbeat watches the engine.
    const timer = setTimeout(() => {
      this.close('failed', `The engine did not answer within ${START_TIMEOUT_MS / 1000} s of being started.`);
    }, START_TIMEOUT_MS);
    try {
      await this.uci.connected((line) => this.#input.write(`${line}\n`)).finally(() => clearTimeout(timer));
      if (this.closed) return false;
      this.#heartbeat = setInterval(() => this.#beat(), HEARTBEAT_INTERVAL_MS);
      await this.uci.isReady();
    } catch (error) {
      if (error instanceof EngineLost) return false;
      throw error;
    }
    return !this.closed;
  }

  // Ends the worker; what waits on the engine is told with the message. reason: the state the engine link takes,
  // or null when the link itself closed the session.
  close(reason, message) {
    if (this.closed) return;
    this.closed = true;
    clearInterval(this.#heartbeat);
    this.#worker?.terminate();
    this.uci.closed(message);
    if (reason) this.onClose(reason, message);
  }

  #beat() {
    const limit = this.uci.settingOption ? SETTING_TIMEOUT_MS : HEARTBEAT_TIMEOUT_MS;
    if (this.#ping && performance.now() - this.#ping.sent > limit) {
      this.close('lost', `The engine stopped responding: it has not answered for ${limit / 1000} s.`);
      return;
    }
    // In the reduced mode the engine reads nothing while it searches, so its answer would wait for the search.
    if (this.#ping || (this.reduced && this.uci.searching)) return;
    const ping = { sent: performance.now() };
    this.#ping = ping;
    this.uci.isReady().then(() => {
      if (this.#ping === ping) this.#ping = null;
    }, () => {});
  }

  #onMessage(data) {
    if (this.closed || !data) return;
    if (data.type === 'output') {
      const line = decodeLine(data.bytes);
      if (data.stream === 'stderr') console.warn(`Orlem (standard error): ${line}`);
      else this.uci.received(line);
    } else if (data.type === 'exit') {
      this.close('lost', `The engine ended (exit status ${data.status}).`);
    } else if (data.type === 'error') {
      const loading = this.uci.name === '';
      this.close(loading ? 'failed' : 'lost', `${loading ? 'Orlem could not start' : 'Orlem failed'}: ${data.message}`);
    }
  }
}

// The page's engine: at most one session at a time. Events (an EventTarget): 'state' when the link's state
// changes, 'busy' when a search starts or ends.
// States: 'loading', 'ready', 'failed' (could not load), 'lost' (ended, or stopped answering), 'unsupported'.
export class Engine extends EventTarget {
  #session = null;
  #startWatch = null;

  // reduced: whether to start the engine of the reduced mode; refusal: why no engine can start here, if so.
  constructor({ reduced = false, refusal = null } = {}) {
    super();
    this.reduced = reduced;
    this.refusal = refusal;
    this.state = 'loading';
    this.message = '';
    this.name = '';
    this.hash = DEFAULT_HASH_MB;
    // Watched from the first moment: a page that never gets to start its engine (one left behind by a reload that
    // did not happen) says so as well.
    this.#watchStart();
  }

  // Starts a worker (a new one each time; the old one, if any, is ended). Resolves to true when the engine is ready.
  async start() {
    this.#session?.close(null, 'The engine was restarted.');
    this.#session = null;
    if (this.refusal !== null) {
      this.#setState('unsupported', this.refusal);
      return false;
    }
    this.#setState('loading', 'Loading the engine…');
    this.#watchStart();
    const session = new Session((state, message) => this.#setState(state, message), this.reduced);
    this.#session = session;
    session.uci.addEventListener('busy', () => this.dispatchEvent(new Event('busy')));
    session.uci.addEventListener('message', (event) => console.warn(`Orlem: ${event.detail}`));
    const opened = await session.open();
    clearTimeout(this.#startWatch);
    if (!opened) return false;
    // Started after all, late: back to loading for the rest of the start.
    if (this.state === 'failed') this.#setState('loading', 'Loading the engine…');
    this.name = session.uci.name;
    if (this.hash !== DEFAULT_HASH_MB) {
      try {
        await this.setHash(this.hash);
      } catch (error) {
        if (error instanceof EngineLost) return false;
        throw error;
      }
    }
    if (session.closed) return false;
    this.#setState('ready', '');
    return true;
  }

  get searching() {
    return Boolean(this.#session?.uci.searching);
  }

  // The protocol's commands, on the running engine; they fail with EngineLost when there is none.
  search(request) {
    return this.#uci().search(request);
  }

  async stop() {
    await this.#session?.uci.stop();
  }

  newGame() {
    return this.#uci().newGame();
  }

  // Sets the hash table size in megabytes. Resolves to what the engine said if it refused the size ('' if it took
  // it); a refused size leaves the engine with its previous table.
  async setHash(megabytes) {
    const answer = (await this.#uci().setOption('Hash', megabytes)).join(' ');
    if (answer === '') this.hash = megabytes;
    return answer;
  }

  #uci() {
    const usable = this.state === 'ready' || this.state === 'loading';
    if (!this.#session || this.#session.closed || !usable) {
      throw new EngineLost(this.message || 'The engine is not running.');
    }
    return this.#session.uci;
  }

  #watchStart() {
    clearTimeout(this.#startWatch);
    this.#startWatch = setTimeout(() => {
      if (this.state !== 'loading') return;
      this.#setState('failed', `The engine has not started within ${START_NOTICE_MS / 1000} s.`);
    }, START_NOTICE_MS);
  }

  #setState(state, message) {
    this.state = state;
    this.message = message;
    this.dispatchEvent(new CustomEvent('state', { detail: { state, message } }));
  }
}

// The reduced mode's input: each line goes to the worker as a message.
function messageInput(worker) {
  const encoder = new TextEncoder();
  return {
    write(line) {
      const bytes = encoder.encode(line);
      worker.postMessage({ type: 'input', bytes }, [bytes.buffer]);
    },
  };
}

