// Wires the page: the engine as the way the page was served allows, the controller (ctrl.js) that holds the
// page's state and actions, the views that draw it, the board, the keys, the forms, the buttons, what is kept
// between visits, and the review, bar and sounds. Nothing is decided here.
import { Engine } from './engine.js';
import { PageCtrl } from './ctrl.js';
import { Analysis } from './analysis.js';
import { createBoard } from './board.js';
import { MoveList } from './movelist.js';
import { ask, dismiss } from './dialog.js';
import { attachViews } from './views.js';
import { bindKeys } from './keys.js';
import { bindForms, note } from './forms.js';
import { createLoader } from './loading.js';
import { bindShare, openLink } from './links.js';
import { keepState } from './keep.js';
import { attachInsight } from './insight.js';
import { bindLevels } from './levelpick.js';
import './serving.js';

const $ = (id) => document.getElementById(id);
const testing = new URLSearchParams(location.search).has('test');

// Under test, the page keeps its uncaught errors and rejections for a browser whose driver shows no console.
if (testing) {
  window.orlemErrors = [];
  const keep = (text) => window.orlemErrors.push(text);
  addEventListener('error', (event) => keep(event.message));
  addEventListener('unhandledrejection', (event) => keep(String(event.reason?.message ?? event.reason)));
}

// What the way the page was served allows: the full engine, the reduced one, or none, and why. A page that is not
// isolated first tries the service worker that isolates it, which reloads the page.
const serving = globalThis.OrlemServing;
let served = serving.assess(serving.environment(window));
const reloading = served.problem === 'isolating' && await serving.isolate(window);
if (served.problem === 'isolating') served = serving.assess(serving.environment(window, true));
serving.settled(window);

const engine = new Engine({ reduced: served.engine === 'reduced', refusal: served.engine ? null : served.message });
// The engine's worker is started before anything is drawn, so that it loads alongside the page's own start.
const engineStart = reloading ? null : engine.start();
const ctrl = new PageCtrl({
  engine,
  confirm: (question, yes, no) => ask($('ask'), question, yes, no),
  dismiss: () => dismiss($('ask')),
  createAnalysis: (position, owner) => new Analysis(position, owner, {
    depth: $('analysis-depth'), score: $('analysis-score'), nodes: $('analysis-nodes'), nps: $('analysis-nps'),
    pv: $('analysis-pv'), lines: $('analysis-lines'), state: $('analysis-state'),
    start: $('analysis-start'), stop: $('analysis-stop'),
  }),
});

const board = createBoard($('board'), { onMove: (from, to, promotion) => ctrl.move(from, to, promotion) });
const moveList = new MoveList($('moves'), { onSelect: (ply) => ctrl.jump(ply) });
const insight = attachInsight(ctrl, board, {
  bar: $('eval-bar-slot'), review: $('review-slot'), sound: $('sound'), moves: $('moves'), opening: $('opening-slot'),
});
bindKeys(ctrl, { tabs: $('modes'), tabFor: (mode) => $(`mode-${mode}`) });
const loader = createLoader(ctrl);
bindForms(ctrl, { loader, promote: (to) => board.promote(to) });
bindShare(ctrl, { position: $('share-fen'), game: $('share-pgn') });
const levels = bindLevels(ctrl, { select: $('level'), worth: $('level-worth'), message: $('play-message') });

// ---- The buttons

const chosen = () => ({
  human: document.querySelector('input[name="side"]:checked').value,
  controlValue: $('time-control').value,
  level: levels.chosen(),
});
const buttons = {
  'mode-play': () => ctrl.setMode('play'),
  'mode-analyse': () => ctrl.setMode('analyse'),
  first: () => ctrl.jump(0),
  back: () => ctrl.step(-1),
  forward: () => ctrl.step(1),
  last: () => ctrl.end(),
  flip: () => ctrl.flip(),
  'new-game': () => ctrl.newGame(chosen()),
  'continue-here': () => ctrl.continueFromHere(chosen()),
  'continue-here-analysis': () => ctrl.continueFromHere(chosen()),
  'take-back': () => ctrl.takeBack(),
  resign: () => ctrl.resign(),
  resume: () => ctrl.resume(),
  'analysis-start': () => ctrl.analysis.start(),
  'analysis-stop': () => ctrl.analysis.stop(),
  'line-drop': () => ctrl.dropLine(),
  'line-continue': () => ctrl.continueLine(),
  restart: () => ctrl.startEngine(),
  'end-game': () => ctrl.endStalledGame(),
  'restore-note-close': () => {
    $('restore-note').hidden = true;
  },
};
for (const [id, action] of Object.entries(buttons)) $(id).addEventListener('click', action);

$('time-control').addEventListener('change', () => {
  const now = ctrl.chooseControl($('time-control').value);
  note($('play-message'), now ? '' : 'The new time control begins with the next game.', 'done');
});
for (const radio of document.querySelectorAll('input[name="side"]')) {
  radio.addEventListener('change', () => {
    const pending = chosen().human !== ctrl.play.human;
    note($('play-message'), pending ? 'The side you chose is yours from the next new game.' : '', 'done');
  });
}

// The engine's version, written by the build beside it; the page works without it.
import(new URL('../engine/orlem-version.js', import.meta.url).href).then(
  (module) => {
    ctrl.version = module.VERSION;
    ctrl.refresh();
  },
  () => {},
);

// The controller, for the browser tests; a normal visit does not have it.
if (testing) {
  window.orlemTest = ctrl;
  ctrl.insight = insight;
  ctrl.legalMoves = () => ctrl.game.chess.moves({ verbose: true }).map((move) => move.lan);
}

const kept = keepState(ctrl, (text) => {
  $('restore-note').hidden = false;
  $('restore-note-text').textContent = text;
});
if (kept) {
  document.querySelector(`input[name="side"][value="${ctrl.play.human}"]`).checked = true;
  $('time-control').value = ctrl.play.controlValue;
  levels.choose(ctrl.play.level);
}
const notice = $('serving-notice');
notice.textContent = served.engine === 'reduced' ? served.message : '';
notice.hidden = served.engine !== 'reduced';
// Drawn once the kept state is back, rather than at each step of putting it back.
attachViews(ctrl, { board, moveList })();
if (engineStart) ctrl.startEngine(engineStart);
// A link to a position or a game opens it, now and whenever the address's hash changes.
const openShared = () => openLink({ fen: loader.setFen, pgn: loader.loadPgn }, (what, reason) => {
  note($('position-message'), `${what} refused: ${reason}`, 'refused');
});
openShared();
addEventListener('hashchange', openShared);
