// What the page's browser tests share: headless Chromium (Debian's /usr/bin/chromium, driven by puppeteer-core)
// against the page's own server on a free port, a page opened at a size with its errors collected, moves made with
// the mouse, and a screenshot of each state in <build>/screenshots.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Chess } from 'chess.js';
import puppeteer from 'puppeteer-core';
import { start, defaultBuildDir } from '../server.js';
import { TestPage } from './testpage.js';

export const WEB = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const REPO = path.dirname(WEB);
export const BUILD = defaultBuildDir();
export const SCREENSHOTS = path.join(BUILD, 'screenshots');
export const CHROMIUM = process.env.ORLEM_CHROMIUM || '/usr/bin/chromium';
// Chromium as root, with no network beyond the loopback: no sandbox, and none of its own connections.
export const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
export const LAPTOP = { width: 1280, height: 800 };
export const PHONE = { width: 390, height: 844 };

// Limits for a slow machine shared with other builds: generous, since every wait ends as soon as its state shows.
export const ENGINE_START_MS = 60000;
export const STATE_MS = 30000;
// How long past the chosen time a reply may come: the page's messages, a busy machine, the engine's own slack.
export const REPLY_SLACK_MS = 5000;
export const LOSS_NOTICED_MS = 30000;
export const GAME_MS = 150000;
export const MAX_PLIES = 400;
export const TEST_MS = 180000;

// A small fixed-seed generator: the test's own choices repeat from run to run (the engine's replies, found in a
// fixed time, may not).
export function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

let browser;
let server;
export let url;

// The engine's name as the page shows it, with the version the build wrote beside the engine.
export function engineName() {
  const source = fs.readFileSync(path.join(BUILD, 'orlem-version.js'), 'utf8');
  return `Orlem ${source.match(/VERSION = '([^']+)'/)[1]}`;
}

// A fresh page at a size, in a browser context of its own, with the console's errors and the page's uncaught
// exceptions collected. base: the server's address; reduced: the browser has no SharedArrayBuffer, as Safari's
// family, and the page runs the reduced engine; blockServiceWorkers: the browser refuses the page a service worker.
export async function openPage(viewport = LAPTOP,
  { base = url, waitForEngine = true, reduced = false, blockServiceWorkers = false } = {}) {
  const context = await newContext({ viewport });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.addInitScript(trackWorkers);
  if (reduced) await page.addInitScript(() => delete window.SharedArrayBuffer);
  if (blockServiceWorkers) {
    await page.addInitScript(() => {
      const refusal = new DOMException('Service workers are blocked.', 'SecurityError');
      navigator.serviceWorker.register = () => Promise.reject(refusal);
    });
  }
  await page.goto(`${base}?test`);
  if (waitForEngine) await engineReady(page, ENGINE_START_MS);
  return { page, errors, close: () => context.close() };
}

// Runs in the page before its scripts: keeps each worker the page starts, so that a test can end the engine's
// worker the way a crash would, with nothing in the page told; and hands each "bestmove" the engine writes to
// window.engineReplies(line, deliver) when a test has set it, which may hold the line back, change it, or
// deliver it (deliver(text) gives the page that line instead), and each other line to window.engineLines(line)
// when set, which returns the line the page gets instead.
function trackWorkers() {
  const PageWorker = window.Worker;
  window.Worker = class extends PageWorker {
    constructor(...args) {
      super(...args);
      (window.startedWorkers ||= []).push(this);
    }

    set onmessage(handler) {
      super.onmessage = (event) => {
        const data = event.data;
        const line = data?.type === 'output' && data.stream !== 'stderr' ? new TextDecoder().decode(data.bytes).trim() : '';
        const deliver = (text) => handler({ data: { ...data, bytes: new TextEncoder().encode(`${text}\n`) } });
        if (window.engineReplies && line.startsWith('bestmove')) window.engineReplies(line, deliver);
        else if (window.engineLines && line) deliver(window.engineLines(line));
        else handler(event);
      };
    }
  };
}

export function killEngineWorker(page) {
  return page.evaluate(() => window.startedWorkers.at(-1).terminate());
}

export function engineReady(page, timeout = STATE_MS) {
  return page.waitForSelector('#engine-status[data-state="ready"]', { timeout });
}

export function shot(page, name) {
  return page.screenshot({ path: path.join(SCREENSHOTS, `${name}.png`) });
}

// The middle of a square on the screen, for the board as it is turned.
export async function squareCentre(page, square) {
  const box = await page.box('#board cg-board');
  const orientation = await page.evaluate(() => (document.querySelector('#board .cg-wrap.orientation-black') ? 'b' : 'w'));
  const file = square.charCodeAt(0) - 'a'.charCodeAt(0);
  const rank = Number(square[1]) - 1;
  const column = orientation === 'w' ? file : 7 - file;
  const row = orientation === 'w' ? 7 - rank : rank;
  return { x: box.x + ((column + 0.5) * box.width) / 8, y: box.y + ((row + 0.5) * box.height) / 8 };
}

