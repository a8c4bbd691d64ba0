// The evaluation bar beside the board: White's share of the bar is White's expected result, so a level game
// fills half and a forced mate fills it all, with "#N" written on it. The bar turns with the board.
import { expectedScore, scoreText } from './score.js';

const PERCENT = 100;
// The share is drawn to a tenth of a percent; finer steps are not visible.
const DECIMALS = 1;

// What the bar shows for a score on White's side, or for none: {white (percent of the bar), text, leader}.
export function barView(score) {
  if (!score) return { white: PERCENT / 2, text: '', leader: null };
  const white = Number((expectedScore(score) * PERCENT).toFixed(DECIMALS));
  const ahead = score.mate !== undefined ? score.mate : score.cp;
  return { white, text: scoreText(score), leader: ahead > 0 ? 'w' : ahead < 0 ? 'b' : null };
}

// The bar in its container: show(score on White's side, or null when nothing is being evaluated, and the
// orientation, 'w' with White at the bottom or 'b').
export function createEvalBar(container) {
  const bar = document.createElement('div');
  bar.className = 'eval-bar';
  bar.setAttribute('role', 'img');
  const fill = document.createElement('div');
  fill.className = 'eval-bar-white';
  const label = document.createElement('span');
  label.className = 'eval-bar-text';
  bar.append(fill, label);
  container.replaceChildren(bar);

  function show(score, orientation) {
    const view = barView(score);
    bar.dataset.orientation = orientation;
    bar.dataset.leader = view.leader ?? '';
    bar.toggleAttribute('data-idle', !score);
    fill.style.height = `${view.white}%`;
    label.textContent = view.text;
    bar.setAttribute('aria-label', view.text ? `Evaluation ${view.text}, from White's side` : 'No evaluation');
  }

  return { show, element: bar };
}
