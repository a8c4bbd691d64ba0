// The review card: the effort, "Review the game" with its progress and Cancel, the evaluation graph, how many
// inaccuracies, mistakes and blunders each side made, and the marked moves with the engine's choice beside each.
// It owns its elements; the page gives it the game, a search of one position, the way to show a position, and
// where the review is kept.
import { createGraph } from './graph.js';
import {
  BLUNDER_LOSS, DEFAULT_EFFORT, EFFORTS, INACCURACY_LOSS, MARKS, MISTAKE_LOSS, countMarks, effortOf, goText,
  judgeMoves, readReview, reviewCovers, reviewGame, reviewedPosition, sideAccuracy,
} from './review.js';
import { scoreText } from './score.js';

const PERCENT = 100;
const MS_PER_SECOND = 1000;
const COLOUR_WORDS = { w: 'White', b: 'Black' };
const PLURALS = { inaccuracy: 'Inaccuracies', mistake: 'Mistakes', blunder: 'Blunders' };

function make(tag, attributes = {}, text) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

// The move as a reader writes it: "12. Nf3" for White, "12… Nf6" for Black.
function moveName(move) {
  return `${move.number}${move.mover === 'w' ? '.' : '…'} ${move.san}`;
}

// The shown score of a reviewed position, after the move that reached it.
function positionText(position) {
  if (position.over !== undefined) return position.over === 1 ? '1-0' : position.over === 0 ? '0-1' : '½-½';
  return scoreText(position.score);
}

// The search of one position for a review, a job for the engine's owner ({compute, cancel}): the score and
// depth of the search's last line and its best move. A cancel stops the search at once; another job taking the engine ends
// the review, since its position would go unsearched.
export function engineAnalyse(owner) {
  return async ({ fen, moves }, go, signal) => {
    let score = null;
    let depth = null;
    const stop = () => owner.cancel('review');
    signal.addEventListener('abort', stop, { once: true });
    try {
      const best = await owner.compute({ kind: 'review', fen, moves, go, onInfo: (info) => {
        if (!info.score) return;
        score = info.score;
        depth = info.depth ?? depth;
      } });
      if (signal.aborted) return { score, best, depth };
      if (best === null) throw new Error('another search took the engine.');
      if (!score) throw new Error(`The engine gave no score for ${fen} moves ${moves.join(' ')}.`);
      return { score, best, depth };
    } finally {
      signal.removeEventListener('abort', stop);
    }
  };
}

// What a verdict rests on: the deeper effort and the depth each of its two searches reached ("1,200,000 nodes:
// depth 12 and 11"); a finished game's position needs no search.
function restsOn(move, review) {
  const depths = [move.confirmed.before, move.confirmed.after].filter((search) => search.over === undefined)
    .map((search) => search.depth ?? '?');
  const effort = goText(effortOf(review.effort).confirm);
  return depths.length === 0 ? effort : `${effort}: depth ${depths.join(' and ')}`;
}

export class ReviewPanel extends EventTarget {
  // What stored() gave last, and the review read from it.
  #keptRaw = undefined;
  #kept = null;

  // container: an empty element the card is drawn in. hooks: line() gives the game's {fen, moves}; prepare()
  // makes the engine free for the review (resolves when it is); opening() names the game's opening ('' for none); analyse({fen, moves, turn}, effort, signal)
  // resolves to {score, best, depth} for the position searched with those "go" arguments (see review.js); pick(ply) shows the position after that many
  // moves; stored() and store(review) read and keep the review with the game. Events: 'change' when the review
  // or its run changes.
  constructor(container, hooks) {
    super();
    this.hooks = hooks;
    this.running = null;
    this.failure = null;
    this.lastRun = null;
    this.current = null;
    this.#build(container);
    this.render();
  }

  // The review kept with the game, read once for each thing stored.
  get kept() {
    const raw = this.hooks.stored();
    if (raw !== this.#keptRaw) {
      this.#keptRaw = raw;
      this.#kept = readReview(raw);
    }
    return this.#kept;
  }

