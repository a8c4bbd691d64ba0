// The keys: the arrows, Home and End step through the moves, "f" flips the board, and the arrows move between
// the mode tabs as in any tab list. Keys typed into a field, a dialog or the promotion picker are theirs.
const STEP_KEYS = {
  ArrowLeft: (ctrl) => ctrl.step(-1),
  ArrowRight: (ctrl) => ctrl.step(1),
  Home: (ctrl) => ctrl.jump(0),
  End: (ctrl) => ctrl.end(),
  f: (ctrl) => ctrl.flip(),
};

function typing(target) {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement ||
    target instanceof HTMLSelectElement || Boolean(target.closest?.('[role="tablist"], dialog, .promotion'));
}

// tabs: the tab list's element; tabFor(mode) the tab of a mode.
export function bindKeys(ctrl, { tabs, tabFor }) {
  document.addEventListener('keydown', (event) => {
    const action = STEP_KEYS[event.key];
    if (!action || typing(event.target) || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    action(ctrl);
  });

  tabs.addEventListener('keydown', (event) => {
    if (!['ArrowLeft', 'ArrowRight', 'Home', 'End'].includes(event.key)) return;
    event.preventDefault();
    const next = event.key === 'Home' ? 'play' : event.key === 'End' ? 'analyse'
      : ctrl.mode === 'play' ? 'analyse' : 'play';
    ctrl.setMode(next);
    tabFor(next).focus();
  });
}
