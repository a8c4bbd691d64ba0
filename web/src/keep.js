// What is kept between visits: the controller's state is saved soon after each change and when the page is left,
// and put back on the next visit, every part that can be; the note above the board names a part that could not.
import * as store from './store.js';
import { pageGame } from './pagegame.js';
import { DEFAULT_CONTROL } from './play.js';

// What is kept of the controller's state.
function stateOf(ctrl) {
  const { game, ply } = ctrl.line;
  return {
    game: ctrl.game.toJSON(),
    annotations: ctrl.game.annotations || {},
    ...ctrl.play.toJSON(),
    mode: ctrl.mode,
    line: ctrl.mode === 'analyse' ? { fen: game.startFen(), moves: game.line().moves, ply } : null,
    hash: ctrl.engine.hash,
    flipped: ctrl.flipped,
  };
}

// A kept state, as store.js reads it, put back: the game with its side and clocks, and the analysis board.
function restore(ctrl, state) {
  ctrl.play.restore({
    game: state.game, human: state.human, controlValue: state.controlValue, times: state.times, level: state.level,
  });
  ctrl.flipped = Boolean(state.flipped);
  if (state.mode !== 'analyse') return;
  ctrl.setMode('analyse');
  if (state.line) {
    ctrl.line = state.line;
    ctrl.jump(state.line.ply);
  }
}

// ctrl: the controller. show(text): shows the note about what could not be put back.
export function keepState(ctrl, show) {
  let timer = null;
  // The state as last written or read, as text: an unchanged state is not written again (writing is slow on a
  // phone, and the page's start would otherwise write back what it has just read).
  let written = null;
  const saveNow = () => {
    clearTimeout(timer);
    timer = null;
    const state = stateOf(ctrl);
    const text = JSON.stringify(state);
    if (text === written) return;
    written = text;
    store.save(state);
  };
  ctrl.addEventListener('save', () => {
    timer ??= setTimeout(saveNow, 0);
  });
  // A running clock is kept as it stands when the page is left.
  addEventListener('pagehide', saveNow);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') saveNow();
  });

  const fresh = () => ctrl.play.restore({ game: pageGame(), human: 'w', controlValue: DEFAULT_CONTROL, times: null });
  const { state, problem, problems = [] } = store.load();
  if (problem) show(`The game kept from your last visit could not be read (${problem}), so a new game begins.`);
  // What the page starts with is what is kept already (or, for a fresh game, nothing worth writing yet).
  const settled = (kept) => {
    written = JSON.stringify(stateOf(ctrl));
    return kept;
  };
  if (!state) {
    fresh();
    return settled(null);
  }
  // Checked against the engine's limits once it has said them.
  ctrl.engine.hash = state.hash;
  try {
    restore(ctrl, state);
  } catch (error) {
    // The game alone, then, in Play; and if even that cannot be shown, a fresh game.
    problems.push(`the analysis board (${error.message})`);
    try {
      ctrl.setMode('play');
      restore(ctrl, { ...state, mode: 'play', line: null });
    } catch (again) {
      store.forget();
      show(`The game kept from your last visit could not be shown (${again.message}), so a new game begins.`);
      fresh();
      return settled(null);
    }
  }
  // A part that could not be used is written back at its default with the next save.
  if (problems.length > 0) {
    show(`The game kept from your last visit is back, but not ${problems.join(', nor ')}.`);
    return state;
  }
  return settled(state);
}
