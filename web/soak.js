#!/usr/bin/env node
// A soak test of the page, outside the test suite: whole games played through the board in headless Chromium at
// 0.1 s a move, the driver choosing legal moves at random with the mouse, the side changing every game. It reports
// each fault it sees: an illegal reply, a reply that does not come, a state the page stays stuck in, a console
// error, and a page whose memory keeps growing from game to game.
//
//   npm --prefix web run soak -- [--games N (default 20)] [--seed N] [--build DIR]
import { parseArgs } from 'node:util';
import { Chess } from 'chess.js';
import { start, defaultBuildDir } from './server.js';
import { clickMove, launchChromium, random } from './test/chromium.js';
import { TestPage } from './test/testpage.js';

const MOVE_MS = 100;
// A reply later than this after the person's move is a fault; so is a page that shows no state to move on in
// this time.
const REPLY_LIMIT_MS = 10000;
const ENGINE_START_MS = 60000;
// A game that has not ended by then is called off (a random mover can shuffle for long before a draw).
const MAX_PLIES = 300;
// The page's memory after the last game may be this many times that after the first before it counts as growing.
const MEMORY_GROWTH_LIMIT = 1.5;
const BYTES_PER_MB = 1024 * 1024;
const PROMOTION_ROLES = { q: 'queen', n: 'knight', r: 'rook', b: 'bishop' };

const { values: options } = parseArgs({
  options: {
    games: { type: 'string', default: '20' },
    seed: { type: 'string', default: '1' },
    build: { type: 'string', default: defaultBuildDir() },
  },
});
const gameCount = Number(options.games);

// A move with the mouse, the promotion picked from the page's picker.
async function playMove(page, move) {
  await clickMove(page, move.slice(0, 2), move.slice(2, 4));
  if (move.length > 4) await page.click(`.promotion-choice[data-role="${PROMOTION_ROLES[move[4]]}"]`);
}

// The page's JavaScript heap after a garbage collection, in bytes.
async function heapBytes(cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((metric) => metric.name === 'JSHeapUsedSize').value;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length === 0 ? 0 : sorted[Math.floor(sorted.length / 2)];
}

// The page's own words at a fault: its status, the engine's, and its alert if one shows.
async function pageState(page) {
  const alert = await page.isVisible('#alert') ? ` alert "${await page.textContent('#alert-text')}"` : '';
  return `status "${await page.textContent('#game-status')}", engine "${await page.textContent('#engine-status')}"${alert}`;
}

async function playGame(page, next, human, faults, number) {
  await page.check(`input[name="side"][value="${human}"]`);
  await page.click('#new-game');
  if (await page.count('#ask[open]') > 0) await page.click('#ask button:nth-of-type(1)');
  const replies = [];
  const line = () => page.evaluate(() => window.orlemTest.game.line());
  for (let ply = 0; ply < MAX_PLIES; ply++) {
    try {
      await page.waitForSelector('#game-status[data-state="your-move"], #game-status[data-state="over"]',
        { timeout: REPLY_LIMIT_MS });
    } catch {
      faults.push(`game ${number}: stuck: ${await pageState(page)}`);
      return { plies: (await line()).moves.length, result: 'stuck', replies };
    }
    if (await page.getAttribute('#game-status', 'data-state') === 'over') break;
    const moves = await page.evaluate(() => window.orlemTest.legalMoves());
    const move = moves[Math.floor(next() * moves.length)];
    const before = (await line()).moves.length;
    await playMove(page, move);
    try {
      await page.waitForFunction((n) => {
        const game = window.orlemTest.game;
        return game.plies() >= n + 2 || (game.plies() === n + 1 && game.over());
      }, before, { timeout: REPLY_LIMIT_MS });
    } catch {
      faults.push(`game ${number}: no reply within ${REPLY_LIMIT_MS / 1000} s to ${move} at ply ${before}: ` +
        `${(await line()).moves.length} plies, ${await pageState(page)}`);
      return { plies: (await line()).moves.length, result: 'no reply', replies };
    }
  }
  // Each reply's time from the person's move, as the page saw both: from the mouse-up, not from the driver's clicks.
  replies.push(...await page.evaluate(() => {
    const times = [];
    window.soakMoves.forEach(([by, at], index) => {
      const previous = window.soakMoves[index - 1];
      if (by === 'engine' && previous && previous[0] === 'person') times.push(Math.round(at - previous[1]));
    });
    window.soakMoves = [];
    return times;
  }));
  const played = await line();
  const chess = new Chess(played.fen);
  for (const move of played.moves) {
    try {
      chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
    } catch {
      faults.push(`game ${number}: the illegal move ${move} after ${chess.fen()}`);
      break;
    }
  }
  const status = await page.textContent('#game-status');
  return { plies: played.moves.length, result: status, replies };
}

async function main() {
  const { server, url } = await start({ port: 0, buildDir: options.build });
  const browser = await launchChromium();
  const faults = [];
  const heaps = [];
  const allReplies = [];
  const began = Date.now();
  try {
    const page = new TestPage(await browser.newPage());
    page.on('console', (message) => {
      if (message.type() === 'error') faults.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => faults.push(`uncaught: ${error.message}`));
    const cdp = await page.cdp();
    await cdp.send('Performance.enable');
    await page.goto(`${url}?test`);
    await page.waitForSelector('#engine-status[data-state="ready"]', { timeout: ENGINE_START_MS });
    await page.selectOption('#time-control', `move:${MOVE_MS}`);
    await page.evaluate(() => {
      window.soakMoves = [];
      window.orlemTest.addEventListener('move',
        (event) => window.soakMoves.push([event.detail.by, performance.now()]));
    });
    const next = random(Number(options.seed));
    for (let number = 1; number <= gameCount; number++) {
      const human = number % 2 === 1 ? 'w' : 'b';
      const faultsBefore = faults.length;
      const game = await playGame(page, next, human, faults, number);
      for (const fault of faults.slice(faultsBefore)) console.log(`FAULT ${fault}`);
      allReplies.push(...game.replies);
      heaps.push(await heapBytes(cdp));
      console.log(`game ${number} (you ${human === 'w' ? 'White' : 'Black'}): ${game.plies} plies, ${game.result}; ` +
        `median reply ${median(game.replies)} ms; page heap ${(heaps.at(-1) / BYTES_PER_MB).toFixed(1)} MB`);
    }
  } finally {
    await browser.close();
    server.close();
  }
  if (heaps.length > 1 && heaps.at(-1) > heaps[0] * MEMORY_GROWTH_LIMIT) {
    faults.push(`the page's heap grew from ${(heaps[0] / BYTES_PER_MB).toFixed(1)} MB to ${(heaps.at(-1) / BYTES_PER_MB).toFixed(1)} MB`);
  }
  const seconds = Math.round((Date.now() - began) / 1000);
  console.log(`${gameCount} games, ${allReplies.length} replies, median ${median(allReplies)} ms, slowest ` +
    `${Math.max(0, ...allReplies)} ms; heap ${(heaps[0] / BYTES_PER_MB).toFixed(1)} → ` +
    `${(heaps.at(-1) / BYTES_PER_MB).toFixed(1)} MB; ${seconds} s`);
  console.log(`${faults.length === 0 ? 'no fault' : `${faults.length} faults`}`);
  process.exitCode = faults.length === 0 ? 0 : 1;
}

main();
