// The board: chessground shows the position, the legal destinations of the piece in hand, the last move and a
// king in check; this module adds the picker for a pawn's promotion and hands each finished move to its owner.
import { Chessground } from 'chessground';

const COLOUR_NAMES = { w: 'white', b: 'black' };
const PROMOTION_ROLES = ['queen', 'knight', 'rook', 'bishop'];
const ROLE_LETTERS = { queen: 'q', knight: 'n', rook: 'r', bishop: 'b' };
const ANIMATION_MS = 150;
// chessground's brush for the engine's choice.
const ARROW_BRUSH = 'paleBlue';

// element: the board's container. onMove(from, to, promotion) gets each move made on the board, promotion being
// 'q', 'n', 'r', 'b' or undefined.
export function createBoard(element, { onMove }) {
  const surface = document.createElement('div');
  surface.className = 'board-surface';
  element.append(surface);
  let view = null;

  const ground = Chessground(surface, {
    coordinates: true,
    animation: { enabled: true, duration: ANIMATION_MS },
    highlight: { lastMove: true, check: true },
    premovable: { enabled: false },
    drawable: { enabled: false },
    movable: { free: false, showDests: true, events: { after: afterMove } },
  });

  // chessground keeps the board's place on the screen until a scroll or a resize, but a message or a clock shown
  // above it moves it too: the place is read afresh at each touch, before chessground sees the touch.
  for (const type of ['mousedown', 'touchstart']) {
    surface.addEventListener(type, () => ground.state.dom.bounds.clear(), { capture: true, passive: true });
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

  // A column of the four pieces over the promotion square, reading towards the board's centre; a click outside
  // takes the pawn back.
  function pickPromotion(colour, square) {
    return new Promise((resolve) => {
      const picker = document.createElement('div');
      picker.className = 'promotion cg-wrap';
      picker.setAttribute('role', 'dialog');
      picker.setAttribute('aria-label', 'Promote the pawn to');
      const file = square.charCodeAt(0) - 'a'.charCodeAt(0);
      const whiteBelow = ground.state.orientation === 'white';
      const column = whiteBelow ? file : 7 - file;
      const fromTop = (square[1] === '8') === whiteBelow;
      const choose = (role) => {
        picker.remove();
        resolve(role);
      };
      PROMOTION_ROLES.forEach((role, index) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'promotion-choice';
        button.dataset.role = role;
        button.title = role[0].toUpperCase() + role.slice(1);
        button.style.left = `${column * 12.5}%`;
        button.style.top = `${(fromTop ? index : 7 - index) * 12.5}%`;
        const piece = document.createElement('piece');
        piece.className = `${role} ${colour}`;
        button.append(piece);
        button.addEventListener('click', (event) => {
          event.stopPropagation();
          choose(role);
        });
        picker.append(button);
      });
      picker.addEventListener('click', () => choose(null));
      element.append(picker);
    });
  }

  // view: {fen, orientation ('w'|'b'), turn ('w'|'b'), lastMove ([from, to] or undefined), check (bool),
  // dests (Map from square to squares), movable ('w', 'b', 'both' or null)}.
  function show(next) {
    view = next;
    element.querySelector('.promotion')?.remove();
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

  // The engine's choice drawn as an arrow, a move in UCI, or nothing for null.
  function arrow(uci) {
    ground.setAutoShapes(uci ? [{ orig: uci.slice(0, 2), dest: uci.slice(2, 4), brush: ARROW_BRUSH }] : []);
  }

  return { show, arrow };
}
