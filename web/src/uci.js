// The UCI protocol from the page's side, and nothing else: what to send, and what each line the engine writes
// means. No worker and no page here: connected(send) gives it the way to write a line, received(line) each line
// read, closed(reason) the end of the engine. Whatever waits on an answer is a promise; commands that need the
// engine to themselves (a search, a new game, an option) run one after another.

export class EngineLost extends Error {}

// The engine writes its hash table's messages in Windows-1251; everything else is ASCII, which that code keeps.
const decoder = new TextDecoder('windows-1251');

// One line of the engine's output as text, without its line end.
export function decodeLine(bytes) {
  return decoder.decode(bytes).replace(/\r?\n$/, '');
}

// The figures of one "info" line, or null when the line is not one. A line with "nps" closes a depth; "nodes" is
// the count of that depth alone, not of the search so far.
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

// "option name NAME type TYPE [default D] [min N] [max N] [var V]..." as {name, type, default, min, max, vars},
// or null. A name or a value may hold blanks: each runs to the next keyword.
export function parseOption(line) {
  const words = line.trim().split(/\s+/);
  if (words[0] !== 'option' || words[1] !== 'name') return null;
  const keywords = new Set(['name', 'type', 'default', 'min', 'max', 'var']);
  const option = { vars: [] };
  let key = null;
  let value = [];
  const flush = () => {
    if (key === null) return;
    const text = value.join(' ');
    if (key === 'var') option.vars.push(text);
    else if (key === 'min' || key === 'max') option[key] = Number(text);
    else option[key] = text;
  };
  for (const word of words.slice(1)) {
    if (keywords.has(word)) {
      flush();
      key = word;
      value = [];
    } else {
      value.push(word);
    }
  }
  flush();
  if (option.type === 'spin' && option.default !== undefined) option.default = Number(option.default);
  return option;
}

// The engine's side of the conversation. Events (an EventTarget): 'busy' when a search starts or ends, 'message'
// for a line that is no part of the protocol (a warning, a message of the hash table), with the line as detail.
export class Uci extends EventTarget {
  #send = null;
  #identified = null;
  #readyWaiters = [];
  #search = null;
  #answers = null;
  #queue = Promise.resolve();
  #lost = null;
  // Counts the stops asked for, so that a search queued before one knows it.
  #stops = 0;

  constructor() {
    super();
    this.name = '';
    this.author = '';
    this.options = new Map();
  }

  // The engine can be written to: the protocol begins. Resolves when the engine has said who it is ("uciok").
  connected(send) {
    this.#send = send;
    const identified = new Promise((resolve, reject) => {
      this.#identified = { resolve, reject };
    });
    send('uci');
    return identified;
  }

  // The engine is gone: everything that waits on it fails with the reason, and nothing more is sent.
  closed(reason) {
    if (this.#lost) return;
    this.#lost = new EngineLost(reason);
    this.#send = null;
    this.#identified?.reject(this.#lost);
    this.#identified = null;
    for (const waiter of this.#readyWaiters.splice(0)) waiter.reject(this.#lost);
    if (this.#search) {
      this.#search.reject(this.#lost);
      this.#search = null;
      this.dispatchEvent(new Event('busy'));
    }
  }

  get searching() {
    return this.#search !== null;
  }

  // One line the engine wrote, without its line end.
  received(line) {
    const words = line.trim().split(/\s+/);
    switch (words[0]) {
      case '':
        break;
      case 'id':
        if (words[1] === 'name') this.name = line.trim().slice('id name'.length).trim();
        else if (words[1] === 'author') this.author = line.trim().slice('id author'.length).trim();
        break;
      case 'option': {
        const option = parseOption(line);
        if (option) this.options.set(option.name, option);
        break;
      }
      case 'uciok':
        this.#identified?.resolve();
        this.#identified = null;
        break;
      case 'readyok':
        this.#readyWaiters.shift()?.resolve();
        break;
      case 'bestmove': {
        const search = this.#search;
        this.#search = null;
        search?.resolve(words[1]);
        this.dispatchEvent(new Event('busy'));
        break;
      }
      case 'info': {
        const info = parseInfo(line);
        if (info.string !== undefined && this.#answers) this.#answers.push(info.string);
        else if (info.string !== undefined) this.#message(line);
        else this.#search?.onInfo(info);
        break;
      }
      default:
        this.#message(line);
        break;
    }
  }

  // Resolves on the engine's "readyok" to an "isready" sent now; the engine answers it even while it searches.
  isReady() {
    return new Promise((resolve, reject) => {
      if (this.#lost) {
        reject(this.#lost);
        return;
      }
      this.#readyWaiters.push({ resolve, reject });
      this.#write('isready');
    });
  }

  // Searches a position and resolves to the best move in UCI ("(none)" if there is none). onInfo gets each
  // parsed "info" line of the search.
  // A stop asked for while the search waited its turn stops it as soon as it has begun.
  search({ fen, moves = [], go, onInfo = () => {} }) {
    const stopsBefore = this.#stops;
    return this.#exclusive(() => new Promise((resolve, reject) => {
      const stopped = this.#stops !== stopsBefore;
      this.#search = { resolve, reject, onInfo, stopping: stopped };
      this.dispatchEvent(new Event('busy'));
      this.#write(`position fen ${fen}${moves.length > 0 ? ` moves ${moves.join(' ')}` : ''}`);
      this.#write(`go ${go}`);
      if (stopped) this.#write('stop');
    }));
  }

  // Asks the running search, if any, and those waiting their turn, to stop; resolves when the engine is free for
  // the next command.
  async stop() {
    this.#stops++;
    if (this.#search && !this.#search.stopping) {
      this.#search.stopping = true;
      this.#write('stop');
    }
    await this.#queue;
  }

  // Tells the engine a new game begins.
  newGame() {
    return this.#exclusive(() => {
      this.#write('ucinewgame');
      return this.isReady();
    });
  }

  // Sets an option; resolves, once the engine has taken it, to what it said about it ("info string" lines), an
  // empty list when it said nothing.
  setOption(name, value) {
    return this.#exclusive(async () => {
      this.#answers = [];
      try {
        this.#write(`setoption name ${name} value ${value}`);
        await this.isReady();
        return this.#answers;
      } finally {
        this.#answers = null;
      }
    });
  }

  // True while an option is being set: the engine may then be slow to answer anything (a large table is cleared).
  get settingOption() {
    return this.#answers !== null;
  }

  #exclusive(operation) {
    const run = this.#queue.then(() => {
      if (this.#lost) throw this.#lost;
      return operation();
    });
    this.#queue = run.then(() => {}, () => {});
    return run;
  }

  #write(line) {
    this.#send?.(line);
  }

  #message(line) {
    this.dispatchEvent(new CustomEvent('message', { detail: line }));
  }
}
