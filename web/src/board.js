// The board: chessground shows the position, the legal destinations of the piece in hand, the last move, a king
// in check and arrows; this module adds the picker for a pawn's promotion, a label for screen readers, and hands
// each finished move to its owner.
import { Chessground } from 'chessground';

const COLOUR_NAMES = { w: 'white', b: 'black' };
const PROMOTION_ROLES = ['queen', 'knight', 'rook', 'bishop'];
const ROLE_LETTERS = { queen: 'q', knight: 'n', rook: 'r', bishop: 'b' };
const ANIMATION_MS = 150;
// A square's share of the board's side, in per cent.
const SQUARE_PERCENT = 100 / 8;

// element: the board's container. onMove(from, to, promotion) gets each move made on the board, promotion being
// 'q', 'n', 'r', 'b' or undefined.
export function createBoard(element, { onMove }) {
  const surface = document.createElement('div');
  surface.className = 'board-surface';
  element.append(surface);
  let view = null;
  let closePicker = null;

  const ground = Chessground(surface, {
    coordinates: true,
    animation: { enabled: true, duration: ANIMATION_MS },
    highlight: { lastMove: true, check: true },
    premovable: { enabled: false },
    drawable: { enabled: true, visible: true },
    movable: { free: false, showDests: true, events: { after: afterMove } },
  });

  // chessground keeps the board's place on the screen until a scroll or a resize, but a message or a clock shown
  // above it moves it too: a scroll is announced before each touch, which has chessground measure the board anew.
  for (const type of ['mousedown', 'touchstart']) {
    surface.addEventListener(type, () => document.dispatchEvent(new Event('scroll')), { capture: true, passive: true });
  }

  function afterMove(from, to) {
    const piece = ground.state.pieces.get(to);
    const lastRank = to[1] === '8' || to[1] === '1';
    if (piece && piece.role === 'pawn' && lastRank) {
      pickPromotion(piece.color, to).then((role) => {
        if (role) onMove(from, to, ROLE_LETTERS[role]);
        else show(view);
      });
    } else {
      onMove(from, to, undefined);
    }
  }

  // A column of the four pieces over the promotion square, reading towards the board's centre. It takes the
  // focus; Escape or a click outside it takes the pawn back.
  function pickPromotion(colour, square) {
    return new Promise((resolve) => {
      const picker = document.createElement('div');
      picker.className = 'promotion cg-wrap';
      picker.setAttribute('role', 'dialog');
      picker.setAttribute('aria-modal', 'true');
      picker.setAttribute('aria-label', 'Promote the pawn to');
      const file = square.charCodeAt(0) - 'a'.charCodeAt(0);
      const whiteBelow = ground.state.orientation === 'white';
      const column = whiteBelow ? file : 7 - file;
      const fromTop = (square[1] === '8') === whiteBelow;
      const returnFocus = document.activeElement;
      const outside = (event) => {
        if (!picker.contains(event.target)) choose(null);
      };
      const choose = (role) => {
        closePicker = null;
        document.removeEventListener('pointerdown', outside, true);
        picker.remove();
        if (returnFocus instanceof HTMLElement) returnFocus.focus();
        resolve(role);
      };
      closePicker = () => choose(null);
      const buttons = PROMOTION_ROLES.map((role, index) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'promotion-choice';
        button.dataset.role = role;
        const name = role[0].toUpperCase() + role.slice(1);
        button.title = name;
        button.setAttribute('aria-label', name);
        button.style.left = `${column * SQUARE_PERCENT}%`;
        button.style.top = `${(fromTop ? index : 7 - index) * SQUARE_PERCENT}%`;
        const piece = document.createElement('piece');
        piece.className = `${role} ${colour}`;
        button.append(piece);
        button.addEventListener('click', (event) => {
          event.stopPropagation();
          choose(role);
        });
        picker.append(button);
        return button;
      });
      picker.addEventListener('click', () => choose(null));
      picker.addEventListener('keydown', (event) => {
        const at = buttons.indexOf(document.activeElement);
        if (event.key === 'Escape') {
          event.preventDefault();
          choose(null);
        } else if (['ArrowDown', 'ArrowRight', 'ArrowUp', 'ArrowLeft'].includes(event.key)) {
          event.preventDefault();
          const step = event.key === 'ArrowDown' || event.key === 'ArrowRight' ? 1 : -1;
          buttons[(at + step + buttons.length) % buttons.length].focus();
        } else if (event.key === 'Tab') {
          // The focus stays in the picker while it is open.
          event.preventDefault();
          buttons[(at + (event.shiftKey ? -1 : 1) + buttons.length) % buttons.length].focus();
        }
      });
      element.append(picker);
      document.addEventListener('pointerdown', outside, true);
      buttons[0].focus();
    });
  }

  // view: {fen, orientation ('w'|'b'), turn ('w'|'b'), lastMove ([from, to] or undefined), check (bool),
  // dests (Map from square to squares), movable ('w', 'b', 'both' or null), label (what a screen reader says)}.
  function show(next) {
    view = next;
    closePicker?.();
    element.setAttribute('aria-label', next.label);
    ground.set({
      fen: next.fen,
      orientation: COLOUR_NAMES[next.orientation],
      turnColor: COLOUR_NAMES[next.turn],
      lastMove: next.lastMove,
      check: next.check ? COLOUR_NAMES[next.turn] : false,
      movable: {
        color: next.movable === 'both' ? 'both' : next.movable ? COLOUR_NAMES[next.movable] : undefined,
        dests: next.movable ? next.dests : new Map(),
      },
    });
    ground.cancelMove();
  }

  // Arrows and circles drawn by the page (chessground's shapes: {orig, dest, brush}).
  function setShapes(shapes) {
    ground.setAutoShapes(shapes);
  }

  // The picker for a pawn's move typed without its piece: resolves to the letter chosen, or undefined.
  function promote(to) {
    return pickPromotion(COLOUR_NAMES[view.turn], to).then((role) => (role ? ROLE_LETTERS[role] : undefined));
  }

  return { show, setShapes, promote };
}
