// How the page was served, in headless Chromium: each way that keeps the full engine from running shows its own
// message, and the page still plays where it can. A server of the test's own leaves out the isolation headers
// (with the page's service worker blocked, and allowed); a plain-HTTP address under a name that Chromium maps
// to this machine is not a secure context; a page opened from the disk; and a page without WebAssembly. A
// screenshot of each goes to <build>/screenshots.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { describe, it, before, after } from 'node:test';
import { pathToFileURL } from 'node:url';
import { developmentRoutes, resolve, start } from '../server.js';
import { build } from '../packaging/build.js';
import { TestPage } from './testpage.js';
import {
  BUILD, WEB, LAPTOP, ENGINE_START_MS, STATE_MS, TEST_MS, url as isolatedUrl, engineName, engineReady, newContext,
  clickMove, launchChromium, openPage, shot, startBrowser, startServerHolding, stopBrowser,
} from './chromium.js';

// A name of this test's own for this machine: Chromium alone resolves it, so nothing leaves the machine.
const INSECURE_HOST = 'orlem.test';
const MOVE_MS = 500;
// The engine's start is reported after this long (engine.js); the test allows for a busy machine beyond it.
const START_NOTICE_MS = 10000;
const NOTICE_SLACK_MS = 10000;
const POLL_MS = 100;
// Reloads in a row: the second shows that the first left nothing behind.
const RELOADS = 2;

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

let servers = [];
let bareUrl;

before(async () => {
  assert.ok(fs.existsSync(path.join(BUILD, 'orlem-engine-reduced.js')),
    `no WebAssembly engine in ${BUILD}: build it (README, "In a browser") or set ORLEM_WEB_BUILD`);
  // The back/forward cache is kept, as a person's browser has it: a reload on a host without headers goes
  // through it.
  await startBrowser({ args: [`--host-resolver-rules=MAP ${INSECURE_HOST} 127.0.0.1`], backForwardCache: true });
  const bare = await startBareServer();
  servers = [bare.server];
  bareUrl = bare.url;
});

after(async () => {
  await stopBrowser();
  for (const server of servers) server.close();
});

// Asserts the engine's line in the header, with the version the build wrote.
async function assertReady(page, suffix = '') {
  await engineReady(page, ENGINE_START_MS);
  assert.equal(await page.textContent('#engine-status'), `${engineName()} · ready${suffix}`);
}

// The engine answers a move: the page is usable.
async function playsAMove(page) {
  await page.selectOption('#time-control', `move:${MOVE_MS}`);
  await clickMove(page, 'e2', 'e4');
  await page.waitForFunction(() => window.orlemTest.game.line().moves.length === 2, null, { timeout: STATE_MS });
  await page.waitForSelector('#game-status[data-state="your-move"]', { timeout: STATE_MS });
}

// The reduced engine answers a move at a time per move, and the page says which mode it runs in.
async function playsReduced(page) {
  await assertReady(page, ' · reduced mode');
  await playsAMove(page);
}

const navigationType = (page) => page.evaluate(() => performance.getEntriesByType('navigation')[0].type);

