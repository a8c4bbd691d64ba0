// What a player keeps and uses, in headless Chromium: a game kept through a reload (and a kept state that cannot
// be read), a move list to step through, an analysis board apart from the game, analysis figures that mean what
// they say, the keyboard and the screen reader, and the player's controls. A screenshot of each new state goes to
// <build>/screenshots.
import assert from 'node:assert/strict';
import { describe, it, before, after } from 'node:test';
import { Chess } from 'chess.js';
import {
  PHONE, STATE_MS, TEST_MS, chooseTime, clickMove, drag, engineReady, gameLine, moveListText, openPage, plies, setFen,
  shot, startBrowser, stopBrowser, yourMove,
} from './chromium.js';

before(startBrowser);
after(stopBrowser);

const STORE_KEY = 'orlem.page';
// The whole suite's limit: each of its tests within the usual one.
const SUITE_MS = 8 * TEST_MS;
// How long a search runs while its figures are sampled.
const SAMPLE_MS = 4000;
const SAMPLE_EVERY_MS = 150;

// Answers the page's question (the modal dialog) with its first or second button.
async function answer(page, yes) {
  await page.waitForSelector('#ask[open]', { timeout: STATE_MS });
  await page.click(`#ask button:nth-of-type(${yes ? 1 : 2})`);
  await page.waitForSelector('#ask:not([open])', { state: 'attached', timeout: STATE_MS });
}

async function typeMove(page, text) {
  await page.fill('#move-input', text);
  await page.press('#move-input', 'Enter');
}

// Puts a state where the page keeps it, for the next load: after the page's own saving as it is left.
function plant(page, text) {
  return page.evaluate(([key, value]) => {
    const put = () => localStorage.setItem(key, value);
    addEventListener('pagehide', put);
    document.addEventListener('visibilitychange', put);
  }, [STORE_KEY, text]);
}

// Plays, on the analysis board, the first legal move of its position.
async function anyAnalysisMove(page) {
  const move = await page.evaluate(() => {
    const { game, ply } = window.orlemTest.line();
    return game.chessAt(ply).moves({ verbose: true })[0].lan;
  });
  await drag(page, move.slice(0, 2), move.slice(2, 4));
}

function kept(page) {
  return page.evaluate((key) => JSON.parse(localStorage.getItem(key)), STORE_KEY);
}

function clockLeft(page, colour) {
  return page.evaluate((c) => window.orlemTest.play.timeLeft(c), colour);
}

