// The analysis panel's pieces: the score from White's side, the line in SAN, and the panel itself.
import { Chess } from 'chess.js';
import { EngineLost } from './engine.js';
import { scoreText, whiteScore } from './score.js';

const NODES_PER_KILONODE = 1000;
const MS_PER_SECOND = 1000;
// Finished depths kept on screen, deepest first.
const DEPTHS_SHOWN = 12;
// In the reduced mode, where the engine cannot hear "stop", the analysis is a row of searches of this length;
// each goes deeper than the one before through the hash table it leaves, and Stop waits for the current one.
export const REDUCED_STEP_MS = 1000;

// A score as the side to move sees it, turned to White's side: "+0.35", "-1.20", "#3" (White mates in 3 moves),
// "#-2" (Black mates in 2). The engine counts mates in plies; "mate 0" is the side to move mated, so the mated
// side's sign shows.
export function formatScore(score, turn) {
  if (score.mate === 0) return turn === 'w' ? '#-0' : '#0';
  return scoreText(whiteScore(score, turn));
}

// A line of UCI moves from a position, in SAN with move numbers; it ends early at a move that is not legal.
export function lineToSan(fen, uciMoves) {
  const chess = new Chess(fen);
  const parts = [];
  for (const uci of uciMoves) {
    const number = chess.moveNumber();
    const white = chess.turn() === 'w';
    let move;
    try {
      move = chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
    } catch {
      break;
    }
    if (white) parts.push(`${number}.`);
    else if (parts.length === 0) parts.push(`${number}…`);
    parts.push(move.san);
  }
  return parts.join(' ');
}

// Shows a line of SAN moves that wraps only between moves, never inside one ("O-O" has a hyphen to break at).
export function showLine(element, text) {
  const parts = [];
  for (const word of text.split(' ').filter(Boolean)) {
    if (parts.length > 0) parts.push(' ');
    const move = document.createElement('span');
    move.className = 'san';
    move.textContent = word;
    parts.push(move);
  }
  element.replaceChildren(...parts);
}

function formatCount(n) {
  return n === undefined ? '–' : n.toLocaleString('en-US');
}

// The engine stops deepening by itself after a depth that found a mate, or at its deepest depth; under "go
// infinite" it then only waits for "stop". Either ends what there is to show.
const DEEPEST_DEPTH = 50;

function searchFinished(info) {
  return info.final && (info.score?.mate !== undefined || info.depth >= DEEPEST_DEPTH);
}

// The analysis panel: "go infinite" on the shown position, with the live depth, the score from White's side, the
// principal variation in SAN, the nodes searched since the analysis began (as of the engine's last report: the
// lines after each root move carry the count of the depth so far) and the speed over that time. A new
// position restarts it. The headline (depth, score, line, and the bar and arrow drawn from this.best) is the
// deepest result of the analysis so far: the reduced mode's steps each start again from the first depth, and a
// shallow line of a new step does not replace a deeper one. Events: 'change' after every redraw.
export class Analysis extends EventTarget {
  // position(): {fen, moves, turn, over} of the position to analyse ("position fen FEN moves MOVES", the side to
  // move there, whether the game is over there). owner: the engine's owner. elements: {depth, score, nodes, nps,
  // pv, lines, state, start, stop}
  constructor(position, owner, elements) {
    super();
    this.position = position;
    this.owner = owner;
    this.engine = owner.engine;
    this.el = elements;
    this.running = false;
    // Bumped for each search begun; the lines of an older one are not shown.
    this.token = 0;
    this.#clear();
    this.#render();
  }

  start() {
    if (this.running) return;
    this.running = true;
    this.#restart();
  }

  // Stops the search; resolves when the engine has answered.
  async stop() {
    if (!this.running) return;
    this.running = false;
    this.token++;
    this.#render();
    await this.owner.cancel('analysis');
    this.#render();
  }

  // The shown position changed: a running analysis begins again on the new one.
  positionChanged() {
    this.#clear();
    if (this.running) this.#restart();
    else this.#render();
  }

  // The engine was lost or restarted: nothing runs any more.
  engineReset() {
    this.running = false;
    this.token++;
    this.#render();
  }