describe('how the page was served, in Chromium', { timeout: TEST_MS }, () => {
  it('without the headers and with service workers blocked: says so, and plays in the reduced mode', async () => {
    const { page, errors, close } = await openPage(LAPTOP,
      { base: bareUrl, waitForEngine: false, blockServiceWorkers: true });
    try {
      await page.waitForSelector('#serving-notice:not([hidden])', { timeout: STATE_MS });
      assert.match(await page.textContent('#serving-notice'),
        /^This page is not cross-origin isolated.*"Cross-Origin-Opener-Policy: same-origin".*reduced mode/);
      assert.equal(await page.isHidden('#alert'), true);
      await playsReduced(page);
      await shot(page, 'serving-no-headers');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('without the headers: its service worker adds them, after one reload, and the full engine plays', async () => {
    const { page, errors, close } = await openPage(LAPTOP, { base: bareUrl, waitForEngine: false });
    try {
      await assertReady(page);
      assert.equal(await page.evaluate(() => crossOriginIsolated), true);
      assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
      assert.equal(await navigationType(page), 'reload');
      assert.equal(await page.isHidden('#serving-notice'), true);
      await playsAMove(page);
      // A later visit of the same session stays where it is: no reload, and still isolated.
      await page.goto(`${bareUrl}?test`);
      await assertReady(page);
      assert.equal(await navigationType(page), 'navigate');
      assert.equal(await page.evaluate(() => crossOriginIsolated), true);
      await shot(page, 'serving-service-worker');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  // The page that reloaded for its service worker stays in the back/forward cache, and the browser's reload (as F5)
  // brought it back, frozen before its engine started, at "Loading the engine…" for good.
  it('without the headers: the browser\'s own reload, twice, comes back isolated and ready', async () => {
    const { page, errors, close } = await openPage(LAPTOP, { base: bareUrl, waitForEngine: false });
    try {
      await assertReady(page);
      const cdp = await page.cdp();
      for (let reload = 0; reload < RELOADS; reload++) {
        const before = await page.evaluate(() => performance.timeOrigin);
        await cdp.send('Page.reload');
        await page.waitForFunction((origin) => performance.timeOrigin > origin && crossOriginIsolated, before,
          { timeout: STATE_MS });
        await assertReady(page);
      }
      await playsAMove(page);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('when the engine does not start: says so within 10 s, and offers Restart', async () => {
    // The worker's script never comes, as from a server that stalls, until the test lets it through: then it
    // comes for a new request (the stalled ones stay stalled).
    let stalling = true;
    const stalled = await startServerHolding((file) => stalling && file === '/engine/orlem-worker.js');
    const opened = Date.now();
    const { page, close } = await openPage(LAPTOP, { base: stalled.url, waitForEngine: false });
    try {
      await page.waitForSelector('#alert:not([hidden])', { timeout: START_NOTICE_MS + NOTICE_SLACK_MS });
      assert.ok(Date.now() - opened < START_NOTICE_MS + NOTICE_SLACK_MS);
      assert.match(await page.textContent('#alert-text'), /^The engine has not started within 10 s\./);
      assert.equal(await page.isVisible('#restart'), true);
      stalling = false;
      await page.click('#restart');
      await assertReady(page);
      await shot(page, 'serving-not-started');
    } finally {
      await close();
      stalled.server.closeAllConnections();
      stalled.server.close();
    }
  });

  it('over plain HTTP from a name other than this machine\'s: asks for HTTPS, and plays in the reduced mode', async () => {
    const insecure = new URL(isolatedUrl);
    insecure.hostname = INSECURE_HOST;
    const { page, errors, close } = await openPage(LAPTOP, { base: insecure.href, waitForEngine: false });
    try {
      assert.equal(await page.evaluate(() => isSecureContext), false);
      await page.waitForSelector('#serving-notice:not([hidden])', { timeout: STATE_MS });
      assert.match(await page.textContent('#serving-notice'),
        new RegExp(`^This page came over plain HTTP from ${INSECURE_HOST}:${insecure.port}, .*Serve it over HTTPS`));
      await playsReduced(page);
      await shot(page, 'serving-insecure');
      // Chromium's own word on the server's headers, which is the case here.
      assert.deepEqual(errors.filter((error) => !/Cross-Origin-Opener-Policy header has been ignored/.test(error)), []);
    } finally {
      await close();
    }
  });

  it('in a browser without WebAssembly: says so, and starts no engine', async () => {
    const context = await newContext({ viewport: LAPTOP });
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
      await shot(page, 'serving-no-webassembly');
    } finally {
      await context.close();
    }
  });

  it('opened from the disk: says to serve it, and with what', async () => {
    const { page, close } = await openPage(LAPTOP,
      { base: pathToFileURL(path.join(WEB, 'index.html')).href, waitForEngine: false });
    try {
      await page.waitForSelector('#alert:not([hidden])', { timeout: STATE_MS });
      assert.match(await page.textContent('#alert-text'),
        /^This page was opened from a file.*any static server, for example `python3 -m http\.server` run in the folder/);
      assert.equal(await page.getAttribute('#engine-status', 'data-state'), 'unsupported');
      assert.equal(await page.isVisible('#restart'), false);
      await shot(page, 'serving-file');
    } finally {
      await close();
    }
  });
});

// A bundle's precompressed copies, from the page's own server: the best copy the browser takes, else the file.
describe('the static server and precompressed copies', () => {
  const CONTENT = 'export const text = "the file itself";\n';
  const COPIES = { '.br': 'brotli copy', '.gz': 'gzip copy' };
  let folder;
  let staticServer;
  let staticUrl;

  before(async () => {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orlem-static-'));
    fs.writeFileSync(path.join(folder, 'page.js'), CONTENT);
    for (const [extension, text] of Object.entries(COPIES)) fs.writeFileSync(path.join(folder, `page.js${extension}`), text);
    fs.writeFileSync(path.join(folder, 'plain.js'), CONTENT);
    ({ server: staticServer, url: staticUrl } = await start({ port: 0, staticDir: folder }));
  });

  after(() => {
    staticServer.close();
    fs.rmSync(folder, { recursive: true, force: true });
  });

  function get(file, acceptEncoding) {
    return new Promise((done, failed) => {
      http.get(new URL(file, staticUrl), { headers: acceptEncoding ? { 'Accept-Encoding': acceptEncoding } : {} },
        (response) => {
          let body = '';
          response.setEncoding('latin1');
          response.on('data', (chunk) => { body += chunk; });
          response.on('end', () => done({ headers: response.headers, body }));
        }).on('error', failed);
    });
  }

  // [file, what the browser takes, the encoding sent (undefined: none), the body]
  const cases = [
    ['page.js', 'gzip, deflate, br', 'br', COPIES['.br']],
    ['page.js', 'gzip, deflate', 'gzip', COPIES['.gz']],
    ['page.js', undefined, undefined, CONTENT],
    ['plain.js', 'gzip, deflate, br', undefined, CONTENT],
  ];
  for (const [file, accepted, encoding, body] of cases) {
    it(`${file}, for a browser that takes ${accepted ?? 'no encoding'}: ${encoding ?? 'the file itself'}`, async () => {
      const response = await get(file, accepted);
      assert.equal(response.headers['content-encoding'], encoding);
      assert.equal(response.headers['content-type'], 'text/javascript; charset=utf-8');
      assert.equal(response.headers['cross-origin-embedder-policy'], 'require-corp');
      assert.equal(response.headers.vary, 'Accept-Encoding');
      assert.equal(Number(response.headers['content-length']), Buffer.byteLength(body));
      assert.equal(response.body, body);
    });
  }
});

// The bundle as scripts/package-web ships it, built from the source into a folder of the test's own.
describe('the shipped bundle, in Chromium', { timeout: TEST_MS }, () => {
  let folder;
  let bundleUrl;

  before(async () => {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orlem-bundle-'));
    await build(BUILD, folder);
    const served = await start({ port: 0, staticDir: folder });
    servers.push(served.server);
    bundleUrl = served.url;
  });

  after(() => fs.rmSync(folder, { recursive: true, force: true }));

  // Resolves once the service worker serves the page and has kept every file of the bundle.
  async function filesKept(page) {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: STATE_MS });
    const source = fs.readFileSync(path.join(folder, 'isolation-worker.js'), 'utf8');
    const { version, files } = JSON.parse(source.match(/^const BUNDLE = (.*);$/m)[1]);
    const deadline = Date.now() + STATE_MS;
    const count = () => page.evaluate(async (name) => (await (await caches.open(name)).keys()).length, `orlem-${version}`);
    while (await count() < files.length) {
      assert.ok(Date.now() < deadline, `the service worker did not keep the bundle's ${files.length} files`);
      await new Promise((resume) => setTimeout(resume, POLL_MS));
    }
  }

  // The browser is told it is offline (which its service worker's own requests do not heed), and the server is
  // gone as well: nothing can come but from the service worker's cache.
  it('after one visit, plays with no network', async () => {
    const own = await start({ port: 0, staticDir: folder });
    const { page, errors, close } = await openPage(LAPTOP, { base: own.url, waitForEngine: false });
    try {
      await assertReady(page);
      await filesKept(page);
      await new Promise((closed) => {
        own.server.close(closed);
        own.server.closeAllConnections();
      });
      const cdp = await page.cdp();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions',
        { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await page.reload();
      await assertReady(page);
      assert.equal(await page.evaluate(() => navigator.onLine), false);
      await playsAMove(page);
      await shot(page, 'bundle-offline');
      assert.deepEqual(errors, []);
    } finally {
      await close();
      own.server.close();
    }
  });

  // In a profile of its own: Chromium offers no installation in a private window, which a test's context is.
  it('is installable: Chromium finds nothing missing', async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orlem-profile-'));
    const browser = await launchChromium({ userDataDir: profile });
    try {
      const page = new TestPage((await browser.pages())[0] || await browser.newPage());
      await page.goto(`${bundleUrl}?test`);
      await assertReady(page);
      await filesKept(page);
      const cdp = await page.cdp();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const { url: manifestUrl, errors: manifestErrors } = await cdp.send('Page.getAppManifest');
      assert.equal(new URL(manifestUrl).pathname, '/orlem.webmanifest');
      assert.deepEqual(manifestErrors, []);
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  });

  it('offers a new version with a button, and keeps the game across the reload into it', async () => {
    const { page, errors, close } = await openPage(LAPTOP, { base: bundleUrl, waitForEngine: false });
    try {
      await assertReady(page);
      await filesKept(page);
      await playsAMove(page);
      const before = await page.evaluate(() => window.orlemTest.game.line().moves);
      // A new version on the server: any change to the bundle's files makes one.
      const worker = path.join(folder, 'isolation-worker.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/"version":"([^"]+)"/, '"version":"$1-next"'));
      // Its compressed copies are of the old version: without them the server sends the new file.
      for (const extension of ['.gz', '.br']) fs.rmSync(`${worker}${extension}`);
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await page.waitForSelector('#update-notice:not([hidden])', { timeout: STATE_MS });
      assert.deepEqual(await page.evaluate(() => window.orlemTest.game.line().moves), before);
      await shot(page, 'bundle-update');
      await Promise.all([page.waitForLoad(), page.click('#update-reload')]);
      await assertReady(page);
      assert.equal(await page.isHidden('#update-notice'), true);
      assert.deepEqual(await page.evaluate(() => window.orlemTest.game.line().moves), before);
      // The old version's files are dropped.
      const kept = await page.evaluate(() => caches.keys());
      assert.equal(kept.length, 1);
      assert.match(kept[0], /^orlem-.*-next$/);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
});
