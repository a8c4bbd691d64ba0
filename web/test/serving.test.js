// How the page was served, in headless Chromium: each way that keeps the full engine from running shows its own
// message, and the page still plays where it can. A server of the test's own leaves out the isolation headers
// (with the page's service worker blocked, and allowed); a plain-HTTP address under a name that Chromium maps
// to this machine is not a secure context; a page opened from the disk; and a page without WebAssembly. A
// screenshot of each goes to <build>/screenshots.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { describe, it, before, after } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { developmentRoutes, resolve, start, defaultBuildDir } from '../server.js';

const WEB = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const BUILD = defaultBuildDir();
const SCREENSHOTS = path.join(BUILD, 'screenshots');
const CHROMIUM = process.env.ORLEM_CHROMIUM || '/usr/bin/chromium';
const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
// A name of this test's own for this machine: Chromium alone resolves it, so nothing leaves the machine.
const INSECURE_HOST = 'orlem.test';
const LAPTOP = { width: 1366, height: 768 };
const ENGINE_START_MS = 60000;
const STATE_MS = 30000;
const TEST_MS = 180000;
const MOVE_MS = 500;

// The page's files as the page's own server maps them, with no header beyond the type: what a static host that
// cannot add headers sends.
function startBareServer() {
  const routes = developmentRoutes(BUILD);
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
  const server = http.createServer((request, response) => {
    const file = resolve(routes, new URL(request.url, 'http://127.0.0.1').pathname);
    if (file === null || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((done) => {
    server.listen(0, '127.0.0.1', () => done({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

let browser;
let servers = [];
let isolatedUrl;
let bareUrl;

before(async () => {
  assert.ok(fs.existsSync(path.join(BUILD, 'orlem-engine-reduced.js')),
    `no WebAssembly engine in ${BUILD}: build it (README, "In a browser") or set ORLEM_WEB_BUILD`);
  fs.mkdirSync(SCREENSHOTS, { recursive: true });
  const isolated = await start({ port: 0, buildDir: BUILD });
  const bare = await startBareServer();
  servers = [isolated.server, bare.server];
  isolatedUrl = isolated.url;
  bareUrl = bare.url;
  browser = await chromium.launch({ executablePath: CHROMIUM,
    args: [...CHROMIUM_ARGS, `--host-resolver-rules=MAP ${INSECURE_HOST} 127.0.0.1`] });
});

after(async () => {
  await browser?.close();
  for (const server of servers) server.close();
});

async function openPage(address, contextOptions = {}) {
  const context = await browser.newContext({ viewport: LAPTOP, ...contextOptions });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(address);
  return { page, errors, close: () => context.close() };
}

// The reduced engine answers a move at a time per move, and the page says which mode it runs in.
async function playsReduced(page) {
  await page.waitForSelector('#engine-status[data-state="ready"]', { timeout: ENGINE_START_MS });
  assert.match(await page.textContent('#engine-status'), /^Orlem 1\.0\.0 · ready · reduced mode$/);
  await page.selectOption('#time-control', `move:${MOVE_MS}`);
  await page.evaluate(() => window.orlemTest.play.humanMove('e2', 'e4'));
  await page.waitForFunction(() => window.orlemTest.game.line().moves.length === 2, null, { timeout: STATE_MS });
  await page.waitForSelector('#game-status[data-state="your-move"]', { timeout: STATE_MS });
}

describe('how the page was served, in Chromium', { timeout: TEST_MS }, () => {
  it('without the headers and with service workers blocked: says so, and plays in the reduced mode', async () => {
    const { page, errors, close } = await openPage(`${bareUrl}?test`, { serviceWorkers: 'block' });
    try {
      await page.waitForSelector('#serving-notice:not([hidden])', { timeout: STATE_MS });
      assert.match(await page.textContent('#serving-notice'),
        /^This page is not cross-origin isolated.*"Cross-Origin-Opener-Policy: same-origin".*reduced mode/);
      assert.equal(await page.isHidden('#alert'), true);
      await playsReduced(page);
      await page.screenshot({ path: path.join(SCREENSHOTS, 'serving-no-headers.png') });
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('without the headers: its service worker adds them, after one reload, and the full engine plays', async () => {
    const { page, errors, close } = await openPage(`${bareUrl}?test`);
    try {
      await page.waitForSelector('#engine-status[data-state="ready"]', { timeout: ENGINE_START_MS });
      assert.equal(await page.evaluate(() => crossOriginIsolated), true);
      assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
      assert.equal(await page.evaluate(() => performance.getEntriesByType('navigation')[0].type), 'reload');
      assert.match(await page.textContent('#engine-status'), /^Orlem 1\.0\.0 · ready$/);
      assert.equal(await page.isHidden('#serving-notice'), true);
      await page.evaluate(() => window.orlemTest.play.humanMove('e2', 'e4'));
      await page.waitForFunction(() => window.orlemTest.game.line().moves.length === 2, null, { timeout: STATE_MS });
      // A later visit of the same session stays where it is: no reload, and still isolated.
      await page.goto(`${bareUrl}?test`);
      await page.waitForSelector('#engine-status[data-state="ready"]', { timeout: ENGINE_START_MS });
      assert.equal(await page.evaluate(() => performance.getEntriesByType('navigation')[0].type), 'navigate');
      assert.equal(await page.evaluate(() => crossOriginIsolated), true);
      await page.screenshot({ path: path.join(SCREENSHOTS, 'serving-service-worker.png') });
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('over plain HTTP from a name other than this machine\'s: asks for HTTPS, and plays in the reduced mode', async () => {
    const insecure = new URL(isolatedUrl);
    insecure.hostname = INSECURE_HOST;
    const { page, errors, close } = await openPage(`${insecure}?test`);
    try {
      assert.equal(await page.evaluate(() => isSecureContext), false);
      await page.waitForSelector('#serving-notice:not([hidden])', { timeout: STATE_MS });
      assert.match(await page.textContent('#serving-notice'),
        new RegExp(`^This page came over plain HTTP from ${INSECURE_HOST}:${insecure.port}, .*Serve it over HTTPS`));
      await playsReduced(page);
      await page.screenshot({ path: path.join(SCREENSHOTS, 'serving-insecure.png') });
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('in a browser without WebAssembly: says so, and starts no engine', async () => {
    const context = await browser.newContext({ viewport: LAPTOP });
    try {
      const page = await context.newPage();
      // A browser without it, as far as the page can tell: the global is gone before the page's scripts run.
      await page.addInitScript(() => { delete globalThis.WebAssembly; });
      await page.goto(`${isolatedUrl}?test`);
      assert.equal(await page.evaluate(() => typeof WebAssembly), 'undefined');
      await page.waitForSelector('#alert:not([hidden])', { timeout: STATE_MS });
      assert.match(await page.textContent('#alert-text'), /^This browser cannot run WebAssembly/);
      assert.equal(await page.getAttribute('#engine-status', 'data-state'), 'unsupported');
      assert.equal(await page.isVisible('#restart'), false);
      await page.screenshot({ path: path.join(SCREENSHOTS, 'serving-no-webassembly.png') });
    } finally {
      await context.close();
    }
  });

  it('opened from the disk: says to serve it, and with what', async () => {
    const { page, close } = await openPage(pathToFileURL(path.join(WEB, 'index.html')).href);
    try {
      await page.waitForSelector('#alert:not([hidden])', { timeout: STATE_MS });
      assert.match(await page.textContent('#alert-text'),
        /^This page was opened from a file.*Serve it with `npm --prefix web start` or any server that sends the headers/);
      assert.equal(await page.getAttribute('#engine-status', 'data-state'), 'unsupported');
      assert.equal(await page.isVisible('#restart'), false);
      await page.screenshot({ path: path.join(SCREENSHOTS, 'serving-file.png') });
    } finally {
      await close();
    }
  });
});
