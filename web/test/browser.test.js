// The page in headless Chromium: loading, a move by mouse and the reply, a whole game, analysis, refused input, a
// killed worker, and the static bundle. A screenshot of each state goes to <build>/screenshots.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it, before, after } from 'node:test';
import { start } from '../server.js';
import {
  BUILD, ENGINE_START_MS, GAME_MS, LAPTOP, LOSS_NOTICED_MS, MAX_PLIES, PHONE, REPLY_SLACK_MS, REPO, STATE_MS, TEST_MS,
  answer, assertLegal, chooseTime, clickMove, drag, engineName, engineReady, gameLine, killEngineWorker, moveListText,
  openPage, plies, random, setFen, shot, startBrowser, startServerHolding, stopBrowser, url, yourMove,
} from './chromium.js';

// Notes in the page, from now on, when the game's status first takes each state (window.stateTimes, in the
// page's own clock): a time measured there counts from the event itself, not from when the test saw it.
function noteStates(page) {
  return page.evaluate(() => {
    const status = document.getElementById('game-status');
    window.stateTimes = {};
    new MutationObserver(() => {
      window.stateTimes[status.dataset.state] ??= performance.now();
    }).observe(status, { attributes: true, attributeFilter: ['data-state'] });
  });
}

before(startBrowser);
after(stopBrowser);

