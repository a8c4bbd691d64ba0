// The page's main tests, for any browser behind a small driver of its own (Firefox through puppeteer-core,
// WebKitGTK through WebDriver): the page loads with the engine, a move is answered, analysis runs and stops, and
// a bad FEN is refused. The driver's page offers:
//   goto(url), evaluate(fn, ...args) (fn runs in the page), click(selector), clickAt(x, y) (the mouse at a point of
//   the viewport), fill(selector, text), screenshot(file), and errors() (the page's uncaught errors so far).
import assert from 'node:assert/strict';
import path from 'node:path';
import { it } from 'node:test';
import { Chess } from 'chess.js';
import { engineName } from '../chromium.js';

const ENGINE_START_MS = 60000;
const STATE_MS = 30000;
const POLL_MS = 100;
const MOVE_MS = 500;
// A depth every engine reaches within a few seconds of analysis, in either mode.
const ANALYSIS_DEPTH = 5;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until fn, run in the page, returns a true value, and returns it.
async function until(page, what, fn, ...args) {
  return within(STATE_MS, page, what, fn, ...args);
}

async function within(timeout, page, what, fn, ...args) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(fn, ...args);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(POLL_MS);
  }
}

// A move made on the board as a person makes it: a click on the piece, then one on the square it goes to.
async function clickMove(page, from, to) {
  for (const square of [from, to]) {
    const { x, y } = await page.evaluate((name) => {
      const board = document.querySelector('#board cg-board');
      board.scrollIntoView({ block: 'nearest' });
      const box = board.getBoundingClientRect();
      const white = !document.querySelector('#board .cg-wrap.orientation-black');
      const file = name.charCodeAt(0) - 'a'.charCodeAt(0);
      const rank = Number(name[1]) - 1;
      const column = white ? file : 7 - file;
      const row = white ? 7 - rank : rank;
      return { x: box.left + ((column + 0.5) * box.width) / 8, y: box.top + ((row + 0.5) * box.height) / 8 };
    }, square);
    await page.clickAt(x, y);
  }
}

const textOf = (page, selector) => page.evaluate((s) => document.querySelector(s).textContent, selector);
const gameLine = (page) => page.evaluate(() => window.orlemTest.game.line());

// Registers the main tests. open() resolves to a fresh page of the browser at the page's address with ?test, and
// close() ends it; reduced says whether the engine is expected in the reduced mode; shots is a folder, and name
// goes into the screenshots' names.
export function mainTests({ name, open, reduced, shots }) {
  const shot = (page, what) => page.screenshot(path.join(shots, `${name}-${what}.png`));
  const ready = (page) => within(ENGINE_START_MS, page, 'the engine', () =>
    document.getElementById('engine-status').dataset.state === 'ready');

  it(`loads with the engine${reduced ? ' in the reduced mode, and says so' : ''}`, async () => {
    const page = await open();
    try {
      await ready(page);
      const suffix = reduced ? ' · reduced mode' : '';
      assert.equal(await textOf(page, '#engine-status'), `${engineName()} · ready${suffix}`);
      assert.equal(await page.evaluate(() => document.querySelectorAll('#board cg-board piece:not(.ghost)').length), 32);
      assert.equal(await textOf(page, '#game-status'), 'Your move (White)');
      assert.equal(await page.evaluate(() => document.getElementById('serving-notice').hidden), !reduced);
      if (reduced) assert.match(await textOf(page, '#serving-notice'), /reduced mode/);
      await shot(page, 'start');
      assert.deepEqual(await page.errors(), []);
    } finally {
      await page.close();
    }
  });

  it('answers a move made on the board at a time per move', async () => {
    const page = await open();
    try {
      await ready(page);
      await page.evaluate((value) => {
        const select = document.getElementById('time-control');
        select.value = value;
        select.dispatchEvent(new Event('change'));
      }, `move:${MOVE_MS}`);
      await clickMove(page, 'e2', 'e4');
      await until(page, 'the reply', () => document.getElementById('game-status').dataset.state === 'your-move' &&
        window.orlemTest.game.line().moves.length === 2);
      const { fen, moves } = await gameLine(page);
      assert.equal(moves[0], 'e2e4');
      const chess = new Chess(fen);
      for (const move of moves) chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
      const shown = await page.evaluate(() =>
        [...document.querySelectorAll('#moves .move:not(.start)')].map((move) => move.textContent));
      assert.equal(shown.length, 2, `the two moves in the list: ${shown}`);
      assert.equal(shown[0], 'e4');
      await shot(page, 'reply');
      assert.deepEqual(await page.errors(), []);
    } finally {
      await page.close();
    }
  });

  it('analyses to rising depths and stops on Stop', async () => {
    const page = await open();
    try {
      await ready(page);
      await page.click('#mode-analyse');
      await page.click('#analysis-start');
      await until(page, `depth ${ANALYSIS_DEPTH}`, (depth) => {
        const first = document.querySelector('#analysis-lines tr td');
        return first && Number(first.textContent) >= depth;
      }, ANALYSIS_DEPTH);
      const depths = await page.evaluate(() =>
        [...document.querySelectorAll('#analysis-lines tr td:first-child')].map((cell) => Number(cell.textContent)));
      assert.deepEqual(depths, [...depths].sort((a, b) => b - a), 'deepest first');
      assert.equal(new Set(depths).size, depths.length, 'one row a depth');
      assert.match(await textOf(page, '#analysis-pv'), /^1\. [a-hNBRQKO]/);
      await shot(page, 'analysis');
      await page.click('#analysis-stop');
      await until(page, 'the engine to be free', () => !window.orlemTest.engine.searching &&
        document.getElementById('analysis-state').dataset.state === 'stopped');
      assert.deepEqual(await page.errors(), []);
    } finally {
      await page.close();
    }
  });

  it('refuses a bad FEN with the reason, and keeps the position', async () => {
    const page = await open();
    try {
      await ready(page);
      const before = await gameLine(page);
      await page.fill('#fen', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1');
      await page.click('#fen-form button[type="submit"]');
      await until(page, 'the refusal', () => document.getElementById('position-message').dataset.kind === 'refused');
      assert.match(await textOf(page, '#position-message'), /^FEN refused: Invalid FEN: .+/);
      assert.deepEqual(await gameLine(page), before);
      await shot(page, 'bad-fen');
      assert.deepEqual(await page.errors(), []);
    } finally {
      await page.close();
    }
  });
}
