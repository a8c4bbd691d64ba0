// The library's engine object, the same in Node and in a browser: what the caller asks for, checked, queued and
// said to the engine in UCI through the page's protocol class (uci.js). Where the engine runs is the host's
// business (node.js, browser.js): it hands over a worker that speaks the page's worker messages and the way to
// write the engine's input.
import { Chess, DEFAULT_POSITION, validateFen } from 'chess.js';
import { Uci, EngineLost, decodeLine } from './uci.js';
import { chooseMove, levelOf, searchWith } from './levels.js';
import { freshSeed, seededRandom } from './random.js';

export { EngineLost };

// How long the engine may take to load and answer "uciok" and "readyok"; the WebAssembly is compiled first,
// which is slow on a busy machine.
const START_TIMEOUT_MS = 60000;
// How long the search that runs has to end after "stop", and then the engine after "quit", before its worker is
// ended: the reduced engine reads nothing until its search has ended.
const QUIT_GRACE_MS = 1000;
// The limits a "go" may carry, as the engine's "go" command names them.
const LIMITS = ['wtime', 'btime', 'winc', 'binc', 'movestogo', 'depth', 'nodes', 'movetime'];
// The limits that end a search by themselves; clocks count when the side to move has one.
const ENDING_LIMITS = ['depth', 'nodes', 'movetime'];

// Resolves when the promise has settled, or when the time has passed if that comes first.
function within(promise, milliseconds) {
  let timer;
  const late = new Promise((resolve) => { timer = setTimeout(resolve, milliseconds); });
  return Promise.race([promise.then(() => {}, () => {}), late]).finally(() => clearTimeout(timer));
}

// A move in UCI ("e7e8q") as chess.js takes it.
function fromUci(move) {
  return { from: move.slice(0, 2), to: move.slice(2, 4), promotion: move.length > 4 ? move[4] : undefined };
}

// The request of go() checked against the rules, without the engine: {fen, moves, limits, level}. Throws an
// error that names the fault.
export function checkRequest(request) {
  if (request === null || typeof request !== 'object') {
    throw new TypeError('go() takes an object: go({ fen, moves, depth })');
  }
  const { fen: given = 'startpos', moves = [], level } = request;
  const fen = given === 'startpos' ? DEFAULT_POSITION : given;
  if (typeof fen !== 'string') throw new TypeError(`the fen must be a string or 'startpos', not ${typeof fen}`);
  const verdict = validateFen(fen);
  if (!verdict.ok) throw new Error(`illegal FEN "${fen}": ${verdict.error}`);
  if (!Array.isArray(moves)) throw new TypeError('moves must be an array of moves in UCI, such as ["e2e4", "e7e5"]');
  const game = new Chess(fen);
  moves.forEach((move, index) => {
    let legal = typeof move === 'string' && /^[a-h][1-8][a-h][1-8][qrbn]?$/.test(move);
    try {
      legal &&= game.move(fromUci(move)) !== null;
    } catch {
      legal = false;
    }
    if (!legal) throw new Error(`illegal move "${move}" (moves[${index}]) in the position ${game.fen()}`);
  });
  const limits = {};
  for (const name of LIMITS) {
    const value = request[name];
    if (value === undefined) continue;
    if (!Number.isFinite(value) || value < 0) {
      throw new RangeError(`${name} must be a number of 0 or more, not ${value}`);
    }
    limits[name] = value;
  }
  if (level !== undefined) levelOf(level);
  const clock = game.turn() === 'w' ? 'wtime' : 'btime';
  if (level === undefined && !ENDING_LIMITS.some((name) => name in limits) && !(clock in limits)) {
    throw new Error(`go() needs a limit: movetime, depth, nodes, ${clock} for the side to move, or a level`);
  }
  return { fen, moves: [...moves], limits, level };
}

// The words of a "go" command for the limits, in the engine's order.
function goWords(limits) {
  return LIMITS.filter((name) => limits[name] !== undefined)
    .flatMap((name) => [name, String(Math.round(limits[name]))]).join(' ');
}

export class Engine {
  #uci = new Uci();
  #input;
  #worker;
  #lineListeners = new Set();
  #lastBestmove = '';
  // The jobs (searches, and a level's several searches) run one after another: the last one's end.
  #jobs = Promise.resolve();
  #running = null;
  // Counts the stops asked for, so that a job queued before one stops as soon as it begins.
  #stops = 0;
  #gone = null;
  #ended;
  #endedNow;
  #random;

