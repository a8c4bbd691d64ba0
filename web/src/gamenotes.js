// What the page writes beside the move list: each reviewed move's verdict (?!, ?, ??) after the move itself, and
// the name of the opening the shown line reached, under the list. Drawn over the list the views drew, after them.
import { MARKS, judgeMoves } from './review.js';
import { openingOf, openingText } from './openings.js';

const MARK_CLASS = 'move-mark';

// The verdicts of a review by ply: {ply: {symbol, word, mark}}, for the moves the shown line shares with the
// reviewed game (line: {fen, moves}).
export function marksOnLine(review, line) {
  const marks = {};
  if (!review || review.fen !== line.fen) return marks;
  let shared = 0;
  while (shared < line.moves.length && line.moves[shared] === review.moves[shared]) shared++;
  for (const move of judgeMoves(review)) {
    if (!move.mark || move.ply > shared) continue;
    const { symbol, word } = MARKS.find(({ mark }) => mark === move.mark);
    marks[move.ply] = { symbol, word, mark: move.mark };
  }
  return marks;
}

// list: the move list's element; name: the element under it that names the opening. review: the review panel
// (its shown review and 'change'). The opening index is the controller's (ctrl.openings, null until loaded).
export function attachGameNotes(ctrl, { list, name, review }) {
  function draw() {
    const line = ctrl.current().game.line();
    const opening = openingOf(ctrl.openings, line);
    const marks = marksOnLine(review.shown, line);
    for (const button of list.querySelectorAll('[data-ply]')) {
      button.querySelector(`.${MARK_CLASS}`)?.remove();
      const found = marks[button.dataset.ply];
      if (!found) continue;
      const span = document.createElement('span');
      span.className = `${MARK_CLASS} ${found.mark}`;
      span.title = found.word;
      span.textContent = found.symbol;
      button.append(span);
    }
    name.textContent = opening ? `Opening: ${openingText(opening)}` : '';
    name.hidden = !opening;
  }
  ctrl.addEventListener('change', draw);
  review.addEventListener('change', draw);
  return draw;
}
