// The review, the evaluation bar, the engine's arrow and the move sounds in headless Chromium against the page's
// own server: a short game with a hanged queen reviewed and the blunder marked, Kasparov-Topalov's costly-looking
// moves searched again before any is marked, the opening named, a review cancelled, the bar and
// arrow following the analysis (mates included), and sounds only once turned on. Screenshots of each state go to
// <build>/screenshots, at a laptop's size and a phone's.
import assert from 'node:assert/strict';
import { describe, it, before, after } from 'node:test';
import {
  ENGINE_START_MS, LAPTOP, PHONE, STATE_MS, TEST_MS, engineReady, openPage, setFen, shot, startBrowser, stopBrowser,
} from './chromium.js';

// Generous for a slow machine shared with other builds; the wait ends as soon as the review does.
const REVIEW_MS = 60000;
// Longer than the evaluation bar's slide to a new share.
const BAR_SLIDE_MS = 500;

// 1. e4 e5 2. Nf3 Qh4?? 3. Nxh4: Black puts its queen where the knight takes it.
const HANGED_QUEEN = '1. e4 e5 2. Nf3 Qh4 3. Nxh4 *';
const QUICK = 'quick';
// Kasparov-Topalov, Wijk aan Zee 1999, up to the sacrifice 24. Rxd4 cxd4 25. Re7+.
const KASPAROV_TOPALOV = '1. e4 d6 2. d4 Nf6 3. Nc3 g6 4. Be3 Bg7 5. Qd2 c6 6. f3 b5 7. Nge2 Nbd7 8. Bh6 Bxh6 '
  + '9. Qxh6 Bb7 10. a3 e5 11. O-O-O Qe7 12. Kb1 a6 13. Nc1 O-O-O 14. Nb3 exd4 15. Rxd4 c5 16. Rd1 Nb6 17. g3 Kb8 '
  + '18. Na5 Ba8 19. Bh3 d5 20. Qf4+ Ka7 21. Rhe1 d4 22. Nd5 Nbxd5 23. exd5 Qd6 24. Rxd4 cxd4 25. Re7+ *';

// The moves of the review kept with the game that its first searches found costly: [ply, SAN, verdict].
function candidates(page) {
  return page.evaluate(async () => {
    const { judgeMoves } = await import('./src/review.js');
    return judgeMoves(window.orlemTest.game.annotations.review).filter((move) => move.candidate)
      .map((move) => [move.ply, move.san, move.mark]);
  });
}

// The verdicts the move list shows beside the moves: [ply, the move's text].
function listMarks(page) {
  return page.$$eval('#moves .move-mark', (marks) => marks.map((mark) => [mark.parentElement.dataset.ply, mark.parentElement.textContent]));
}

async function loadPgn(page, text) {
  await page.fill('#pgn', text);
  await page.click('#pgn-form button[type="submit"]');
}

async function review(page, effort) {
  await page.selectOption('#review-effort', effort);
  await page.click('#review-start');
  await page.waitForText('#review-state', /^Reviewed/, { timeout: REVIEW_MS });
}

// chessground draws its shapes at the next frame: waits until the board shows this many arrows.
function arrows(page, count) {
  return page.waitForFunction((n) => document.querySelectorAll('#board svg.cg-shapes line').length === n, count,
    { timeout: STATE_MS });
}

// What the bar shows now, and what the analysis says it and the arrow should show.
function insight(page) {
  return page.evaluate(() => {
    const bar = document.querySelector('.eval-bar');
    const best = window.orlemTest.analysis.best;
    return {
      text: bar.querySelector('.eval-bar-text').textContent,
      white: bar.querySelector('.eval-bar-white').style.height,
      idle: bar.hasAttribute('data-idle'),
      best: best && { move: best.pv[0], score: best.score },
    };
  });
}

before(startBrowser);
after(stopBrowser);