// A move by dragging the piece with the mouse.
export async function drag(page, from, to) {
  const a = await squareCentre(page, from);
  const b = await squareCentre(page, to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps: 8 });
  await page.mouse.up();
}

// A move by clicking the piece, then its destination.
export async function clickMove(page, from, to) {
  for (const square of [from, to]) {
    const { x, y } = await squareCentre(page, square);
    await page.mouse.click(x, y);
  }
}

export function gameLine(page) {
  return page.evaluate(() => window.orlemTest.game.line());
}

// Checks every move of the page's game against chess.js here, outside the page.
export function assertLegal({ fen, moves }) {
  const chess = new Chess(fen);
  for (const move of moves) {
    assert.doesNotThrow(() => chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] }),
      `${move} is legal after ${chess.fen()}`);
  }
  return chess;
}

export async function chooseTime(page, value) {
  await page.selectOption('#time-control', value);
}

export async function setFen(page, fen) {
  await page.fill('#fen', fen);
  await page.click('#fen-form button[type="submit"]');
}

// Waits until the game has at least this many plies: a move by mouse reaches the page a moment after the mouse is
// let go.
export function plies(page, count, timeout = STATE_MS) {
  return page.waitForFunction((n) => window.orlemTest.game.line().moves.length >= n, count, { timeout });
}

// Answers the page's question (the modal dialog) with its first or second button.
export async function answer(page, yes) {
  await page.waitForSelector('#ask[open]', { timeout: STATE_MS });
  await page.click(`#ask button:nth-of-type(${yes ? 1 : 2})`);
  await page.waitForSelector('#ask:not([open])', { state: 'attached', timeout: STATE_MS });
}

export async function yourMove(page, timeout = STATE_MS) {
  await page.waitForSelector('#game-status[data-state="your-move"]', { timeout });
}

// Chromium with the switches every test needs, and more. options: puppeteer-core's own (a profile folder, say).
export function launchChromium({ args = [], ...options } = {}) {
  return puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: [...CHROMIUM_ARGS, ...args],
    defaultViewport: LAPTOP, ...options });
}

// Starts the page's server and Chromium, for a test file's before(); stopBrowser is its after(). args: more
// switches for Chromium; backForwardCache: keep the back/forward cache that a person's browser has (off by
// default, so that a test's navigation always runs the page anew).
export async function startBrowser({ args = [], backForwardCache = false } = {}) {
  assert.ok(fs.existsSync(path.join(BUILD, 'orlem-engine.js')),
    `no WebAssembly engine in ${BUILD}: build it (README, "In a browser") or set ORLEM_WEB_BUILD`);
  assert.ok(fs.existsSync(CHROMIUM), `no Chromium at ${CHROMIUM}: apt-get install chromium (or set ORLEM_CHROMIUM)`);
  fs.mkdirSync(SCREENSHOTS, { recursive: true });
  ({ server, url } = await start({ port: 0, buildDir: BUILD }));
  browser = await launchChromium({ args: [...args, ...(backForwardCache ? [] : ['--disable-back-forward-cache'])] });
}

// A server of the page's own for one test, at an address of its own, that leaves each request for which
// hold(path, response) returns true to hold: it may answer it, as a server that lacks a file, or leave it open, as
// one that stalls. Resolves to {server, url}; close it with closeAllConnections, for what it left open.
export async function startServerHolding(hold) {
  const served = await start({ port: 0, buildDir: BUILD });
  const [serve] = served.server.listeners('request');
  served.server.removeAllListeners('request');
  served.server.on('request', (request, response) => {
    if (!hold(new URL(request.url, served.url).pathname, response)) serve(request, response);
  });
  return served;
}

export async function stopBrowser() {
  await browser?.close();
  server?.close();
}

// A browser context of its own (its own storage, as a private window), whose pages open at the viewport's size.
export async function newContext({ viewport = LAPTOP } = {}) {
  const context = await browser.createBrowserContext();
  return {
    async newPage() {
      const page = await context.newPage();
      await page.setViewport(viewport);
      // Each page is the focused one, as the window in front of a person: the tests' pages share one browser.
      await page.emulateFocusedPage(true);
      return new TestPage(page);
    },
    close: () => context.close(),
  };
}

// The move list as text, "1. e4 e5 2. Nf3", without its "Start".
export function moveListText(page) {
  return page.$$eval('#moves .move-number, #moves .move:not(.start)',
    (parts) => parts.map((part) => part.textContent).join(' '));
}
