// What a player keeps and uses, in headless Chromium: a game kept through a reload (and a kept state that cannot
// be read), a move list to step through, an analysis board apart from the game, analysis figures that mean what
// they say, the keyboard and the screen reader, and the player's controls. A screenshot of each new state goes to
// <build>/screenshots.
import assert from 'node:assert/strict';
import { describe, it, before, after } from 'node:test';
import { Chess } from 'chess.js';
import {
  LAPTOP, PHONE, STATE_MS, TEST_MS, answer, chooseTime, clickMove, drag, engineName, engineReady, gameLine, moveListText,
  openPage, plies, setFen, shot, startBrowser, stopBrowser, yourMove,
} from './chromium.js';

before(startBrowser);
after(stopBrowser);

const STORE_KEY = 'orlem.page';
// The whole suite's limit: each of its tests within the usual one.
const SUITE_MS = 16 * TEST_MS;
// How long a search runs while its figures are sampled.
const SAMPLE_MS = 4000;
const SAMPLE_EVERY_MS = 150;
// A game that ended by resignation, as a player pastes it: its players and its result are its own.
const RESIGNED_GAME = '[Event "Training"]\n[White "Kasparov, Garry"]\n[Black "Topalov, Veselin"]\n[Result "1-0"]\n\n' +
  '1. e4 d6 2. d4 Nf6 3. Nc3 g6 4. Be3 Bg7 1-0';
// How long the page is watched for a move that must not come.
const QUIET_MS = 1000;
// A reduced-mode analysis runs in steps of a second: this many of them are watched.
const REDUCED_SAMPLE_MS = 4500;

// Loads a PGN through the Position card.
async function loadPgn(page, text) {
  await page.fill('#pgn', text);
  await page.click('#pgn-form button[type="submit"]');
}

