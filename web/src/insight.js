// Attaches what helps a player read a game to the page, through the page's hooks (main.js says what they are):
// the evaluation bar and the engine's arrow, the review card, and the move sounds with their switch.
import { createEvalBar } from './evalbar.js';
import { ReviewPanel, engineAnalyse } from './reviewpanel.js';
import { Sound, soundKind } from './sound.js';

const ARROW_BRUSH = 'paleBlue';

// elements: {bar (the bar's slot), review (the review's slot), sound (the sounds' check box)}.
export function attachInsight(hooks, elements) {
  const bar = createEvalBar(elements.bar);
  const sound = new Sound();
  const search = engineAnalyse(hooks.engine);
  let shown = null;
  let analysis = null;
  let orientation = 'w';

  const review = new ReviewPanel(elements.review, {
    line: () => hooks.game().line(),
    // The review runs on the analysis side, where the game waits with its clock paused, with the engine to itself.
    prepare: async () => {
      hooks.setMode('analyse');
      await hooks.analysis.stop();
    },
    analyse: search,
    pick: (ply) => hooks.showPly(ply),
    stored: () => hooks.game().annotations?.review ?? null,
    store: (finished) => {
      const game = hooks.game();
      game.annotations = { ...game.annotations, review: finished };
      hooks.saveSoon();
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
  // in Play only the review's, once the game is over. A game being played shows neither.
  function draw() {
    const line = shownLine();
    const reviewed = line ? review.positionFor(line) : null;
    review.setCurrent(reviewed ? line.moves.length : null);
    const analysing = shown?.mode === 'analyse';
    const live = analysing && analysis?.best ? analysis.best : null;
    const showReview = reviewed && (analysing || hooks.game().over());
    const score = live ? live.whiteScore : showReview && reviewed.score ? reviewed.score : null;
    const move = live ? live.pv[0] : showReview ? reviewed.best : null;
    bar.show(score, orientation);
    hooks.board.setShapes(move ? [{ orig: move.slice(0, 2), dest: move.slice(2, 4), brush: ARROW_BRUSH }] : []);
  }

  hooks.events.addEventListener('position', (event) => {
    shown = event.detail;
    orientation = hooks.orientation();
    // Back in the game, the engine is the game's again.
    if (shown.mode === 'play') review.cancel();
    review.gameChanged();
    draw();
  });
  hooks.events.addEventListener('orientation', () => {
    orientation = hooks.orientation();
    draw();
  });
  hooks.events.addEventListener('analysis', (event) => {
    analysis = event.detail;
    // An analysis started takes the engine: a review running stops.
    if (analysis.running) review.cancel();
    draw();
  });
  hooks.events.addEventListener('game', () => {
    review.cancel();
    review.render();
  });
  review.addEventListener('change', draw);

  hooks.events.addEventListener('move', (event) => {
    const { move, by } = event.detail;
    sound.play(soundKind(move, by !== 'analysis' && hooks.game().over()));
  });
  elements.sound.checked = sound.enabled;
  elements.sound.addEventListener('change', () => sound.setEnabled(elements.sound.checked));

  return { review, bar, sound };
}
