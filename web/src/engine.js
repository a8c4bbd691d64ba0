// The page's link to Orlem: one Web Worker running the WebAssembly engine, fed through the shared input ring,
// spoken to in UCI. Searches run one at a time; a heartbeat ("isready", which the engine answers even while it
// searches) tells a dead or hung worker from a busy one.
//
// In the reduced mode, for browsers without shared memory, the lines go to the worker as messages, which the
// engine reads only between searches: it cannot hear "stop" or "isready" while it searches, so a search there
// runs to its own end (a time per move, a clock, or a fixed time) and the heartbeat pauses meanwhile.

const ENGINE_DIR = new URL('../engine/', import.meta.url);

// How long the engine may take to load and answer "uci"; the WebAssembly is compiled first, which is slow on a
// busy machine.
const START_TIMEOUT_MS = 30000;
// A heartbeat is sent this often, and the engine counts as lost when its answer is this late.
const HEARTBEAT_INTERVAL_MS = 2000;
const HEARTBEAT_TIMEOUT_MS = 6000;
// A hash table of a gigabyte is allocated and cleared before the engine answers again.
const HASH_TIMEOUT_MS = 60000;
export const DEFAULT_HASH_MB = 1;
export const MIN_HASH_MB = 1;
export const MAX_HASH_MB = 1024;

// The engine writes its hash-table messages in Windows-1251; everything else is ASCII.
const decoder = new TextDecoder('windows-1251');

export class EngineLost extends Error {}

// The figures of one "info" line, or null when the line is not one. A line with "nps" closes a depth.
export function parseInfo(line) {
  const words = line.trim().split(/\s+/);
  if (words[0] !== 'info') return null;
  const info = { final: false };
  for (let i = 1; i < words.length; i++) {
    const word = words[i];
    switch (word) {
      case 'depth':
      case 'seldepth':
      case 'nodes':
      case 'nps':
      case 'currmovenumber':
        info[word] = Number(words[++i]);
        if (word === 'nps') info.final = true;
        break;
      case 'currmove':
        info.currmove = words[++i];
        break;
      case 'score': {
        const kind = words[++i];
        const value = Number(words[++i]);
        info.score = kind === 'mate' ? { mate: value } : { cp: value };
        break;
      }
      case 'pv':
        info.pv = words.slice(i + 1);
        i = words.length;
        break;
      case 'string':
        info.string = line.trim().replace(/^info\s+string\s?/, '');
        i = words.length;
        break;
      default:
        break;
    }
  }
  return info;
}

// Events (an EventTarget): 'state' when the link's state changes ({state, message}), 'busy' when a search starts
// or ends, 'line' for every line the engine writes.
// States: 'loading', 'ready', 'failed' (could not load), 'lost' (ended, or stopped answering), 'unsupported'.
export class Engine extends EventTarget {
  // reduced: whether to start the engine of the reduced mode; refusal: why no engine can start here, if so.
  constructor({ reduced = false, refusal = null } = {}) {
    super();
    this.reduced = reduced;
    this.refusal = refusal;
    this.state = 'loading';
    this.message = '';
    this.name = '';
    this.hash = DEFAULT_HASH_MB;
    this.session = null;
  }

  // Starts a worker (a new one each time; the old one, if any, is ended). Resolves when the engine is ready.
  async start() {
    this.#end();
    if (this.refusal !== null) {
      this.#setState('unsupported', this.refusal);
      return false;
    }
    this.#setState('loading', 'Loading the engine…');
    const session = { worker: null, input: null, waiters: [], search: null, lock: Promise.resolve(),
      heartbeat: null, ping: null, uci: null, hashAnswer: null };
    this.session = session;
    if (!this.reduced) {
      try {
        await import(new URL('orlem-channel.js', ENGINE_DIR).href);
      } catch (error) {
        this.#fail(session, 'failed', `The engine's files could not be loaded (${error.message}).`);
        return false;
      }
      if (this.session !== session) return false;
    }
    const worker = new Worker(new URL('orlem-worker.js', ENGINE_DIR).href);
    session.input = this.reduced ? messageInput(worker) : globalThis.OrlemChannel.createInput();
    session.worker = worker;
    worker.onmessage = (event) => this.#onMessage(session, event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      this.#fail(session, 'failed', `The engine's worker could not be started${event.message ? ` (${event.message})` : ''}.`);
    };
    worker.postMessage({ type: 'start', input: this.reduced ? null : session.input.buffer });

    const answered = new Promise((resolve, reject) => { session.uci = { resolve, reject }; });
    this.send('uci');
    let timedOut;
    try {
      timedOut = await Promise.race([answered.then(() => false), delay(START_TIMEOUT_MS).then(() => true)]);
    } catch {
      return false;
    }
    if (this.session !== session) return false;
    if (timedOut) {
      this.#fail(session, 'failed', `The engine did not answer within ${START_TIMEOUT_MS / 1000} s of being started.`);
      return false;
    }
    session.heartbeat = setInterval(() => this.#beat(session), HEARTBEAT_INTERVAL_MS);
    try {
      if (this.hash !== DEFAULT_HASH_MB) await this.setHash(this.hash);
      await this.isReady();
    } catch {
      return false;
    }
    this.#setState('ready', '');
    return true;
  }

  // Sends one command line.
  send(line) {
    if (this.session && this.session.input) this.session.input.write(line + '\n');
  }

  get searching() {
    return Boolean(this.session && this.session.search);
  }

  // Resolves on the engine's "readyok" to an "isready" sent now.
  isReady(timeout = HEARTBEAT_TIMEOUT_MS) {
    const session = this.#live();
    return new Promise((resolve, reject) => {
      const waiter = { resolve, reject };
      waiter.timer = setTimeout(() => {
        this.#fail(session, 'lost', `The engine stopped responding: no answer to "isready" within ${timeout / 1000} s.`);
      }, timeout);
      session.waiters.push(waiter);
      this.send('isready');
    });
  }

