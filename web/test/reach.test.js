// The page's reach in Chromium: Orlem's level chosen at New game and kept, links that open a position or a game and
// the Share buttons that make them, a screen reader told every end of a game and kept on the keyboard, and input
// too large for the page (a long paste, a PGN file of many games).
import assert from 'node:assert/strict';
import { describe, it, before, after } from 'node:test';
import { Chess } from 'chess.js';
import { worthText } from '../src/levelpick.js';
import { levelOf } from '../src/levels.js';
import { MAX_QUOTED } from '../src/quote.js';
import {
  ENGINE_START_MS, LAPTOP, STATE_MS, TEST_MS, answer, engineReady, gameLine, newContext, openPage, plies, random, shot,
  startBrowser, stopBrowser, url, yourMove,
} from './chromium.js';

before(startBrowser);
after(stopBrowser);

// The suite's limit: a test's limit for each of its tests.
const TESTS = 6;

async function typeMove(page, text) {
  await page.fill('#move-input', text);
  await page.press('#move-input', 'Enter');
}

// Sets a position (or loads a game) through the controller; a game in progress is replaced after the page's
// question.
async function replace(page, action, text) {
  const asks = await page.evaluate(() => window.orlemTest.play.inProgress());
  const done = page.evaluate(([name, argument]) => window.orlemTest[name](argument), [action, text]);
  if (asks) await answer(page, true);
  await done;
}

const position = (page, fen) => replace(page, 'setFen', fen);

// A page opened at an address of its own (a link), with its errors collected.
async function openAt(address) {
  const context = await newContext({ viewport: LAPTOP });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(address);
  await engineReady(page, ENGINE_START_MS);
  return { page, errors, close: () => context.close() };
}

// Keeps what the Copy and Share buttons copy, in window.copied.
function catchCopies(page) {
  return page.evaluate(() => {
    navigator.clipboard.writeText = async (text) => {
      window.copied = text;
    };
  });
}

const announced = (page) => page.textContent('#announce');