describe('the page in Chromium', { timeout: TEST_MS }, () => {
  it('loads with no console error, shows the engine\'s name, fits a laptop and a phone, writes nothing', async () => {
    const laptop = await openPage(LAPTOP);
    try {
      assert.equal(await laptop.page.evaluate(() => crossOriginIsolated), true);
      assert.equal(await laptop.page.textContent('#engine-status'), `${engineName()} · ready`);
      assert.equal(await laptop.page.textContent('#engine-name'), 'Orlem_m2_4_Beta_21_03_2009');
      assert.equal(await laptop.page.textContent('#game-status'), 'Your move (White)');
      assert.equal(await laptop.page.count('#board cg-board piece:not(.ghost)'), 32);
      await shot(laptop.page, 'start');
      const board = await laptop.page.box('#board');
      const panel = await laptop.page.box('.panel');
      assert.ok(board.y + board.height <= LAPTOP.height, 'the board fits the laptop screen');
      assert.ok(panel.x >= board.x + board.width, 'on a laptop the panel stands beside the board');

      // A visit that changes nothing writes nothing back at its start: the state written when the page is ready
      // is the one read, and a save already asked for runs before a task queued after it.
      await laptop.page.addInitScript(() => {
        window.stateWrites = 0;
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function (key, value) {
          if (key === 'orlem.page') window.stateWrites++;
          return setItem.call(this, key, value);
        };
      });
      await laptop.page.reload();
      await engineReady(laptop.page);
      await yourMove(laptop.page);
      assert.equal(await laptop.page.evaluate(() => new Promise((done) => setTimeout(() => done(window.stateWrites)))), 0);
      assert.deepEqual(laptop.errors, []);
    } finally {
      await laptop.close();
    }

    const phone = await openPage(PHONE);
    try {
      const board = await phone.page.box('#board');
      const panel = await phone.page.box('.panel');
      assert.ok(board.x >= 0 && board.x + board.width <= PHONE.width, 'the board fits the phone\'s width');
      assert.ok(board.width >= PHONE.width * 0.9, 'the board takes most of the phone\'s width');
      assert.ok(panel.y >= board.y + board.height, 'on a phone the panel stands under the board');
      const scrollWidth = await phone.page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(scrollWidth <= PHONE.width, `nothing is wider than the phone (${scrollWidth} px)`);
      await shot(phone.page, 'phone');
      assert.deepEqual(phone.errors, []);
    } finally {
      await phone.close();
    }
  });

  it('answers a move made with the mouse within the chosen time, and a promotion through the picker', async () => {
    const { page, errors, close } = await openPage();
    try {
      const moveMs = 1000;
      await chooseTime(page, `move:${moveMs}`);
      await noteStates(page);
      await drag(page, 'e2', 'e4');
      await page.waitForSelector('#game-status[data-state="thinking"]', { timeout: STATE_MS });
      await shot(page, 'thinking');
      await yourMove(page);
      // From the moment the page says Orlem thinks to the moment it gives the move back.
      const elapsed = await page.evaluate(() => window.stateTimes['your-move'] - window.stateTimes.thinking);
      const line = await gameLine(page);
      assert.equal(line.moves.length, 2, `one reply to e2e4: ${line.moves}`);
      assert.equal(line.moves[0], 'e2e4');
      assertLegal(line);
      assert.ok(elapsed < moveMs + REPLY_SLACK_MS, `reply after ${elapsed} ms`);
      assert.equal(await page.count('#board square.last-move'), 2, 'the reply is highlighted');
      assert.match(await moveListText(page), /^1\. e4 \S+$/);
      await shot(page, 'playing');

      // A pawn on the seventh: the picker offers four pieces, and the knight is what is played.
      await setFen(page, '8/P5k1/8/8/8/8/6KP/8 w - - 0 1');
      await answer(page, true);
      await yourMove(page);
      await drag(page, 'a7', 'a8');
      await page.waitForSelector('.promotion-choice[data-role="knight"]', { timeout: STATE_MS });
      assert.equal(await page.count('.promotion-choice'), 4);
      await shot(page, 'promotion');
      await page.click('.promotion-choice[data-role="knight"]');
      await plies(page, 2);
      await yourMove(page);
      const promoted = await gameLine(page);
      assert.equal(promoted.moves[0], 'a7a8n');
      assertLegal(promoted);
      assert.match(await moveListText(page), /^1\. a8=N /);

      // Take back: to the person's move before the promotion, with the pawn on the seventh again.
      await page.click('#take-back');
      await yourMove(page);
      assert.deepEqual((await gameLine(page)).moves, []);
      assert.equal(await page.count('#board cg-board piece.pawn.white:not(.ghost)'), 2);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('plays on a clock: both clocks shown, the mover\'s running, the engine\'s time spent from its own', async () => {
    const { page, errors, close } = await openPage();
    try {
      await chooseTime(page, 'clock:1+0');
      assert.equal(await page.textContent('#clock-bottom'), 'You (White)  1:00');
      assert.equal(await page.textContent('#clock-top'), 'Orlem (Black)  1:00');
      await page.waitForSelector('#clock-bottom.running', { timeout: STATE_MS });
      await drag(page, 'e2', 'e4');
      await plies(page, 2);
      await page.waitForSelector('#clock-bottom.running', { timeout: STATE_MS });
      const engineLeft = await page.evaluate(() => window.orlemTest.play.timeLeft('b'));
      assert.ok(engineLeft > 0 && engineLeft < 60000, `Orlem's clock ran while it thought: ${engineLeft} ms left`);
      assert.match(await page.textContent('#clock-top'), /^Orlem \(Black\)  (1:00|0:[0-5]\d)$/);
      await page.waitForFunction(() => document.getElementById('clock-bottom').textContent !== 'You (White)  1:00', null,
        { timeout: STATE_MS });
      assertLegal(await gameLine(page));
      await shot(page, 'clock');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('plays a whole game at a fast setting to a result with its reason', async () => {
    const { page, errors, close } = await openPage();
    try {
      await chooseTime(page, 'move:100');
      await page.check('input[name="side"][value="b"]');
      await page.click('#new-game');
      const next = random(24);
      const deadline = Date.now() + GAME_MS;
      for (let ply = 0; ply < MAX_PLIES; ply++) {
        await page.waitForSelector('#game-status[data-state="your-move"], #game-status[data-state="over"]',
          { timeout: STATE_MS });
        if (await page.getAttribute('#game-status', 'data-state') === 'over') break;
        assert.ok(Date.now() < deadline, 'the game ends in time');
        const moves = await page.evaluate(() => window.orlemTest.legalMoves());
        const move = moves[Math.floor(next() * moves.length)];
        const before = (await gameLine(page)).moves.length;
        await clickMove(page, move.slice(0, 2), move.slice(2, 4));
        if (move.length > 4) await page.click(`.promotion-choice[data-role="${{ q: 'queen', n: 'knight', r: 'rook', b: 'bishop' }[move[4]]}"]`);
        await plies(page, before + 1);
      }
      const status = await page.textContent('#game-status');
      assert.equal(await page.getAttribute('#game-status', 'data-state'), 'over', `the game ended: ${status}`);
      assert.match(status, /^(1-0|0-1|1\/2-1\/2) · (White wins|Black wins|Draw): (checkmate|stalemate|threefold repetition|fifty-move rule|insufficient material)$/);
      const chess = assertLegal(await gameLine(page));
      assert.ok(chess.isGameOver(), 'chess.js agrees that the game is over');
      await shot(page, 'game-over');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('analyses with rising depths, stops on Stop, and starts again after a move on the board', async () => {
    const { page, errors, close } = await openPage();
    const wantedDepth = 6;
    const depths = () => page.$$eval('#analysis-lines tr td:first-child', (cells) => cells.map((c) => Number(c.textContent)));
    try {
      await page.click('#mode-analyse');
      await page.click('#analysis-start');
      await page.waitForFunction((depth) => {
        const first = document.querySelector('#analysis-lines tr td');
        return first && Number(first.textContent) >= depth;
      }, wantedDepth, { timeout: STATE_MS });
      assert.equal(await page.getAttribute('#engine-status', 'data-state'), 'busy');
      const shown = await depths();
      assert.deepEqual(shown, [...shown].sort((a, b) => b - a), 'deepest first');
      assert.equal(new Set(shown).size, shown.length, 'one row a depth');
      assert.ok(shown.length >= wantedDepth - 1, `several depths: ${shown}`);
      assert.match(await page.textContent('#analysis-score'), /^([+-]?\d+\.\d\d|#-?\d+)$/);
      assert.match(await page.textContent('#analysis-pv'), /^1\. [a-hNBRQKO]/);
      assert.match(await page.textContent('#analysis-nps'), /^[\d,]+ kn\/s$/);
      assert.match(await page.textContent('#analysis-nodes'), /^[\d,]+$/);
      await shot(page, 'analysis-running');

      await page.click('#analysis-stop');
      await page.waitForSelector('#analysis-state[data-state="stopped"]', { timeout: STATE_MS });
      await engineReady(page);
      assert.equal(await page.evaluate(() => window.orlemTest.engine.searching), false, 'the engine answered "stop"');
      const stoppedAt = await depths();
      await shot(page, 'analysis-stopped');

      await page.click('#analysis-start');
      await page.waitForSelector('#analysis-state[data-state="running"]');
      await drag(page, 'd2', 'd4');
      await page.waitForFunction(() => /^1… /.test(document.getElementById('analysis-pv').textContent), null,
        { timeout: STATE_MS });
      assert.deepEqual((await gameLine(page)).moves, [], 'a move of the analysis is not the game\'s');
      assert.deepEqual(await page.evaluate(() => window.orlemTest.line.game.line().moves), ['d2d4']);
      assert.equal(await page.getAttribute('#analysis-state', 'data-state'), 'running');
      await page.click('#analysis-stop');
      await engineReady(page);
      assert.ok(stoppedAt.length > 0);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('copies the game as PGN and the position as FEN, loads a PGN and sets a FEN', async () => {
    const { page, errors, close } = await openPage();
    try {
      await page.allowClipboard();
      const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
      await chooseTime(page, 'move:500');
      await drag(page, 'e2', 'e4');
      await plies(page, 2);
      await yourMove(page);
      await page.click('#copy-pgn');
      await page.waitForSelector('#position-message[data-kind="done"]', { timeout: STATE_MS });
      const pgn = await clipboard();
      assert.match(pgn, /\[White "You"\]/);
      assert.match(pgn, /\[Black "Orlem 1\.0\.0"\]/);
      assert.match(pgn, /\n1\. e4 \S+ \*$/);
      await page.click('#copy-fen');
      await page.waitForFunction(() => document.getElementById('position-message').textContent === 'FEN copied.');
      assert.equal(await clipboard(), await page.evaluate(() => window.orlemTest.game.fen()));

      // A game in progress is replaced only after a yes, by a PGN as by a FEN; kept, it stays as it was.
      const playing = await gameLine(page);
      const loadPgn = async () => {
        await page.fill('#pgn', '[Event "Loaded"]\n\n1. d4 d5 2. c4');
        await page.click('#pgn-form button[type="submit"]');
      };
      for (const replace of [loadPgn, () => setFen(page, '4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1')]) {
        await replace();
        await answer(page, false);
        await page.waitForSelector('#position-message[data-kind="done"]', { timeout: STATE_MS });
        assert.match(await page.textContent('#position-message'), /^The game goes on/);
        assert.deepEqual(await gameLine(page), playing, 'the game in progress is kept');
      }

      // A loaded game that is not over goes on from its last position: here it is Orlem's move.
      await loadPgn();
      await answer(page, true);
      await page.waitForSelector('#position-message[data-kind="done"]', { timeout: STATE_MS });
      assert.equal(await page.textContent('#position-message'), 'Game loaded (3 plies).');
      await plies(page, 4);
      const loaded = await gameLine(page);
      assert.deepEqual(loaded.moves.slice(0, 3), ['d2d4', 'd7d5', 'c2c4']);
      assertLegal(loaded);
      await yourMove(page);

      await setFen(page, '4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1');
      await answer(page, true);
      await page.waitForSelector('#position-message[data-kind="done"]', { timeout: STATE_MS });
      assert.equal(await page.textContent('#position-message'), 'Position set.');
      assert.deepEqual(await gameLine(page), { fen: '4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1', moves: [] });
      assert.equal(await page.count('#board cg-board piece:not(.ghost)'), 4);
      await clickMove(page, 'e1', 'g1');
      await plies(page, 2);
      assert.equal((await gameLine(page)).moves[0], 'e1g1');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('refuses a bad FEN or PGN with the reason, keeping the position, and a Hash beyond the engine\'s', async () => {
    const { page, errors, close } = await openPage();
    // [the form, the text, a pattern of the message]
    const refusals = [
      ['fen', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1', /^FEN refused: Invalid FEN: .+/],
      ['fen', '4k3/4R3/8/8/8/8/8/4K3 w - - 0 1', /^FEN refused: .*Black is in check but it is White's move/],
      ['pgn', '1. e4 e5 2. Ke3', /^PGN refused: move 2 for White, "Ke3", is not a legal move in that position\.$/],
      ['pgn', '1. e4 e5 2. Nf3 {unclosed', /^PGN refused: this is not a game in PGN notation: the text cannot be read from line 1, column \d+ on\.$/],
      ['pgn', '   ', /^PGN refused: there is no text to read\.$/],
    ];
    try {
      await drag(page, 'e2', 'e4');
      await plies(page, 2);
      await yourMove(page);
      const before = await gameLine(page);
      for (const [form, text, message] of refusals) {
        if (form === 'fen') {
          await setFen(page, text);
        } else {
          await page.fill('#pgn', text);
          await page.click('#pgn-form button[type="submit"]');
        }
        await page.waitForSelector('#position-message[data-kind="refused"]', { timeout: STATE_MS });
        assert.match(await page.textContent('#position-message'), message);
        assert.deepEqual(await gameLine(page), before, 'the game is unchanged');
        if (form === 'fen' && text === refusals[0][1]) await shot(page, 'bad-fen');
      }
      await page.click('details:has(#hash-form) summary');
      await page.fill('#hash', '2000');
      await page.click('#hash-form button[type="submit"]');
      assert.match(await page.textContent('#hash-message'), /^Refused: the hash size must be a whole number from 1 to 1024 MB\.$/);
      await page.fill('#hash', '16');
      await page.click('#hash-form button[type="submit"]');
      await page.waitForSelector('#hash-message[data-kind="done"]', { timeout: STATE_MS });
      assert.equal(await page.textContent('#hash-message'), 'The hash table is 16 MB.');

      // The field's limits are the engine's own: an engine that offers other ones, restarted, moves them.
      await page.evaluate(() => {
        window.engineLines = (line) => line.replace(/^(option name Hash .*) min \d+ max \d+$/, '$1 min 2 max 300');
        return window.orlemTest.startEngine();
      });
      await engineReady(page);
      assert.deepEqual(await page.$eval('#hash', (field) => [field.min, field.max, field.value, field.disabled]),
        ['2', '300', '16', false]);
      for (const size of ['301', '1']) {
        await page.fill('#hash', size);
        await page.click('#hash-form button[type="submit"]');
        assert.equal(await page.textContent('#hash-message'), 'Refused: the hash size must be a whole number from 2 to 300 MB.');
      }
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('reports a worker killed while it thinks, restarts the engine, which answers, and plays on', async () => {
    const { page, errors, close } = await openPage();
    const moveMs = 3000;
    try {
      await chooseTime(page, `move:${moveMs}`);
      await drag(page, 'e2', 'e4');
      await page.waitForSelector('#game-status[data-state="thinking"]', { timeout: STATE_MS });
      await killEngineWorker(page);
      await page.waitForSelector('#alert:not([hidden])', { timeout: LOSS_NOTICED_MS });
      assert.match(await page.textContent('#alert-text'), /^The engine stopped responding.* The game on the board is kept\.$/);
      assert.equal(await page.getAttribute('#engine-status', 'data-state'), 'lost');
      assert.equal(await page.textContent('#game-status'), 'Waiting for the engine…');
      assert.deepEqual((await gameLine(page)).moves, ['e2e4']);
      await shot(page, 'engine-lost');

      // The new engine is asked for the move the lost one owed.
      await page.click('#restart');
      await engineReady(page, ENGINE_START_MS);
      assert.equal(await page.isHidden('#alert'), true);
      await plies(page, 2, ENGINE_START_MS + moveMs + REPLY_SLACK_MS);
      await yourMove(page);
      await shot(page, 'restarted');
      await chooseTime(page, 'move:500');
      await drag(page, 'g1', 'f3');
      await plies(page, 4);
      const line = await gameLine(page);
      assert.equal(line.moves[2], 'g1f3');
      assertLegal(line);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  // Answers as a server that lacks the file.
  const missing = (response) => {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return true;
  };
  // [what goes wrong, what the server holds back (startServerHolding), the message, the engine's state, whether
  // Restart is offered, the screenshot]
  const failures = [
    ['the engine\'s file is missing', (file, response) => file === '/engine/orlem-engine.js' && missing(response),
      /^Orlem could not start: .*could not be loaded/, 'failed', true, 'load-failed'],
  ];
  for (const [trouble, hold, message, state, restartOffered, screenshot] of failures) {
    it(`says so when ${trouble}`, async () => {
      const held = await startServerHolding(hold);
      const { page, close } = await openPage(LAPTOP, { base: held.url, waitForEngine: false });
      try {
        await page.waitForSelector('#alert:not([hidden])', { timeout: ENGINE_START_MS });
        assert.match(await page.textContent('#alert-text'), message);
        assert.equal(await page.getAttribute('#engine-status', 'data-state'), state);
        assert.equal(await page.isVisible('#restart'), restartOffered);
        assert.equal(await page.textContent('#game-status'), 'Waiting for the engine…');
        await shot(page, screenshot);
      } finally {
        await close();
        held.server.closeAllConnections();
        held.server.close();
      }
    });
  }

  it('works from the static bundle that scripts/package-web makes', async () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'orlem-web-bundle-'));
    let bundleServer;
    try {
      const zip = path.join(work, 'orlem-web.zip');
      execFileSync(path.join(REPO, 'scripts', 'package-web'), [BUILD, zip], { stdio: 'pipe' });
      execFileSync('cmake', ['-E', 'tar', 'xf', zip], { cwd: work, stdio: 'pipe' });
      const folder = path.join(work, 'orlem-web');
      for (const file of ['index.html', 'README.txt', 'LICENSE', 'engine/orlem-worker.js', 'vendor/chessground/LICENSE']) {
        assert.ok(fs.existsSync(path.join(folder, file)), file);
      }
      let bundleUrl;
      ({ server: bundleServer, url: bundleUrl } = await start({ port: 0, staticDir: folder }));
      const { page, errors, close } = await openPage(LAPTOP, { base: bundleUrl });
      try {
        assert.equal(await page.textContent('#engine-name'), 'Orlem_m2_4_Beta_21_03_2009');
        await drag(page, 'e2', 'e4');
        await plies(page, 2);
        assert.deepEqual(errors, []);
      } finally {
        await close();
      }
    } finally {
      bundleServer?.close();
      fs.rmSync(work, { recursive: true, force: true });
    }
  });
});