  // worker: {terminate(), onMessage(callback)}, whose messages are the page worker's; input: {write(text)};
  // reduced: the engine that reads no input while it searches.
  constructor({ worker, input, reduced, seed = freshSeed() }) {
    this.#worker = worker;
    this.#input = input;
    this.reduced = reduced;
    this.#random = seededRandom(seed);
    this.#ended = new Promise((resolve) => { this.#endedNow = resolve; });
    worker.onMessage((message) => this.#message(message));
  }

  // Resolves once the engine has said who it is and is ready.
  async start(hash) {
    let timer;
    const late = new Promise((resolve, reject) => {
      const message = `the engine did not start within ${START_TIMEOUT_MS / 1000} s`;
      timer = setTimeout(() => reject(new Error(message)), START_TIMEOUT_MS);
    });
    try {
      const identified = this.#uci.connected((line) => this.#input.write(`${line}\n`));
      await Promise.race([identified.then(() => this.#uci.isReady()), late]);
    } catch (error) {
      this.#close(error.message);
      throw error;
    } finally {
      clearTimeout(timer);
    }
    this.name = this.#uci.name;
    this.author = this.#uci.author;
    if (hash !== undefined) {
      try {
        await this.setHash(hash);
      } catch (error) {
        this.quit();
        throw error;
      }
    }
    return this;
  }

  // The protocol class, for the command's level adapter.
  get uci() {
    return this.#uci;
  }

  // Resolves when the engine has ended: after quit(), or when it was lost.
  get ended() {
    return this.#ended;
  }

  // The options the engine lists, by name: {name, type, default, min, max, vars}.
  get options() {
    return this.#uci.options;
  }

  go(request) {
    let checked;
    try {
      this.#alive();
      checked = checkRequest(request);
    } catch (error) {
      return Promise.reject(error);
    }
    if (request.interrupt) this.stop();
    const stopsBefore = this.#stops;
    const job = this.#jobs.then(() => {
      this.#alive();
      return this.#run(checked, request.onInfo, this.#stops !== stopsBefore);
    });
    this.#jobs = job.then(() => {}, () => {});
    return job;
  }

  // Stops the running search and those waiting their turn: each resolves with the best move found so far.
  // Resolves when the engine is free.
  async stop() {
    this.#alive();
    this.#stops++;
    this.#running?.abort();
    await this.#jobs;
  }

  // Sets the hash table's size in megabytes, within the engine's own bounds.
  async setHash(megabytes) {
    this.#alive();
    const { min, max } = this.#uci.options.get('Hash');
    if (!Number.isInteger(megabytes) || megabytes < min || megabytes > max) {
      throw new RangeError(`the hash must be a whole number of megabytes from ${min} to ${max}, not ${megabytes}`);
    }
    const job = this.#jobs.then(() => this.#uci.setOption('Hash', megabytes));
    this.#jobs = job.then(() => {}, () => {});
    const answer = (await job).join(' ');
    if (answer !== '') throw new Error(`the engine kept its table: ${answer}`);
  }

  // Tells the engine a new game begins: it forgets what it learnt of the last one.
  async newGame() {
    this.#alive();
    const job = this.#jobs.then(() => this.#uci.newGame());
    this.#jobs = job.then(() => {}, () => {});
    await job;
  }

  // One raw UCI line to the engine.
  send(line) {
    this.#alive();
    this.#input.write(`${String(line).replace(/[\r\n]+$/, '')}\n`);
  }

  // Calls back with every line the engine writes; returns the function that stops it.
  onLine(callback) {
    this.#alive();
    this.#lineListeners.add(callback);
    return () => this.#lineListeners.delete(callback);
  }

  // Ends the engine; what waits on it is rejected. Resolves when it has ended.
  quit() {
    if (!this.#gone) {
      this.#gone = new Error('the engine has quit: start another with startEngine()');
      this.#running?.abort();
      // A "quit" read during a search would end the engine before it gives the move: the search ends first.
      within(this.#uci.stop(), QUIT_GRACE_MS).then(() => {
        this.#input.write('quit\n');
        return within(this.#ended, QUIT_GRACE_MS);
      }).then(() => this.#close('the engine has quit'));
    }
    return this.#ended;
  }

  async #run({ fen, moves, limits, level }, onInfo = () => {}, stopped) {
    const controller = new AbortController();
    this.#running = controller;
    if (stopped) controller.abort();
    let last = null;
    const search = ({ fen: at, moves: played, go, onInfo: inner }) => {
      const found = this.#uci.search({
        fen: at,
        moves: played,
        go,
        onInfo: (info) => {
          inner?.(info);
          if (info.score) last = info;
          if (level === undefined || !levelOf(level).scan) onInfo(info);
        },
      });
      if (controller.signal.aborted) this.#uci.stop();
      else controller.signal.addEventListener('abort', () => this.#uci.stop(), { once: true });
      return found;
    };
    try {
      if (level === undefined) {
        const bestmove = await search({ fen, moves, go: goWords(limits) });
        const ponder = this.#lastBestmove.split(/\s+/)[3];
        return { bestmove, ponder, info: last };
      }
      const choice = await chooseMove({
        search: searchWith({ search }), fen, moves, level, limits, random: this.#random, signal: controller.signal,
      });
      const info = levelOf(level).scan ? { score: choice.score } : last;
      return { bestmove: choice.bestmove, ponder: undefined, info };
    } finally {
      if (this.#running === controller) this.#running = null;
    }
  }

  #alive() {
    if (this.#gone) throw this.#gone;
  }

  #message(data) {
    if (!data) return;
    if (data.type === 'output') {
      const line = decodeLine(data.bytes);
      if (data.stream === 'stderr') {
        console.warn(`Orlem (standard error): ${line}`);
        return;
      }
      if (line.startsWith('bestmove')) this.#lastBestmove = line.trim();
      for (const listener of this.#lineListeners) listener(line);
      this.#uci.received(line);
    } else if (data.type === 'exit') {
      this.#close(this.#gone ? this.#gone.message : `the engine ended (exit status ${data.status})`);
    } else if (data.type === 'error') {
      this.#close(`the engine failed: ${data.message}`);
    }
  }

  // The engine is gone: its worker is ended, and whatever waits on it fails with the reason.
  #close(reason) {
    this.#gone ??= new EngineLost(reason);
    this.#uci.closed(reason);
    this.#worker.terminate();
    this.#endedNow();
  }
}