describe('what a player keeps and uses', { timeout: SUITE_MS }, () => {
  it('keeps the game, the clocks, the side and Hash through a reload, paused until Resume', async () => {
    const { page, errors, close } = await openPage();
    try {
      await page.click('details:has(#hash-form) summary');
      await page.fill('#hash', '64');
      await page.click('#hash-form button[type="submit"]');
      await page.waitForSelector('#hash-message[data-kind="done"]', { timeout: STATE_MS });
      await chooseTime(page, 'clock:3+2');
      await drag(page, 'e2', 'e4');
      await plies(page, 2);
      await yourMove(page);
      await drag(page, 'g1', 'f3');
      await plies(page, 4);
      await yourMove(page);
      const before = await gameLine(page);
      const savedTimes = (await kept(page)).times;

      await page.reload();
      await engineReady(page);
      assert.deepEqual(await gameLine(page), before, 'the same moves from the same start');
      assert.equal(await page.getAttribute('#game-status', 'data-state'), 'paused');
      assert.equal(await page.isVisible('#resume'), true);
      assert.equal(await page.inputValue('#time-control'), 'clock:3+2');
      assert.equal(await page.evaluate(() => window.orlemTest.engine.hash), 64);
      assert.equal(await page.inputValue('#hash'), '64');
      assert.equal(await page.evaluate(() => window.orlemTest.play.runningClock()), null, 'no clock runs');
      const left = await clockLeft(page, 'w');
      assert.ok(Math.abs(left - savedTimes.w) < 2000, `White's time kept: ${left} against ${savedTimes.w}`);
      await page.waitForTimeout(1000);
      assert.equal(await clockLeft(page, 'w'), left, 'a paused clock does not run');
      assert.match(await moveListText(page), /^1\. e4 \S+ 2\. Nf3 \S+$/);
      await shot(page, 'restored-paused');

      await page.click('#resume');
      await page.waitForSelector('#clock-bottom.running', { timeout: STATE_MS });
      assert.equal(await page.getAttribute('#game-status', 'data-state'), 'your-move');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  // [what is kept, a pattern of the note]
  const unreadable = [
    ['{not json', /^The game kept from your last visit could not be read \(it is not in the form the page writes\), so a new game begins\.$/],
    [JSON.stringify({ version: 99, game: { fen: 'x', moves: [] } }), /saved by another version of the page \(99\)/],
    [JSON.stringify({ version: 1, human: 'w', controlValue: 'move:1000', times: null, mode: 'play', hash: 1,
      game: { fen: '8/8/8/8/8/8/8/4K3 w - - 0 1', moves: [] } }), /its game cannot be played through: .*missing black king/],
    [JSON.stringify({ version: 1, human: 'w', controlValue: 'move:1000', times: null, mode: 'play', hash: 1,
      game: { fen: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', moves: ['e2e4', 'e2e4'] } }),
    /the kept move e2e4 is not legal there/],
  ];
  it('drops a kept state it cannot read, with a note, and begins a new game', async () => {
    const { page, errors, close } = await openPage();
    try {
      for (const [text, note] of unreadable) {
        await plant(page, text);
        await page.reload();
        await engineReady(page);
        await page.waitForSelector('#restore-note:not([hidden])', { timeout: STATE_MS });
        assert.match(await page.textContent('#restore-note-text'), note);
        assert.deepEqual(await gameLine(page),
          { fen: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', moves: [] });
        assert.equal(await page.getAttribute('#game-status', 'data-state'), 'your-move');
        assert.equal(await page.locator('#board cg-board piece:not(.ghost)').count(), 32);
      }
      await shot(page, 'restore-refused');
      await page.click('#restore-note-close');
      assert.equal(await page.isHidden('#restore-note'), true);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('steps through the moves without changing the game, and asks before it goes on from an earlier one', async () => {
    const { page, errors, close } = await openPage();
    try {
      await chooseTime(page, 'move:100');
      for (const [typed, count] of [['e4', 2], ['Nf3', 4], ['f1c4', 6]]) {
        await typeMove(page, typed);
        await plies(page, count);
        await yourMove(page);
      }
      const game = await gameLine(page);
      const fenAfter = (ply) => {
        const chess = new Chess(game.fen);
        for (const move of game.moves.slice(0, ply)) chess.move(move);
        return chess.fen();
      };
      const shown = async () => ({ fen: await page.inputValue('#fen'), current: await page.textContent('#moves .current') });

      await page.locator('#board').focus();
      await page.keyboard.press('Home');
      assert.deepEqual(await shown(), { fen: fenAfter(0), current: 'Start' });
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowRight');
      assert.equal((await shown()).fen, fenAfter(2));
      assert.match(await page.textContent('#game-status'), /^Move 2 of 6 shown/);
      await page.click('#moves .move[data-ply="3"]');
      assert.equal((await shown()).fen, fenAfter(3));
      await page.keyboard.press('ArrowLeft');
      assert.equal((await shown()).fen, fenAfter(2));
      assert.equal(await page.getAttribute('#moves .current', 'data-ply'), '2');
      assert.deepEqual(await gameLine(page), game, 'stepping changes nothing of the game');
      await shot(page, 'stepping');

      // A move from the position after 1. e4 e5 (White to move): the page asks; kept, the game stays as it was.
      await drag(page, 'd2', 'd4');
      await answer(page, false);
      assert.deepEqual(await gameLine(page), game);
      await drag(page, 'd2', 'd4');
      await page.waitForSelector('#ask[open]');
      assert.match(await page.textContent('#ask'), /The 4 later moves are dropped/);
      await shot(page, 'continue-from-here');
      await answer(page, true);
      await page.waitForFunction(() => window.orlemTest.game.plies() === 4, null, { timeout: STATE_MS });
      await yourMove(page);
      const branched = await gameLine(page);
      assert.deepEqual(branched.moves.slice(0, 3), [...game.moves.slice(0, 2), 'd2d4']);
      await page.keyboard.press('End');
      assert.equal(await page.getAttribute('#moves .current', 'data-ply'), '4');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('analyses on a board of its own: its moves reach neither the game nor its clock, unless the player says so', async () => {
    const { page, errors, close } = await openPage();
    try {
      await chooseTime(page, 'clock:1+0');
      await drag(page, 'e2', 'e4');
      await plies(page, 2);
      await yourMove(page);
      const game = await gameLine(page);
      await page.click('#mode-analyse');
      const times = [await clockLeft(page, 'w'), await clockLeft(page, 'b')];
      assert.equal(await page.evaluate(() => window.orlemTest.play.runningClock()), null, 'the game waits, paused');
      await page.click('#analysis-start');
      await drag(page, 'd2', 'd4');
      await page.waitForFunction(() => window.orlemTest.line().game.plies() === 3);
      await anyAnalysisMove(page);
      await page.waitForFunction(() => window.orlemTest.line().game.plies() === 4);
      assert.deepEqual(await gameLine(page), game, 'the game is as it was');
      assert.equal(await page.locator('#moves .move.sideline').count(), 2, 'the analysis line is marked');
      await page.waitForTimeout(1000);
      assert.deepEqual([await clockLeft(page, 'w'), await clockLeft(page, 'b')], times, 'the clocks stand still');
      await shot(page, 'analysis-line');

      // The line goes on from the end of the game: it can become the game's.
      assert.equal(await page.isEnabled('#line-continue'), true);
      await page.keyboard.press('ArrowLeft');
      await page.click('#line-drop');
      assert.equal(await page.evaluate(() => window.orlemTest.line().game.plies()), 2);
      assert.equal(await page.locator('#moves .move.sideline').count(), 0);
      await drag(page, 'g1', 'f3');
      await page.waitForFunction(() => window.orlemTest.line().game.plies() === 3);
      // From an earlier position of the game the line is no continuation of it.
      await page.click('#moves .move[data-ply="1"]');
      await drag(page, 'b8', 'c6');
      await page.waitForFunction(() => window.orlemTest.line().game.plies() === 2);
      assert.equal(await page.isDisabled('#line-continue'), true);
      await page.click('#line-drop');
      await page.click('#moves .move[data-ply="2"]');
      await drag(page, 'g1', 'f3');
      await page.waitForFunction(() => window.orlemTest.line().game.plies() === 3);
      await page.click('#line-continue');
      await page.waitForSelector('#mode-play[aria-selected="true"]');
      await plies(page, 4);
      const continued = await gameLine(page);
      assert.deepEqual(continued.moves.slice(0, 3), [...game.moves, 'g1f3']);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('shows the nodes searched since the analysis began, never fewer, and "Done" when a mate ends the search', async () => {
    const { page, errors, close } = await openPage();
    try {
      await page.click('#mode-analyse');
      await page.click('#analysis-start');
      const seen = [];
      const end = Date.now() + SAMPLE_MS;
      while (Date.now() < end) {
        const text = await page.textContent('#analysis-nodes');
        if (text !== '–') seen.push(Number(text.replace(/,/g, '')));
        await page.waitForTimeout(SAMPLE_EVERY_MS);
      }
      assert.ok(new Set(seen).size > 3, `the count moves: ${seen}`);
      for (let i = 1; i < seen.length; i++) assert.ok(seen[i] >= seen[i - 1], `nodes only grow: ${seen}`);
      const depthNodes = await page.$$eval('#analysis-lines tr td:nth-child(3)',
        (cells) => cells.map((cell) => Number(cell.textContent.replace(/,/g, ''))));
      const total = Number((await page.textContent('#analysis-nodes')).replace(/,/g, ''));
      assert.ok(total >= depthNodes.reduce((a, b) => a + b, 0), 'the total holds every finished depth');
      assert.match(await page.textContent('#analysis-nps'), /^[\d,]+ kn\/s$/);
      await shot(page, 'analysis-nodes');

      await setFen(page, '6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1');
      await page.waitForSelector('#analysis-state[data-state="done"]', { timeout: STATE_MS });
      assert.match(await page.textContent('#analysis-state'), /^Done · depth \d+$/);
      assert.equal(await page.textContent('#analysis-score'), '#1');
      assert.equal(await page.textContent('#analysis-pv'), '1. Ra8#');
      await shot(page, 'analysis-done');
      await page.click('#analysis-stop');
      await engineReady(page);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('plays a typed move, announces every move, labels the board, and keeps the picker and the tabs on the keyboard', async () => {
    const { page, errors, close } = await openPage();
    try {
      await chooseTime(page, 'move:100');
      await typeMove(page, 'Nf3');
      await plies(page, 2);
      await yourMove(page);
      assert.equal((await gameLine(page)).moves[0], 'g1f3');
      assert.match(await page.textContent('#announce'), /^Orlem played (pawn|knight|bishop|rook|queen|king|castled) /);
      assert.equal(await page.getAttribute('#announce', 'aria-live'), 'polite');
      await typeMove(page, 'Ke8');
      assert.equal(await page.textContent('#move-message'), '"Ke8" is not a legal move here.');
      const snapshot = await page.locator('body').ariaSnapshot();
      assert.match(snapshot, /group "Chess board, White at the bottom\. After 1… \S+, White to move\."/);
      assert.match(snapshot, /textbox "Your move"/);
      assert.match(snapshot, /tab "Play" \[selected\]/);
      await shot(page, 'typed-move');

      // The tabs follow the arrow keys.
      await page.focus('#mode-play');
      await page.keyboard.press('ArrowRight');
      assert.equal(await page.getAttribute('#mode-analyse', 'aria-selected'), 'true');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'mode-analyse');
      await page.keyboard.press('ArrowLeft');
      assert.equal(await page.getAttribute('#mode-play', 'aria-selected'), 'true');

      // The picker takes the focus, reads its four pieces, and closes on Escape or a click outside it.
      await setFen(page, '8/P5k1/8/8/8/8/6KP/8 w - - 0 1');
      await yourMove(page);
      for (const close of ['Escape', 'outside']) {
        await drag(page, 'a7', 'a8');
        await page.waitForSelector('.promotion', { timeout: STATE_MS });
        assert.equal(await page.evaluate(() => document.activeElement.dataset.role), 'queen');
        const picker = await page.locator('.promotion').ariaSnapshot();
        for (const piece of ['Queen', 'Knight', 'Rook', 'Bishop']) assert.match(picker, new RegExp(`button "${piece}"`));
        if (close === 'Escape') {
          await shot(page, 'promotion-focus');
          await page.keyboard.press('Escape');
        } else {
          await page.mouse.click(5, 5);
        }
        await page.waitForSelector('.promotion', { state: 'detached', timeout: STATE_MS });
        assert.deepEqual((await gameLine(page)).moves, [], `no move after ${close}`);
        assert.equal(await page.locator('#board cg-board piece.pawn.white:not(.ghost)').count(), 2);
      }
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('resigns, flips the board, warns of low time, and takes the chosen side at the next game', async () => {
    const { page, errors, close } = await openPage();
    try {
      // Picking Black changes nothing until "New game".
      await page.check('input[name="side"][value="b"]');
      await page.waitForTimeout(1000);
      assert.deepEqual((await gameLine(page)).moves, []);
      assert.equal(await page.getAttribute('#game-status', 'data-state'), 'your-move');
      assert.match(await page.textContent('#play-message'), /from the next new game/);
      await page.check('input[name="side"][value="w"]');

      await chooseTime(page, 'move:100');
      await drag(page, 'e2', 'e4');
      await plies(page, 2);
      await yourMove(page);
      await page.click('#flip');
      assert.equal(await page.locator('#board .cg-wrap.orientation-black').count(), 1);
      await shot(page, 'flipped');
      await page.click('#flip');
      await page.click('#resign');
      await answer(page, true);
      assert.equal(await page.textContent('#game-status'), '0-1 · Black wins: White resigned');
      await shot(page, 'resigned');

      // The header of a copied game, and a new game asks nothing once the game is over.
      await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(page.url()).origin });
      await page.click('#copy-pgn');
      await page.waitForSelector('#position-message[data-kind="done"]');
      const pgn = await page.evaluate(() => navigator.clipboard.readText());
      assert.match(pgn, /\[Event "Casual game"\]/);
      assert.match(pgn, new RegExp(`\\[Site "${page.url().replace(/\?.*$/, '').replace(/[.]/g, '\\.')}"\\]`));
      assert.match(pgn, /\[Date "\d{4}\.\d\d\.\d\d"\]/);
      assert.match(pgn, /\[Result "0-1"\]/);
      await page.check('input[name="side"][value="b"]');
      await page.click('#new-game');
      await plies(page, 1);
      await yourMove(page);
      assert.equal(await page.locator('#board .cg-wrap.orientation-black').count(), 1, 'Black at the bottom');

      // A game in progress is not thrown away without a word.
      await drag(page, 'e7', 'e5');
      await plies(page, 3);
      await yourMove(page);
      await page.click('#new-game');
      await answer(page, false);
      assert.equal((await gameLine(page)).moves.length, 3);

      // A clock under ten seconds turns red (the times are set through what the page keeps).
      const state = await kept(page);
      await plant(page, JSON.stringify({ ...state, controlValue: 'clock:1+0', times: { w: 50000, b: 9000 } }));
      await page.reload();
      await engineReady(page);
      assert.equal(await page.getAttribute('#game-status', 'data-state'), 'paused');
      await page.click('#resume');
      await page.waitForSelector('#clock-bottom.low.running', { timeout: STATE_MS });
      assert.equal(await page.locator('#clock-top.low').count(), 0);
      await shot(page, 'low-time');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('keeps the refused FEN from the field, and fits a phone with the move list and analysis', async () => {
    const { page, errors, close } = await openPage(PHONE);
    try {
      await chooseTime(page, 'move:100');
      await clickMove(page, 'e2', 'e4');
      await plies(page, 2);
      await yourMove(page);
      await setFen(page, 'not a position');
      await page.waitForSelector('#position-message[data-kind="refused"]');
      assert.equal(await page.inputValue('#fen'), await page.evaluate(() => window.orlemTest.game.fen()),
        'the field shows the board again');
      await page.click('#mode-analyse');
      await page.click('#analysis-start');
      await page.waitForFunction(() => document.getElementById('analysis-nodes').textContent !== '–');
      const scrollWidth = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(scrollWidth <= PHONE.width, `nothing is wider than the phone (${scrollWidth} px)`);
      await shot(page, 'phone-analysis');
      await page.click('#analysis-stop');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
});