describe('the page\'s reach', { timeout: TESTS * TEST_MS }, () => {
  it('plays at the level chosen at New game, through the engine, no sooner than it thinks, and keeps it', async () => {
    const { page, errors, close } = await openPage();
    try {
      const lowest = levelOf(1);
      assert.equal(await page.count('#level option'), 8);
      await page.selectOption('#level', '1');
      assert.equal(await page.textContent('#level-worth'), worthText(lowest), 'the worth is the levels\' own');
      await page.click('#new-game');
      await yourMove(page);
      // Every search the engine is given, in order.
      await page.evaluate(() => {
        const engine = window.orlemTest.engine;
        const search = engine.search.bind(engine);
        window.searches = [];
        engine.search = (job) => {
          window.searches.push(job.go);
          return search(job);
        };
      });
      const moved = await page.evaluate(() => performance.now());
      await typeMove(page, 'e4');
      await plies(page, 2);
      const replied = await page.evaluate(() => performance.now());
      await yourMove(page);
      const searches = await page.evaluate(() => window.searches);
      // Level 1 looks at each of Black's 20 replies to 1.e4 to depth 1, then waits out its least thinking time.
      assert.ok(searches.length > 1 && searches.length <= 20, searches.join(' | '));
      assert.ok(searches.every((go) => /^depth 1 movetime \d+$/.test(go)), searches.join(' | '));
      assert.ok(replied - moved >= lowest.thinkMs, `answered after ${Math.round(replied - moved)} ms`);
      const pgn = await page.evaluate(() => window.orlemTest.pgn());
      assert.match(pgn, /\[Black "Orlem 1\.0\.0 \(level 1\)"\]/);

      // The level is kept with the game: a reload brings it back, and shows it chosen.
      await page.reload();
      await page.waitForSelector('#engine-status[data-state="ready"]', { timeout: STATE_MS });
      assert.equal(await page.evaluate(() => window.orlemTest.play.level), 1);
      assert.equal(await page.inputValue('#level'), '1');
      assert.equal((await gameLine(page)).moves.length, 2);
      await shot(page, 'level');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('opens #fen= and #pgn= links, asks before replacing a game in progress, and Share copies such links', async () => {
    const fen = '4k3/8/8/8/8/8/4P3/4K3 w - - 0 1';
    const pgn = '[Event "Shared"]\n[White "A"]\n[Black "B"]\n[Result "*"]\n\n1. e4 e5 2. Nf3 Nc6 *';
    // A link to a position, opened as the page loads: the position is set, and the link leaves the address.
    const { page, errors, close } = await openAt(`${url}?test#fen=${encodeURIComponent(fen)}`);
    try {
      assert.equal(await page.evaluate(() => window.orlemTest.game.fen()), fen);
      assert.equal(await page.evaluate(() => location.hash), '');

      // A link to a game while one is in progress: the page asks; kept, the game goes on; replaced, the link's.
      await yourMove(page);
      await typeMove(page, 'e4');
      await plies(page, 2);
      await yourMove(page);
      const before = await gameLine(page);
      for (const yes of [false, true]) {
        await page.evaluate((text) => {
          location.hash = `pgn=${encodeURIComponent(text)}`;
        }, pgn);
        await answer(page, yes);
        await page.waitForFunction(() => location.hash === '', null, { timeout: STATE_MS });
        if (!yes) assert.deepEqual(await gameLine(page), before, 'the game in progress is kept');
      }
      await page.waitForFunction(() => window.orlemTest.game.headers().Event === 'Shared', null, { timeout: STATE_MS });
      assert.deepEqual((await gameLine(page)).moves, ['e2e4', 'e7e5', 'g1f3', 'b8c6']);

      // Share: a link to the position shown and one to the game, which open the same in a fresh page.
      await catchCopies(page);
      await page.click('#first');
      await page.click('#forward');
      await page.click('#share-fen');
      const positionLink = await page.evaluate(() => window.copied);
      await page.click('#share-pgn');
      const gameLink = await page.evaluate(() => window.copied);
      // What a link opened: the game's start (Orlem may already answer a position), its moves and its event.
      const opened = () => ({ start: window.orlemTest.game.startFen(), line: window.orlemTest.game.line(),
        event: window.orlemTest.game.headers().Event });
      const shownFen = await page.inputValue('#fen');
      const game = await page.evaluate(opened);
      for (const [link, check] of [
        [positionLink, (got) => assert.equal(got.start, shownFen)],
        [gameLink, (got) => assert.deepEqual([got.line, got.event], [game.line, 'Shared'])],
      ]) {
        assert.match(link, /^http:\/\/[^#]+#(fen|pgn)=[^ ]+$/);
        const fresh = await openAt(link.replace('#', '?test#'));
        try {
          check(await fresh.page.evaluate(opened));
          assert.deepEqual(fresh.errors, []);
        } finally {
          await fresh.close();
        }
      }
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('announces every end of a game with its result', async () => {
    const { page, errors, close } = await openPage();
    try {
      // [how the game is brought to its last move, the move typed (or the end brought about), what is heard]
      const endings = [
        ['6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1', 'Ra8', /checkmate Game over, checkmate\. White wins, 1-0\.$/],
        ['7k/8/6K1/8/8/8/8/5Q2 w - - 0 1', 'Qf7', /Game over, stalemate\. Draw, 1\/2-1\/2\.$/],
        ['8/8/8/4k3/8/8/R7/4K3 w - - 99 80', 'Ra3', /Game over, fifty-move rule\. Draw, 1\/2-1\/2\.$/],
        // The position after 1.Nf3 comes a third time with White's fifth move.
        ['1. Nf3 Nf6 2. Ng5 Ng8 3. Nf3 Nf6 4. Ng5 Ng8', 'Nf3', /Game over, threefold repetition\. Draw, 1\/2-1\/2\.$/],
        // A game can be resigned once it has begun.
        ['1. e3 e6', 'resign', /^Game over, White resigned\. Black wins, 0-1\.$/],
        ['4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1', 'flag', /^Game over, White lost on time\. Black wins, 0-1\.$/],
      ];
      for (const [start, end, heard] of endings) {
        await replace(page, start.startsWith('1.') ? 'loadPgn' : 'setFen', start);
        await yourMove(page);
        if (end === 'resign') {
          await page.click('#resign');
          await answer(page, true);
        } else if (end === 'flag') {
          // The clock's own word that White's time is up.
          await page.evaluate(() => {
            const play = window.orlemTest.play;
            play.chooseControl('clock:1+0');
            play.clock.dispatchEvent(new CustomEvent('flag', { detail: 'w' }));
          });
        } else {
          await typeMove(page, end);
        }
        await page.waitForSelector('#game-status[data-state="over"]', { timeout: STATE_MS });
        assert.match(await announced(page), heard, `${start} ${end}`);
      }
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('keeps to the keyboard: a promotion typed without its piece, the move list, the FEN', async () => {
    const { page, errors, close } = await openPage();
    try {
      // "b8" and "b7b8" open the picker with the queen in focus: Escape keeps the text, a piece plays the move.
      const promotions = [['b8', 'Escape', null], ['b7b8', 'Enter', 'b7b8q'], ['b8', 'Enter', 'b7b8q']];
      for (const [typed, key, played] of promotions) {
        await position(page, '8/1P4k1/8/8/8/8/6K1/8 w - - 0 1');
        await yourMove(page);
        await typeMove(page, typed);
        await page.waitForSelector('.promotion', { timeout: STATE_MS });
        assert.equal(await page.evaluate(() => document.activeElement.dataset.role), 'queen', typed);
        await page.keyboard.press(key);
        await page.waitForSelector('.promotion', { state: 'detached', timeout: STATE_MS });
        if (played) {
          await plies(page, 1);
          assert.equal((await gameLine(page)).moves[0], played);
        } else {
          assert.equal((await gameLine(page)).moves.length, 0);
          assert.equal(await page.inputValue('#move-input'), typed);
        }
      }

      // The move list is one stop of Tab, and the arrows move within it with the focus.
      const moves = '1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O';
      await replace(page, 'loadPgn', moves);
      assert.equal(await page.count('#moves [tabindex="0"]'), 1);
      await page.focus('#flip');
      const stops = [];
      for (let press = 0; press < 3; press++) {
        await page.keyboard.press('Tab');
        stops.push(await page.evaluate(() => (document.activeElement.closest('#moves') ? 'moves'
          : document.activeElement.id)));
      }
      assert.equal(stops.filter((stop) => stop === 'moves').length, 1, `Tab stops: ${stops}`);
      await page.focus('#moves .current');
      for (const [key, ply] of [['ArrowLeft', 15], ['ArrowLeft', 14], ['Home', 0], ['ArrowRight', 1], ['End', 16]]) {
        await page.keyboard.press(key);
        assert.equal(await page.evaluate(() => document.activeElement.dataset.ply), String(ply), key);
      }

      // Enter in the FEN field sets the position and keeps the focus there, after the page's question (the game in
      // progress) or without one.
      const fens = [['4k3/8/8/8/8/8/4P3/4K3 w - - 0 1', true], ['4k3/8/8/8/8/8/3P4/4K3 w - - 0 1', false]];
      for (const [fen, asked] of fens) {
        await page.fill('#fen', fen);
        await page.press('#fen', 'Enter');
        if (asked) await answer(page, true);
        await page.waitForFunction((wanted) => window.orlemTest.game.fen() === wanted, fen, { timeout: STATE_MS });
        assert.equal(await page.evaluate(() => document.activeElement.id), 'fen', fen);
        assert.equal(await page.inputValue('#fen'), fen);
      }
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('moves "Nodes searched" and "Speed" with the engine\'s reports during a depth', async () => {
    const { page, errors, close } = await openPage();
    try {
      await page.click('#mode-analyse');
      // The engine's reports, scripted: a depth closed, a report after a root move in the next, then root moves
      // announced with no count while the time runs on.
      await page.evaluate(() => {
        const owner = window.orlemTest.owner;
        owner.compute = ({ onInfo }) => new Promise((resolve) => {
          window.report = onInfo;
          window.finish = () => resolve('e2e4');
        });
      });
      await page.click('#analysis-start');
      await page.waitForFunction(() => window.report, null, { timeout: STATE_MS });
      await page.evaluate(() => {
        window.report({ final: true, depth: 1, nodes: 1000, nps: 1, score: { cp: 10 }, pv: ['e2e4'] });
        window.report({ final: false, depth: 2, nodes: 5000, score: { cp: 12 }, pv: ['e2e4', 'e7e5'] });
      });
      assert.equal(await page.textContent('#analysis-nodes'), '6,000', 'the root move\'s count shows at once');
      const speed = await page.textContent('#analysis-nps');
      for (let root = 2; root <= 6; root++) {
        await page.waitForTimeout(100);
        await page.evaluate((n) => window.report({ final: false, depth: 2, currmove: 'd2d4', currmovenumber: n }),
          root);
      }
      assert.equal(await page.textContent('#analysis-nps'), speed, 'the speed stands between two counts');
      await page.evaluate(() => window.finish());
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('quotes a long refused text short, and lists the games of a PGN of many to pick one', async () => {
    const { page, errors, close } = await openPage();
    try {
      const paste = 'Nf3 '.repeat(250000);
      await page.evaluate((text) => {
        document.getElementById('move-input').value = text;
      }, paste);
      await page.press('#move-input', 'Enter');
      const refused = await page.textContent('#move-message');
      assert.equal(refused, `"${'Nf3 '.repeat(10).slice(0, MAX_QUOTED - 1)}…" is not a legal move here.`);
      const width = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(width <= LAPTOP.width, `nothing is wider than the screen (${width} px)`);

      // 900 games, about 1 MB: a dozen random move texts of up to 200 plies, each under many headers.
      const draw = random(42);
      const lines = [];
      for (let n = 0; n < 12; n++) {
        const chess = new Chess();
        for (let ply = 0; ply < 200 && !chess.isGameOver(); ply++) {
          const legal = chess.moves();
          chess.move(legal[Math.floor(draw() * legal.length)]);
        }
        const pgn = chess.pgn();
        lines.push(pgn.slice(pgn.indexOf('\n\n') + 2));
      }
      const games = [];
      for (let n = 1; n <= 900; n++) {
        const headers = [['Event', 'Club championship, spring'], ['Site', 'Clubhouse'], ['Round', String(n)],
          ['White', `White ${n}`], ['Black', `Black ${n}`],
          ['Date', `2020.01.${String((n % 28) + 1).padStart(2, '0')}`],
          ['Result', '*']];
        const tags = headers.map(([name, value]) => `[${name} "${value}"]`).join('\n');
        games.push(`${tags}\n\n${lines[n % lines.length]}`);
      }
      const text = games.join('\n\n');
      assert.ok(text.length > 1000000, `${text.length} characters`);
      await page.evaluate((pgn) => {
        document.getElementById('pgn').value = pgn;
      }, text);
      await page.click('#pgn-form button[type="submit"]');
      await page.waitForSelector('#pgn-games:not([hidden])', { timeout: STATE_MS });
      assert.equal(await page.count('#pgn-game-list option'), 900);
      assert.equal(await page.textContent('#pgn-game-list option:nth-child(450)'),
        '450. White 450 – Black 450, *, 2020.01.03');
      await shot(page, 'pgn-games');
      await page.selectOption('#pgn-game-list', '449');
      await page.click('#pgn-game-load');
      await page.waitForFunction(() => window.orlemTest.game.headers().White === 'White 450', null,
        { timeout: STATE_MS });
      assert.equal(await page.isHidden('#pgn-games'), true);
      const chosen = new Chess();
      chosen.loadPgn(games[449]);
      assert.equal(await page.evaluate(() => window.orlemTest.game.plies()), chosen.history().length);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
});
