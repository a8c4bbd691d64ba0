// A chess clock for two sides: the time left of each, the one that runs, the increment added after a move, and
// the times as they were after each ply, for a take back. Events (an EventTarget): 'tick' while a clock runs,
// 'flag' (detail: the colour) when a running clock reaches zero.

const MS_PER_SECOND = 1000;
const MS_PER_MINUTE = 60 * MS_PER_SECOND;
// How often a running clock is redrawn and checked for a fallen flag.
const TICK_MS = 100;

// A time control from the value of the page's select: "move:MS" or "clock:MINUTES+INCREMENT_SECONDS".
export function parseTimeControl(value) {
  const [kind, figures] = String(value).split(':');
  if (kind === 'move' && Number(figures) > 0) return { kind: 'movetime', moveMs: Number(figures) };
  const [minutes, increment] = (figures || '').split('+').map(Number);
  if (kind !== 'clock' || !(minutes > 0) || !(increment >= 0)) throw new Error(`not a time control: ${value}`);
  return { kind: 'clock', baseMs: minutes * MS_PER_MINUTE, incrementMs: increment * MS_PER_SECOND };
}

export class Clock extends EventTarget {
  #times;
  #running = null;
  #startedAt = 0;
  #ticker = null;
  #history;

  // control: a time control of kind 'clock'. times: the time left of each side, for a clock that goes on.
  constructor(control, times = { w: control.baseMs, b: control.baseMs }) {
    super();
    this.control = control;
    this.#times = { ...times };
    this.#history = [];
  }

  // The time left of a side now, in milliseconds.
  timeLeft(colour) {
    let left = this.#times[colour];
    if (this.#running === colour) left -= performance.now() - this.#startedAt;
    return Math.max(0, left);
  }

  // The side whose clock runs, or null.
  get running() {
    return this.#running;
  }

  // Both times now, as {w, b}: what is kept to go on later.
  times() {
    return { w: this.timeLeft('w'), b: this.timeLeft('b') };
  }

  // Starts a side's clock (the other one stops).
  start(colour) {
    if (this.#running === colour) return;
    this.pause();
    this.#running = colour;
    this.#startedAt = performance.now();
    this.#ticker = setInterval(() => this.#tick(), TICK_MS);
  }

  pause() {
    if (this.#running !== null) this.#times[this.#running] = this.timeLeft(this.#running);
    this.#running = null;
    clearInterval(this.#ticker);
    this.#ticker = null;
  }

  // A side moved at the given ply count: its clock stops, takes the increment, and the times are kept for that
  // ply.
  moved(colour, plies) {
    if (this.#running === colour) this.pause();
    this.#times[colour] += this.control.incrementMs;
    this.record(plies);
  }

  // Keeps the times as they are now for the given ply count.
  record(plies) {
    this.#history[plies] = this.times();
    this.#history.length = plies + 1;
  }

  // Back to the times kept for an earlier ply count, if there are any; the clock is paused.
  restore(plies) {
    this.pause();
    const kept = this.#history[plies];
    if (kept) this.#times = { ...kept };
    this.#history.length = plies + 1;
  }

  #tick() {
    const colour = this.#running;
    if (this.timeLeft(colour) > 0) {
      this.dispatchEvent(new Event('tick'));
      return;
    }
    this.pause();
    this.#times[colour] = 0;
    this.dispatchEvent(new CustomEvent('flag', { detail: colour }));
  }
}