  // The review of the game, or of as much of it as a running review has reached; null when it has none (or the
  // game is not the one reviewed).
  get shown() {
    if (this.running) return this.running.partial;
    return reviewCovers(this.kept, this.hooks.line()) ? this.kept : null;
  }

  // The reviewed score and engine's choice at the end of a line ({fen, moves}) that follows the reviewed game,
  // or null.
  positionFor(line) {
    return reviewedPosition(this.shown, line);
  }

  // Runs the review of the whole game; resolves when it has finished or been cancelled.
  async start() {
    if (this.running) return;
    await this.hooks.prepare();
    if (this.running) return;
    const line = this.hooks.line();
    const effort = effortOf(this.el.effort.value);
    const controller = new AbortController();
    const started = performance.now();
    const run = {
      controller, partial: { ...line, effort: effort.value, positions: [] }, done: 0, total: line.moves.length + 1,
    };
    this.running = run;
    this.render();
    let review = null;
    this.failure = null;
    try {
      review = await reviewGame(line, (position, go) => this.hooks.analyse(position, go, controller.signal), {
        signal: controller.signal,
        effort: effort.value,
        onProgress: (done, total, positions) => {
          Object.assign(run, { done, total });
          run.partial = { ...run.partial, positions: [...positions] };
          this.render();
        },
      });
    } catch (error) {
      this.failure = error.message;
    } finally {
      this.running = null;
    }
    if (review) {
      this.hooks.store(review);
      this.lastRun = { positions: review.positions.length, seconds: (performance.now() - started) / MS_PER_SECOND };
    }
    this.render();
  }

  // Stops a running review; what it had found is dropped, an earlier finished review stays.
  cancel() {
    this.running?.controller.abort();
  }

  // The game changed: a review running on what it was stops.
  gameChanged() {
    const line = this.hooks.line();
    const reviewing = this.running?.partial;
    if (reviewing && !(reviewing.fen === line.fen && reviewing.moves.join(' ') === line.moves.join(' '))) this.cancel();
    this.render();
  }

  // The board shows the position after this many moves of the game (null: a position off the game).
  setCurrent(ply) {
    if (ply === this.current) return;
    this.current = ply;
    this.render();
  }

  #build(container) {
    const card = make('section', { class: 'card review', 'aria-labelledby': 'review-title' });
    const title = make('h2', { id: 'review-title', class: 'card-title' }, 'Review');
    const controls = make('div', { class: 'row' });
    const effortLabel = make('label', { class: 'label', for: 'review-effort' }, 'Effort');
    const effort = make('select', { id: 'review-effort' });
    for (const option of EFFORTS) effort.append(new Option(option.label, option.value, false, option.value === DEFAULT_EFFORT));
    const start = make('button', { id: 'review-start', type: 'button' }, 'Review the game');
    const cancel = make('button', { id: 'review-cancel', type: 'button' }, 'Cancel');
    controls.append(effortLabel, effort, start, cancel);
    const progress = make('progress', { id: 'review-progress', max: '1', value: '0', 'aria-label': 'Review progress' });
    const state = make('p', { id: 'review-state', class: 'message', 'aria-live': 'polite' });
    const opening = make('p', { id: 'review-opening', class: 'review-opening' });
    const graph = make('div', { id: 'review-graph', class: 'review-graph' });
    const summary = make('table', { id: 'review-summary', class: 'review-summary' });
    const marks = make('ol', { id: 'review-marks', class: 'review-marks' });
    const thresholds = make('p', { class: 'hint' }, 'Each move is judged by the winning chances it gives away (a draw '
      + `counts half): an inaccuracy ?! ${INACCURACY_LOSS * PERCENT} points of 100 or more, a mistake ? `
      + `${MISTAKE_LOSS * PERCENT}, a blunder ?? ${BLUNDER_LOSS * PERCENT}. A costly move is searched again deeper, `
      + 'before and after it, and marked only when that search finds the loss too. Accuracy is the mean of each '
      + 'move\'s, by lichess\'s formula.');
    card.append(title, controls, progress, state, opening, graph, summary, marks, thresholds);
    container.replaceChildren(card);