async function clipboardAfter(page, button) {
  await page.allowClipboard();
  await page.click(button);
  await page.waitForSelector('#position-message[data-kind="done"]', { timeout: STATE_MS });
  return page.evaluate(() => navigator.clipboard.readText());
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
    const { game, ply } = window.orlemTest.line;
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
        assert.equal(await page.count('#board cg-board piece:not(.ghost)'), 32);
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

      await page.focus('#board');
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
      await page.waitForFunction(() => window.orlemTest.line.game.plies() === 3);
      await anyAnalysisMove(page);
      await page.waitForFunction(() => window.orlemTest.line.game.plies() === 4);
      assert.deepEqual(await gameLine(page), game, 'the game is as it was');
      assert.equal(await page.count('#moves .move.sideline'), 2, 'the analysis line is marked');
      await page.waitForTimeout(1000);
      assert.deepEqual([await clockLeft(page, 'w'), await clockLeft(page, 'b')], times, 'the clocks stand still');
      await shot(page, 'analysis-line');

      // The line goes on from the end of the game: it can become the game's.
      assert.equal(await page.isEnabled('#line-continue'), true);
      await page.keyboard.press('ArrowLeft');
      await page.click('#line-drop');
      assert.equal(await page.evaluate(() => window.orlemTest.line.game.plies()), 2);
      assert.equal(await page.count('#moves .move.sideline'), 0);
      await drag(page, 'g1', 'f3');
      await page.waitForFunction(() => window.orlemTest.line.game.plies() === 3);
      // From an earlier position of the game the line is no continuation of it.
      await page.click('#moves .move[data-ply="1"]');
      await drag(page, 'b8', 'c6');
      await page.waitForFunction(() => window.orlemTest.line.game.plies() === 2);
      assert.equal(await page.isDisabled('#line-continue'), true);
      await page.click('#line-drop');
      await page.click('#moves .move[data-ply="2"]');
      await drag(page, 'g1', 'f3');
      await page.waitForFunction(() => window.orlemTest.line.game.plies() === 3);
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
      const snapshot = await page.accessibleText();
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
      await answer(page, true);
      await yourMove(page);
      for (const close of ['Escape', 'outside']) {
        await drag(page, 'a7', 'a8');
        await page.waitForSelector('.promotion', { timeout: STATE_MS });
        assert.equal(await page.evaluate(() => document.activeElement.dataset.role), 'queen');
        const picker = await page.accessibleText('.promotion');
        for (const piece of ['Queen', 'Knight', 'Rook', 'Bishop']) assert.match(picker, new RegExp(`button "${piece}"`));
        if (close === 'Escape') {
          await shot(page, 'promotion-focus');
          await page.keyboard.press('Escape');
        } else {
          await page.mouse.click(5, 5);
        }
        await page.waitForSelector('.promotion', { state: 'detached', timeout: STATE_MS });
        assert.deepEqual((await gameLine(page)).moves, [], `no move after ${close}`);
        assert.equal(await page.count('#board cg-board piece.pawn.white:not(.ghost)'), 2);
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
      assert.equal(await page.count('#board .cg-wrap.orientation-black'), 1);
      await shot(page, 'flipped');
      await page.click('#flip');
      await page.click('#resign');
      await answer(page, true);
      assert.equal(await page.textContent('#game-status'), '0-1 · Black wins: White resigned');
      await shot(page, 'resigned');

      // The header of a copied game, and a new game asks nothing once the game is over.
      await page.allowClipboard();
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
      assert.equal(await page.count('#board .cg-wrap.orientation-black'), 1, 'Black at the bottom');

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
      assert.equal(await page.count('#clock-top.low'), 0);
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

  it('keeps the game and the analysis board\'s own position through a reload, and names a part it cannot keep', async () => {
    const { page, errors, close } = await openPage();
    try {
      await chooseTime(page, 'clock:5+3');
      await typeMove(page, 'd4');
      await plies(page, 2);
      await yourMove(page);
      const game = await gameLine(page);
      // A position of its own on the analysis board, and a move from it.
      const fen = '4k3/8/8/8/8/8/8/R3K3 w Q - 0 1';
      await page.click('#mode-analyse');
      await setFen(page, fen);
      await page.waitForSelector('#position-message[data-kind="done"]', { timeout: STATE_MS });
      await drag(page, 'a1', 'a7');
      await page.waitForFunction(() => window.orlemTest.line.game.plies() === 1, null, { timeout: STATE_MS });

      await page.reload();
      await engineReady(page);
      assert.equal(await page.isHidden('#restore-note'), true, await page.textContent('#restore-note-text'));
      assert.deepEqual(await gameLine(page), game, 'the game is back');
      assert.equal(await page.getAttribute('#mode-analyse', 'aria-selected'), 'true');
      assert.deepEqual(await page.evaluate(() => window.orlemTest.line.game.line()), { fen, moves: ['a1a7'] },
        'the analysis board is back, from its own position');

      // An analysis board that cannot be played through: the game comes back all the same, and the note says so.
      const state = await kept(page);
      await plant(page, JSON.stringify({ ...state, line: { ...state.line, moves: ['e2e4'] } }));
      await page.reload();
      await engineReady(page);
      await page.waitForSelector('#restore-note:not([hidden])', { timeout: STATE_MS });
      assert.equal(await page.textContent('#restore-note-text'), 'The game kept from your last visit is back, but ' +
        'not the analysis board (the kept move e2e4 is not legal there).');
      assert.deepEqual(await gameLine(page), game);
      assert.equal(await page.inputValue('#time-control'), 'clock:5+3');
      await shot(page, 'restore-partial');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('shows a loaded game that is over as it ended, with its players, and plays on from a position only when asked', async () => {
    const { page, errors, close } = await openPage();
    try {
      await chooseTime(page, 'clock:1+0');
      await page.check('input[name="side"][value="b"]');
      await page.click('#new-game');
      await plies(page, 1);
      await loadPgn(page, RESIGNED_GAME);
      await answer(page, true);
      await page.waitForSelector('#position-message[data-kind="done"]', { timeout: STATE_MS });
      assert.equal(await page.textContent('#position-message'), 'Game loaded (8 plies), over: 1-0.');
      await page.waitForTimeout(QUIET_MS);
      assert.equal(await page.evaluate(() => window.orlemTest.game.plies()), 8, 'Orlem does not move');
      assert.equal(await page.evaluate(() => window.orlemTest.engine.searching), false);
      assert.equal(await page.getAttribute('#game-status', 'data-state'), 'over');
      assert.equal(await page.textContent('#game-status'), '1-0 · White wins: as recorded');
      assert.equal(await page.isHidden('#clock-bottom'), true, 'no clock');
      assert.equal(await page.isDisabled('#take-back'), true);
      assert.equal(await page.count('#board .cg-wrap.orientation-white'), 1, 'shown from White\'s side');
      const pgn = await clipboardAfter(page, '#copy-pgn');
      for (const header of ['White "Kasparov, Garry"', 'Black "Topalov, Veselin"', 'Result "1-0"']) {
        assert.ok(pgn.includes(`[${header}]`), `${header} in ${pgn}`);
      }
      assert.match(pgn, / 1-0$/);
      await shot(page, 'loaded-over');

      // The board turns in Analyse too.
      await page.click('#mode-analyse');
      await page.click('#flip');
      assert.equal(await page.count('#board .cg-wrap.orientation-black'), 1);
      await page.click('#mode-play');

      // Kept through a reload as it is; then a live game from a position of it, when the player asks.
      await page.reload();
      await engineReady(page);
      assert.equal(await page.getAttribute('#game-status', 'data-state'), 'over');
      // After 2. d4 it is Black's move, the player's.
      await page.click('#moves .move[data-ply="3"]');
      await page.click('#continue-here');
      await yourMove(page);
      assert.deepEqual((await gameLine(page)).moves, ['e2e4', 'd7d6', 'd2d4']);
      assert.equal(await page.evaluate(() => window.orlemTest.game.over()), false);
      const livePgn = await clipboardAfter(page, '#copy-pgn');
      for (const header of ['Event "Casual game"', `White "${engineName()}"`, 'Black "You"', 'Result "*"']) {
        assert.ok(livePgn.includes(`[${header}]`), `the new game is the page's: ${header} in ${livePgn}`);
      }
      await page.waitForSelector('#clock-bottom.running', { timeout: STATE_MS });
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('closes the Resign question when the flag falls, and a take back does not revive the game', async () => {
    const { page, errors, close } = await openPage();
    try {
      await chooseTime(page, 'clock:1+0');
      await typeMove(page, 'e4');
      await plies(page, 2);
      await yourMove(page);
      // Little time left on White's clock, through what the page keeps.
      await plant(page, JSON.stringify({ ...(await kept(page)), times: { w: 2500, b: 60000 } }));
      await page.reload();
      await engineReady(page);
      await page.click('#resume');
      await page.click('#resign');
      await page.waitForSelector('#ask[open]', { timeout: STATE_MS });
      await page.waitForSelector('#game-status[data-state="over"]', { timeout: STATE_MS });
      await page.waitForSelector('#ask:not([open])', { state: 'attached', timeout: STATE_MS });
      assert.equal(await page.textContent('#game-status'), '0-1 · Black wins: White lost on time');
      assert.equal(await page.isDisabled('#take-back'), true);
      await page.evaluate(() => window.orlemTest.takeBack());
      assert.equal(await page.evaluate(() => window.orlemTest.game.over()), true, 'still lost on time');
      assert.equal(await page.evaluate(() => window.orlemTest.game.plies()), 2);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('keeps the board\'s size and place when a clock game begins, with no empty evaluation bar beside it', async () => {
    for (const viewport of [LAPTOP, PHONE]) {
      const { page, errors, close } = await openPage(viewport);
      try {
        const before = await page.box('#board');
        assert.equal(await page.isHidden('#eval-bar-slot'), true, 'no bar while playing');
        await chooseTime(page, 'clock:5+3');
        await page.waitForSelector('#clock-bottom.running', { timeout: STATE_MS });
        assert.deepEqual(await page.box('#board'), before);
        await page.click('#mode-analyse');
        assert.equal(await page.isVisible('#eval-bar-slot'), true, 'the bar in Analyse');
        assert.deepEqual(errors, []);
      } finally {
        await close();
      }
    }
  });

  // [what replaces the position while Orlem thinks, how, the stale answer the engine then gives, the moves after]
  const replaced = [
    ['a take back', (page) => page.click('#take-back'), 'bestmove a2a3', () => []],
    ['a new game', async (page) => {
      await page.click('#new-game');
      await answer(page, true);
    }, 'bestmove a2a3', () => []],
    ['a loaded game', async (page) => {
      await loadPgn(page, '1. d4 *');
      await answer(page, true);
    }, 'bestmove h7h5', (fresh) => ['d2d4', fresh]],
  ];
  it('never plays an answer that comes after its position was replaced', async () => {
    const { page, errors, close } = await openPage();
    try {
      await chooseTime(page, 'move:500');
      for (const [what, replace, stale, after] of replaced) {
        // The answer to 1. e4 is held back until the position is gone, then given as `stale`.
        await page.evaluate((answerGiven) => {
          window.replies = [];
          window.engineReplies = (line, deliver) => {
            window.replies.push(line);
            if (window.replies.length === 1) window.release = () => deliver(answerGiven);
            else deliver(line);
          };
        }, stale);
        await typeMove(page, 'e4');
        await page.waitForFunction(() => window.replies.length === 1, null, { timeout: STATE_MS });
        await replace(page);
        await page.evaluate(() => window.release());
        await page.waitForFunction(() => !window.orlemTest.engine.searching && window.orlemTest.owner.kind === null &&
          window.orlemTest.play.thinking === false, null, { timeout: STATE_MS });
        await yourMove(page);
        const fresh = await page.evaluate(() => window.replies[1]?.split(' ')[1]);
        assert.deepEqual((await gameLine(page)).moves, after(fresh), `after ${what}`);
      }
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('says so when Orlem answers no legal move, and offers a restart or the game\'s end', async () => {
    const { page, errors, close } = await openPage();
    try {
      await chooseTime(page, 'move:100');
      await page.evaluate(() => {
        window.engineReplies = (line, deliver) => deliver(window.badReply ?? line);
      });
      // [the engine's answer, the alert, what the player chooses]
      const cases = [
        ['bestmove (none)', /^Orlem answered that it has no move, though it has legal moves here\./, '#restart'],
        ['bestmove e2e5', /^Orlem answered e2e5, which is not a legal move here\./, '#end-game'],
      ];
      for (const [reply, said, choice] of cases) {
        await page.evaluate((text) => {
          window.badReply = text;
        }, reply);
        await typeMove(page, (await gameLine(page)).moves.length === 0 ? 'e4' : 'd4');
        await page.waitForSelector('#alert:not([hidden])', { timeout: STATE_MS });
        assert.match(await page.textContent('#alert-text'), said);
        assert.equal(await page.getAttribute('#game-status', 'data-state'), 'trouble');
        assert.equal(await page.isVisible('#restart'), true);
        assert.equal(await page.isVisible('#end-game'), true);
        await shot(page, `bad-reply-${choice.slice(1)}`);
        const before = (await gameLine(page)).moves.length;
        await page.evaluate(() => {
          window.badReply = undefined;
        });
        await page.click(choice);
        if (choice === '#restart') {
          await plies(page, before + 1, STATE_MS);
          await yourMove(page);
        } else {
          await page.waitForSelector('#game-status[data-state="over"]', { timeout: STATE_MS });
          assert.equal(await page.textContent('#game-status'), 'Game ended: Orlem gave no legal move');
          assert.equal((await gameLine(page)).moves.length, before);
        }
        assert.equal(await page.isHidden('#alert'), true);
      }
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('in the reduced mode, keeps the deepest result of the analysis in the headline as each step starts again', async () => {
    const { page, errors, close } = await openPage(LAPTOP, { reduced: true });
    try {
      assert.match(await page.textContent('#engine-status'), /reduced mode$/);
      await page.click('#mode-analyse');
      await page.click('#analysis-start');
      const seen = [];
      const end = Date.now() + REDUCED_SAMPLE_MS;
      while (Date.now() < end) {
        seen.push(await page.evaluate(() => ({
          depth: Number(document.getElementById('analysis-depth').textContent) || 0,
          best: window.orlemTest.analysis.best?.depth ?? 0,
          score: document.getElementById('analysis-score').textContent,
          bar: document.querySelector('.eval-bar-text').textContent,
          shownScore: window.orlemTest.analysis.best?.score ?? '–',
        })));
        await page.waitForTimeout(SAMPLE_EVERY_MS);
      }
      for (let i = 1; i < seen.length; i++) {
        assert.ok(seen[i].depth >= seen[i - 1].depth && seen[i].best >= seen[i - 1].best,
          `the headline never goes back to a shallower depth: ${seen.map((s) => `${s.depth}/${s.best}`)}`);
      }
      const last = seen.at(-1);
      assert.equal(last.score, last.shownScore, 'the score is the deepest line\'s');
      assert.equal(last.bar, last.shownScore, 'and so is the bar');
      const deepestRow = Number(await page.textContent('#analysis-lines tr td'));
      assert.ok(last.best >= deepestRow, `the headline is as deep as the table (${last.best}, ${deepestRow})`);
      await page.click('#analysis-stop');
      await page.waitForSelector('#analysis-state[data-state="stopped"]', { timeout: STATE_MS });
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
});
