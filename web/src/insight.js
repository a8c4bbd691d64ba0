// Attaches what helps a player read a game to the page, through its controller (ctrl.js says what it offers):
// the evaluation bar and the engine's arrow, the review card, the verdicts and the opening's name beside the move
// list, and the move sounds with their switch.
import { createEvalBar } from './evalbar.js';
import { attachGameNotes } from './gamenotes.js';
import { loadOpenings, openingOf, openingText } from './openings.js';
import { ReviewPanel, engineAnalyse } from './reviewpanel.js';
import { Sound, soundKind } from './sound.js';

const ARROW_BRUSH = 'paleBlue';

// board: the board (setShapes); elements: {bar (the bar's slot), review (the review's slot), sound (the sounds'
// check box), moves (the move list), opening (the place under it for the opening's name)}.
export function attachInsight(ctrl, board, elements) {
  const bar = createEvalBar(elements.bar);
  const sound = new Sound();
  let shown = null;

  const review = new ReviewPanel(elements.review, {
    line: () => ctrl.game.line(),
    opening: () => openingText(openingOf(ctrl.openings, ctrl.game.line())),
    // The review runs on the analysis side, where the game waits with its clock paused, with the engine to itself.
    prepare: async () => {
      ctrl.setMode('analyse');
      await ctrl.analysis.stop();
    },
    analyse: engineAnalyse(ctrl.owner),
    pick: (ply) => ctrl.jump(ply),
    stored: () => ctrl.game.annotations?.review ?? null,
    store: (finished) => {
      const game = ctrl.game;
      game.annotations = { ...game.annotations, review: finished };
      ctrl.annotationsChanged();
    },
  });

  // The shown position's line, from the game's start, when it is a position of the game in play (in Analyse the
  // analysis board starts as a copy of the game).
  function shownLine() {
    if (!shown) return null;
    const { fen, moves } = shown.game.line(shown.ply);
    return { fen, moves };
  }

  // The bar and the arrow: in Analyse the running analysis, or else the review's findings for the shown position;
  // in Play only the review's, once the game is over. A game being played shows neither, and no empty bar.
  function draw() {
    const line = shownLine();
    const reviewed = line ? review.positionFor(line) : null;
    review.setCurrent(reviewed ? line.moves.length : null);
    const analysing = shown?.mode === 'analyse';
    const best = ctrl.analysis.best;
    const live = analysing && best ? best : null;
    const showReview = reviewed && (analysing || ctrl.game.over());
    const score = live ? live.whiteScore : showReview && reviewed.score ? reviewed.score : null;
    const move = live ? live.pv[0] : showReview ? reviewed.best : null;
    elements.bar.hidden = !analysing && !score;
    bar.show(score, ctrl.orientation());
    board.setShapes(move ? [{ orig: move.slice(0, 2), dest: move.slice(2, 4), brush: ARROW_BRUSH }] : []);
  }

  ctrl.addEventListener('position', (event) => {
    shown = event.detail;
    // Back in the game, the engine is the game's again.
    if (shown.mode === 'play') review.cancel();
    review.gameChanged();
    draw();
  });
  ctrl.addEventListener('orientation', draw);
  ctrl.addEventListener('analysis', () => {
    // An analysis started takes the engine: a review running stops.
    if (ctrl.analysis.running) review.cancel();
    draw();
  });
  ctrl.addEventListener('game', () => {
    review.cancel();
    review.render();
  });
  review.addEventListener('change', draw);

  ctrl.addEventListener('move', (event) => {
    const { move, by } = event.detail;
    sound.play(soundKind(move, by !== 'analysis' && ctrl.game.over()));
  });
  elements.sound.checked = sound.enabled;
  elements.sound.addEventListener('change', () => sound.setEnabled(elements.sound.checked));

  const notes = attachGameNotes(ctrl, { list: elements.moves, name: elements.opening, review });
  // The names wait until the engine has started (or failed to), so that on a slow line its download goes first.
  const loadNames = () => loadOpenings().then((index) => {
    ctrl.openings = index;
    notes();
    review.render();
  });
  const engine = ctrl.engine;
  if (engine.state !== 'loading') loadNames();
  else {
    engine.addEventListener('state', function started() {
      if (engine.state === 'loading') return;
      engine.removeEventListener('state', started);
      loadNames();
    });
  }

  return { review, bar, sound };
}