    start.addEventListener('click', () => this.start());
    cancel.addEventListener('click', () => this.cancel());
    this.graph = createGraph(graph, { onPick: (ply) => this.hooks.pick(ply) });
    this.el = { effort, start, cancel, progress, state, opening, graph, summary, marks };
  }

  render() {
    const el = this.el;
    const run = this.running;
    const review = this.shown;
    const total = run ? run.partial.moves.length + 1 : review ? review.positions.length : 0;
    const judged = review ? judgeMoves(review) : [];
    el.start.disabled = Boolean(run) || this.hooks.line().moves.length === 0;
    el.cancel.hidden = !run;
    el.effort.disabled = Boolean(run);
    el.progress.hidden = !run;
    if (run) el.progress.value = run.done / run.total;
    el.state.textContent = this.#stateText(run, review);
    const opening = this.hooks.opening();
    el.opening.textContent = opening ? `Opening: ${opening}` : '';
    el.opening.hidden = !opening;
    el.graph.hidden = !review;
    if (review) this.graph.show({ positions: review.positions, total, judged, current: this.current });
    this.#renderSummary(review && !run ? judged : null);
    el.marks.replaceChildren(...judged.filter((move) => move.mark).map((move) => this.#markItem(move, review)));
    this.dispatchEvent(new Event('change'));
  }

  #stateText(run, review) {
    if (run) {
      const positions = run.partial.moves.length + 1;
      return run.done < positions ? `Reviewing: position ${run.done} of ${positions}…`
        : `Checking the costly moves deeper: search ${run.done - positions + 1} of ${run.total - positions}…`;
    }
    if (this.failure) return `The review stopped: ${this.failure}`;
    if (!review) return this.hooks.line().moves.length === 0 ? 'Play or load a game to review it.' : 'Not reviewed yet.';
    const effort = effortOf(review.effort).label;
    if (this.lastRun && this.lastRun.positions === review.positions.length) {
      return `Reviewed ${review.positions.length} positions in ${this.lastRun.seconds.toFixed(1)} s (${effort}).`;
    }
    return `Reviewed (${effort}).`;
  }

  #renderSummary(judged) {
    const el = this.el.summary;
    el.hidden = !judged;
    if (!judged) return;
    const counts = countMarks(judged);
    const accuracy = sideAccuracy(judged);
    const head = make('tr');
    head.append(make('th', { scope: 'col' }, ''), make('th', { scope: 'col' }, 'Accuracy'),
      ...MARKS.slice().reverse().map(({ mark }) => make('th', { scope: 'col' }, PLURALS[mark])));
    const rows = ['w', 'b'].map((colour) => {
      const row = make('tr');
      row.append(make('th', { scope: 'row' }, COLOUR_WORDS[colour]),
        make('td', { 'data-accuracy': colour }, accuracy[colour] === null ? '–' : `${Math.round(accuracy[colour])}%`),
        ...MARKS.slice().reverse().map(({ mark }) => make('td', { 'data-mark': mark }, String(counts[colour][mark]))));
      return row;
    });
    el.replaceChildren(make('thead'), make('tbody'));
    el.tHead.append(head);
    el.tBodies[0].append(...rows);
  }

  // A marked move: a button that shows the position before it, where the engine's choice was to be found.
  #markItem(move, review) {
    const entry = MARKS.find(({ mark }) => mark === move.mark);
    const item = make('li', { class: `review-mark ${move.mark}`, 'data-ply': String(move.ply) });
    const button = make('button', { type: 'button' });
    button.append(
      make('span', { class: 'review-move' }, `${moveName(move)}${entry.symbol}`),
      make('span', { class: 'review-word' }, entry.word),
      make('span', { class: 'review-best' }, move.bestSan ? `best ${move.bestSan}` : ''),
      make('span', { class: 'review-scores' }, `${positionText(move.confirmed.before)} → ${positionText(move.confirmed.after)}`),
      make('span', { class: 'review-depth' }, restsOn(move, review)),
    );
    button.classList.toggle('current', this.current === move.ply - 1);
    button.addEventListener('click', () => this.hooks.pick(move.ply - 1));
    item.append(button);
    return item;
  }
}