describe('review, evaluation bar, arrow and sounds in Chromium', { timeout: TEST_MS }, () => {
  it('reviews a short game: the graph fills, the hanged queen is a blunder with the engine\'s move beside it', async () => {
    for (const [viewport, name] of [[LAPTOP, 'review'], [PHONE, 'review-phone']]) {
      const { page, errors, close } = await openPage(viewport);
      try {
        assert.equal(await page.textContent('#review-state'), 'Play or load a game to review it.');
        assert.equal(await page.isDisabled('#review-start'), true);
        // On the analysis side a loaded game stays as it is: in play, Orlem would answer its last move.
        await page.click('#mode-analyse');
        await loadPgn(page, HANGED_QUEEN);
        await review(page, QUICK);
        assert.equal(await page.getAttribute('#mode-analyse', 'aria-selected'), 'true', 'the review runs on the analysis side');
        assert.match(await page.textContent('#review-state'), /^Reviewed 6 positions in \d+\.\d s \(Quick: 100,000 nodes a position\)\.$/);
        assert.equal(await page.isHidden('#review-progress'), true);
        const line = await page.getAttribute('#review-graph .graph-line', 'd');
        assert.equal(line.match(/[ML]/g).length, 6, `a point for each position: ${line}`);
        const blunders = await page.$$eval('#review-marks .review-mark.blunder', (items) => items.map((item) => ({
          ply: item.dataset.ply, move: item.querySelector('.review-move').textContent, best: item.querySelector('.review-best').textContent,
        })));
        assert.deepEqual(blunders.map(({ ply, move }) => [ply, move]), [['4', '2… Qh4??']]);
        assert.match(await page.textContent('#review-marks .review-depth'), /^400,000 nodes: depth \d+ and \d+$/,
          'the verdict names the deeper searches it rests on');
        assert.deepEqual(await listMarks(page), [['4', 'Qh4??']], 'the move list shows the verdict beside the move');
        const accuracy = await page.$$eval('#review-summary td[data-accuracy]', (cells) => cells.map((cell) => cell.textContent));
        assert.equal(accuracy.length, 2);
        assert.ok(accuracy.every((text) => /^\d+%$/.test(text)), accuracy.join());
        assert.ok(parseInt(accuracy[1], 10) < parseInt(accuracy[0], 10), `Black, who hanged the queen, is less accurate: ${accuracy}`);
        // The opening reached, under the move list, in the review and in the PGN the page writes.
        assert.equal(await page.textContent('#opening-slot'), 'Opening: C40 King\'s Knight Opening');
        assert.equal(await page.textContent('#review-opening'), 'Opening: C40 King\'s Knight Opening');
        const pgn = await page.evaluate(() => window.orlemTest.pgn());
        assert.ok(pgn.includes('[ECO "C40"]') && pgn.includes('[Opening "King\'s Knight Opening"]'), pgn);
        assert.match(blunders[0].best, /^best [KQRBN]?[a-h]?x?[a-h][1-8]/);
        assert.notEqual(blunders[0].best, 'best Qh4');
        assert.equal(await page.count('#review-graph .graph-dot.blunder'), 1);
        assert.equal(await page.textContent('#review-summary tbody tr:nth-child(2) td[data-mark="blunder"]'), '1');
        assert.equal(await page.textContent('#review-summary tbody tr:nth-child(1) td[data-mark="blunder"]'), '0');
        assert.match(await page.textContent('.review .hint'), /inaccuracy \?! 5 points of 100 or more, a mistake \? 10, a blunder \?\? 15/);
        // The game's last position is a reviewed one: the bar and arrow show the review's findings there.
        await arrows(page, 1);
        assert.equal((await insight(page)).idle, false);
        await page.scrollIntoView('.review');
        await shot(page, name);

        // A marked move shows the position before it, where the engine's choice is drawn; the graph shows any.
        await page.click('#review-marks .review-mark.blunder button');
        assert.equal(await page.evaluate(() => window.orlemTest.line.ply), 3);
        assert.equal(await page.getAttribute('#review-graph .graph-cursor', 'visibility'), 'visible');
        await arrows(page, 1);
        const graph = await page.box('#review-graph svg');
        await page.mouse.click(graph.x + 2, graph.y + graph.height / 2);
        assert.equal(await page.evaluate(() => window.orlemTest.line.ply), 0, 'the graph\'s left edge is the start');

        // The review is kept with the game: a reload brings both back.
        await page.reload();
        await engineReady(page, ENGINE_START_MS);
        assert.match(await page.textContent('#review-state'), /^Reviewed \(Quick: 100,000 nodes a position\)\.$/);
        assert.equal(await page.count('#review-marks .review-mark.blunder'), 1);
        assert.deepEqual(errors, []);
      } finally {
        await close();
      }
    }
  });

  it('marks a costly move only once deeper searches before and after it agree, and names what each rests on', async () => {
    const { page, errors, close } = await openPage();
    try {
      await page.click('#mode-analyse');
      await loadPgn(page, KASPAROV_TOPALOV);
      assert.equal(await page.textContent('#opening-slot'), 'Opening: B07 Pirc Defense');
      await review(page, QUICK);
      // At 100,000 nodes 8. Bh6 looks like an inaccuracy (+0.18 before, -0.37 after); at 400,000 the two positions
      // are +0.13 and -0.19, no mark. 25. Re7+ is found costly at both efforts: Orlem's own search sees the
      // sacrifice through only near 100 million nodes, so its verdict is the engine's, confirmed.
      assert.deepEqual(await candidates(page), [[15, 'Bh6', null], [49, 'Re7+', 'blunder']]);
      assert.deepEqual(await listMarks(page), [['49', 'Re7+??']]);
      const marked = await page.$$eval('#review-marks .review-mark', (items) => items.map((item) => [
        item.querySelector('.review-move').textContent, item.querySelector('.review-depth').textContent]));
      assert.equal(marked.length, 1);
      assert.equal(marked[0][0], '25. Re7+??');
      assert.match(marked[0][1], /^400,000 nodes: depth \d+ and \d+$/);
      assert.equal(await page.textContent('#review-opening'), 'Opening: B07 Pirc Defense');
      await shot(page, 'review-confirmed');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('cancels a review: the progress goes, nothing is kept, and the engine is free for analysis', async () => {
    const { page, errors, close } = await openPage();
    try {
      await page.click('#mode-analyse');
      await loadPgn(page, '1. d4 Nf6 2. c4 g6 3. Nc3 Bg7 4. e4 d6 5. Nf3 O-O 6. Be2 e5 7. O-O Nc6 8. d5 Ne7 *');
      await page.selectOption('#review-effort', 'deep');
      await page.click('#review-start');
      await page.waitForText('#review-state', /^Reviewing: position [1-9][0-9]* /, { timeout: STATE_MS });
      assert.equal(await page.isVisible('#review-progress'), true);
      assert.equal(await page.isVisible('#review-graph'), true, 'the graph fills as the review goes');
      await shot(page, 'review-running');
      await page.click('#review-cancel');
      await page.waitForText('#review-state', /^Not reviewed yet\.$/, { timeout: STATE_MS });
      assert.equal(await page.isHidden('#review-progress'), true);
      assert.equal(await page.isHidden('#review-graph'), true);
      assert.equal(await page.evaluate(() => JSON.parse(localStorage.getItem('orlem.page'))?.annotations?.review), undefined);
      await page.click('#analysis-start');
      await page.waitForFunction(() => window.orlemTest.analysis.best !== null, null, { timeout: STATE_MS });
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('shows the analysis on the bar and the best move as an arrow, a mate as a full bar with #N', async () => {
    for (const [viewport, suffix] of [[LAPTOP, ''], [PHONE, '-phone']]) {
      const { page, errors, close } = await openPage(viewport);
      try {
        assert.equal((await insight(page)).idle, true, 'no evaluation while playing');
        await page.click('#mode-analyse');
        await page.click('#analysis-start');
        await page.waitForFunction(() => window.orlemTest.analysis.best?.depth >= 4, null, { timeout: STATE_MS });
        await arrows(page, 1);
        let shown = await insight(page);
        assert.equal(shown.idle, false);
        assert.equal(shown.text, shown.best.score);
        await shot(page, `evaluation-bar${suffix}`);

        // [position, bar's text, White's share, the mating move]
        const mates = [
          ['6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1', '#1', '100%', 'a1a8'],
          ['r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1', '#-1', '0%', 'a8a1'],
        ];
        for (const [fen, text, white, mate] of mates) {
          await setFen(page, fen);
          await page.waitForFunction((expected) => document.querySelector('.eval-bar-text').textContent === expected, text,
            { timeout: STATE_MS });
          await arrows(page, 1);
          shown = await insight(page);
          assert.equal(shown.white, white);
          assert.equal(shown.best.move, mate);
        }
        await page.evaluate(() => window.scrollTo(0, 0));
        // The bar's share slides to its place; the picture is taken once it is there.
        await page.waitForTimeout(BAR_SLIDE_MS);
        await shot(page, `evaluation-bar-mate${suffix}`);
        await page.click('#analysis-stop');
        await page.click('#mode-play');
        await arrows(page, 0);
        assert.equal((await insight(page)).idle, true, 'back in the game, nothing is shown');
        assert.deepEqual(errors, []);
      } finally {
        await close();
      }
    }
  });

  it('makes no sound until sounds are turned on, then a tone for each move, and keeps the choice', async () => {
    const { page, errors, close } = await openPage(LAPTOP);
    // Counts the notes the page starts, without a sound card.
    const countNotes = () => {
      window.notesStarted = 0;
      const start = OscillatorNode.prototype.start;
      OscillatorNode.prototype.start = function counted(...args) {
        window.notesStarted++;
        return start.apply(this, args);
      };
    };
    try {
      await page.evaluate(countNotes);
      await page.selectOption('#time-control', 'move:100');
      assert.equal(await page.isChecked('#sound'), false);
      await page.evaluate(() => window.orlemTest.move('e2', 'e4'));
      await page.waitForFunction(() => window.orlemTest.game.plies() === 2, null, { timeout: STATE_MS });
      assert.equal(await page.evaluate(() => window.notesStarted), 0, 'sounds are off at first');

      await page.check('#sound');
      await page.evaluate(() => window.orlemTest.move('d2', 'd4'));
      await page.waitForFunction(() => window.orlemTest.game.plies() === 4, null, { timeout: STATE_MS });
      await page.waitForFunction(() => window.notesStarted >= 2, null, { timeout: STATE_MS });
      await page.reload();
      await page.waitForSelector('#engine-status[data-state="ready"]', { timeout: ENGINE_START_MS });
      assert.equal(await page.isChecked('#sound'), true, 'the choice is kept');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
});
