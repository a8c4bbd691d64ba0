// The move list: the moves in SAN in numbered pairs, the shown one marked; a click on a move shows the position
// after it. The moves of an analysis line past the game's are marked as such. The list is one stop of the Tab key
// (the shown move's), and the arrow keys, Home and End step through it (keys.js) with the focus following the move
// shown.
const PLY_ATTRIBUTE = 'ply';

export class MoveList {
  // element: the list's container. onSelect(ply) is told the ply count of the move clicked (0 for the start).
  constructor(element, { onSelect }) {
    this.el = element;
    this.el.addEventListener('click', (event) => {
      const button = event.target.closest(`[data-${PLY_ATTRIBUTE}]`);
      if (button) onSelect(Number(button.dataset[PLY_ATTRIBUTE]));
    });
  }

  // game: the moves to list; ply: the one shown; sidelineFrom: the ply count from which the moves are a line of
  // the analysis rather than the game's (undefined when they are all the game's).
  show({ game, ply, sidelineFrom }) {
    const moves = game.moves();
    const parts = [];
    const start = document.createElement('button');
    start.type = 'button';
    start.className = 'move start';
    start.dataset[PLY_ATTRIBUTE] = '0';
    start.textContent = 'Start';
    start.setAttribute('aria-label', 'The starting position');
    parts.push(start);
    const firstNumber = Number(game.startFen().split(' ')[5]);
    const blackFirst = moves.length > 0 && moves[0].color === 'b';
    moves.forEach((move, index) => {
      const slot = index + (blackFirst ? 1 : 0);
      const number = firstNumber + Math.floor(slot / 2);
      if (slot % 2 === 0 || index === 0) {
        const label = document.createElement('span');
        label.className = 'move-number';
        label.textContent = slot % 2 === 0 ? `${number}.` : `${number}…`;
        parts.push(label);
      }
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'move';
      button.dataset[PLY_ATTRIBUTE] = String(index + 1);
      button.textContent = move.san;
      if (sidelineFrom !== undefined && index >= sidelineFrom) button.classList.add('sideline');
      parts.push(button);
    });
    for (const part of parts) {
      const shown = part.dataset[PLY_ATTRIBUTE] === String(ply);
      if (part.dataset[PLY_ATTRIBUTE] !== undefined) part.tabIndex = shown ? 0 : -1;
      if (shown) {
        part.classList.add('current');
        part.setAttribute('aria-current', 'step');
      }
    }
    const focused = this.el.contains(document.activeElement);
    this.el.replaceChildren(...parts);
    // The shown move stays in sight when the list scrolls (the list is the moves' offset parent); the page itself
    // does not scroll.
    const current = this.el.querySelector('.current');
    if (!current) return;
    if (focused) current.focus({ preventScroll: true });
    const top = current.offsetTop;
    const bottom = top + current.offsetHeight;
    if (top < this.el.scrollTop) this.el.scrollTop = top;
    else if (bottom > this.el.scrollTop + this.el.clientHeight) this.el.scrollTop = bottom - this.el.clientHeight;
  }
}