  async #restart() {
    const token = ++this.token;
    this.#clear();
    this.#render();
    await this.owner.cancel('analysis');
    if (token !== this.token || !this.running) return;
    const position = this.position();
    if (position.over) {
      this.running = false;
      this.#render();
      return;
    }
    const { fen, moves } = position;
    const shown = { fen: position.shownFen, turn: position.turn };
    this.started = performance.now();
    try {
      const go = this.engine.reduced ? `movetime ${REDUCED_STEP_MS}` : 'infinite';
      let best;
      do {
        best = await this.owner.compute({ kind: 'analysis', fen, moves, go, onInfo: (info) => {
          if (token === this.token) this.#onInfo(info, shown);
        } });
      } while (best !== null && this.engine.reduced && token === this.token && this.running && !this.done);
      // Another job took the engine: the analysis no longer runs.
      if (best === null && token === this.token) this.running = false;
    } catch (error) {
      if (!(error instanceof EngineLost)) throw error;
      if (token === this.token) this.running = false;
    }
    this.#render();
  }

  #clear() {
    this.live = { depth: undefined, currmove: undefined, currmovenumber: undefined };
    this.best = null;
    this.finished = [];
    // The engine counts the nodes of each depth apart: the total is those of the finished depths and the count
    // of the one in progress.
    this.finishedNodes = 0;
    this.depthNodes = 0;
    this.started = null;
    // When the engine last reported its nodes: the speed is the nodes over the time they took, so that it does not
    // fall between two reports while the engine works on.
    this.countedAt = null;
    // When a search ended by itself: its speed is over the time it searched, not the time it then waited.
    this.endedAt = null;
    this.done = false;
  }

  // Nodes searched since the analysis began, and the speed over that time (nodes a second), or undefined.
  get nodes() {
    return this.best ? this.finishedNodes + this.depthNodes : undefined;
  }

  get speed() {
    if (this.nodes === undefined || this.started === null) return undefined;
    const seconds = ((this.endedAt ?? this.countedAt ?? performance.now()) - this.started) / MS_PER_SECOND;
    return seconds > 0 ? this.nodes / seconds : undefined;
  }

  #onInfo(info, position) {
    if (info.depth !== undefined && !this.done) this.live.depth = Math.max(this.live.depth ?? 0, info.depth);
    if (info.currmove !== undefined) {
      this.live.currmove = info.currmove;
      this.live.currmovenumber = info.currmovenumber;
    }
    if (info.nodes !== undefined) {
      this.countedAt = performance.now();
      if (info.final) {
        this.finishedNodes += info.nodes;
        this.depthNodes = 0;
      } else {
        this.depthNodes = info.nodes;
      }
    }
    if (info.score !== undefined && info.pv !== undefined) {
      const line = {
        depth: info.depth,
        score: formatScore(info.score, position.turn),
        whiteScore: whiteScore(info.score, position.turn),
        nodes: info.nodes,
        pv: info.pv,
        san: lineToSan(position.fen, info.pv),
      };
      if (!(line.depth < this.best?.depth)) this.best = line;
      if (info.final) {
        // A new step of the reduced mode starts again from the first depth: each of its rows replaces the row of
        // its depth from the step before, and deeper rows of that step stay until this one reaches them.
        const others = this.finished.filter((row) => row.depth !== line.depth);
        this.finished = [line, ...others].sort((a, b) => b.depth - a.depth).slice(0, DEPTHS_SHOWN);
      }
    }
    if (searchFinished(info)) {
      this.done = true;
      this.endedAt = performance.now();
      this.live.depth = info.depth;
    }
    this.#render();
  }

  #render() {
    const el = this.el;
    const best = this.best;
    const state = this.running ? (this.done ? 'done' : 'running') : 'stopped';
    el.state.textContent = state === 'done' ? `Done · depth ${this.live.depth}` : state === 'running' ? 'Analysing…'
      : this.position().over ? 'The game is over' : best ? 'Stopped' : 'Not running';
    el.state.dataset.state = state;
    el.start.disabled = this.running;
    el.stop.disabled = !this.running;
    el.depth.textContent = this.live.depth === undefined ? '–' : String(this.live.depth);
    el.score.textContent = best ? best.score : '–';
    el.nodes.textContent = formatCount(this.nodes);
    const speed = this.speed;
    el.nps.textContent = speed === undefined ? '–' : `${formatCount(Math.round(speed / NODES_PER_KILONODE))} kn/s`;
    showLine(el.pv, best ? best.san : '');
    el.lines.replaceChildren(...this.finished.map((line) => {
      const row = document.createElement('tr');
      for (const text of [line.depth, line.score, formatCount(line.nodes), line.san]) {
        const cell = document.createElement('td');
        cell.textContent = text;
        row.append(cell);
      }
      return row;
    }));
    this.dispatchEvent(new Event('change'));
  }
}