  // Searches a position and resolves to the best move in UCI ("(none)" if there is none). Searches queue: one
  // starts when the one before has answered. onInfo gets each parsed "info" line.
  search({ fen, moves = [], go, onInfo = () => {} }) {
    return this.#exclusive((session) => new Promise((resolve, reject) => {
      session.search = { resolve, reject, onInfo, stopping: false };
      this.dispatchEvent(new Event('busy'));
      this.send(`position fen ${fen}${moves.length > 0 ? ` moves ${moves.join(' ')}` : ''}`);
      this.send(`go ${go}`);
    }));
  }

  // Asks the running search, if any, to stop, and resolves when the engine is free.
  async stop() {
    const session = this.session;
    if (!session) return;
    if (session.search && !session.search.stopping && !this.reduced) {
      session.search.stopping = true;
      this.send('stop');
    }
    await session.lock.catch(() => {});
  }

  // Tells the engine a new game begins.
  newGame() {
    return this.#exclusive(() => {
      this.send('ucinewgame');
      return this.isReady();
    });
  }

  // Sets the hash table size in megabytes. Resolves to the engine's "info string" answer, or '' if it gave none
  // (the size was taken). A refused size leaves the engine with its previous table.
  setHash(megabytes) {
    return this.#exclusive(async (session) => {
      session.hashAnswer = [];
      this.send(`setoption name Hash value ${megabytes}`);
      await this.isReady(HASH_TIMEOUT_MS);
      const answer = session.hashAnswer.join(' ');
      session.hashAnswer = null;
      if (answer === '') this.hash = megabytes;
      return answer;
    });
  }

  // Ends the worker the way a crash would, without telling the link: only the heartbeat can notice.
  killWorkerForTest() {
    if (this.session && this.session.worker) this.session.worker.terminate();
  }

  // Runs one operation with the engine to itself; it gets the session it started in.
  #exclusive(operation) {
    const session = this.#live();
    const run = session.lock.then(() => {
      if (this.session !== session || !this.#usable()) throw new EngineLost(this.message);
      return operation(session);
    });
    session.lock = run.catch(() => {});
    return run;
  }

  #usable() {
    return this.state === 'ready' || this.state === 'loading';
  }

  #live() {
    if (!this.session || !this.#usable()) throw new EngineLost(this.message || 'The engine is not running.');
    return this.session;
  }

  #beat(session) {
    // While a new table is being set up the engine answers late by nature; setHash waits for it with its own limit.
    if (session.ping || session.hashAnswer || this.session !== session) return;
    // In the reduced mode the engine reads nothing while it searches, so its answer would wait for the search.
    if (this.reduced && session.search) return;
    session.ping = this.isReady().finally(() => { session.ping = null; }).catch(() => {});
  }

  #onMessage(session, data) {
    if (this.session !== session || !data) return;
    if (data.type === 'output') {
      const text = decoder.decode(data.bytes).replace(/\r?\n$/, '');
      if (data.stream === 'stderr') {
        console.warn(`Orlem (standard error): ${text}`);
        return;
      }
      this.#onLine(session, text);
    } else if (data.type === 'exit') {
      this.#fail(session, 'lost', `The engine ended (exit status ${data.status}).`);
    } else if (data.type === 'error') {
      const loading = this.state === 'loading';
      this.#fail(session, loading ? 'failed' : 'lost', `${loading ? 'Orlem could not start' : 'Orlem failed'}: ${data.message}`);
    }
  }

  #onLine(session, line) {
    this.dispatchEvent(new CustomEvent('line', { detail: line }));
    const words = line.trim().split(/\s+/);
    switch (words[0]) {
      case 'id':
        if (words[1] === 'name') this.name = line.trim().slice('id name'.length).trim();
        break;
      case 'uciok':
        if (session.uci) session.uci.resolve();
        session.uci = null;
        break;
      case 'readyok': {
        const waiter = session.waiters.shift();
        if (waiter) {
          clearTimeout(waiter.timer);
          waiter.resolve();
        }
        break;
      }
      case 'bestmove': {
        const search = session.search;
        session.search = null;
        if (search) search.resolve(words[1]);
        this.dispatchEvent(new Event('busy'));
        break;
      }
      case 'info': {
        const info = parseInfo(line);
        if (info.string !== undefined && session.hashAnswer) session.hashAnswer.push(info.string);
        else if (session.search) session.search.onInfo(info);
        break;
      }
      case 'WARNING':
        console.warn(`Orlem: ${line}`);
        break;
      default:
        break;
    }
  }

  // The engine is gone: everything waiting on it is told, and the worker is ended.
  #fail(session, state, message) {
    if (this.session !== session || !this.#usable()) return;
    this.#stopSession(session, message);
    this.#setState(state, message);
  }

  #end() {
    if (this.session) this.#stopSession(this.session, 'The engine was restarted.');
    this.session = null;
  }

  #stopSession(session, message) {
    clearInterval(session.heartbeat);
    if (session.worker) session.worker.terminate();
    const lost = new EngineLost(message);
    if (session.uci) session.uci.reject(lost);
    session.uci = null;
    for (const waiter of session.waiters.splice(0)) {
      clearTimeout(waiter.timer);
      waiter.reject(lost);
    }
    if (session.search) {
      session.search.reject(lost);
      session.search = null;
      this.dispatchEvent(new Event('busy'));
    }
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

function delay(milliseconds) {
  return new Promise((resolve) => setTimeout(resolve, milliseconds));
}
