// The library in a browser as a developer ships it: page/app.js bundled by esbuild, the package's engine/ folder
// copied beside the bundle, served from this machine with the isolation headers (the full engine) and without
// them (the reduced one), and run in headless Chromium (Debian's, driven by the repository's puppeteer-core).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { Chess } from 'chess.js';

const { launchChromium } = await import(pathToFileURL(path.join(process.env.ORLEM_REPO, 'web/test/chromium.js')));
const ISOLATION_HEADERS = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};
const DIST = path.resolve('dist');
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8' };
// The engine loads and searches on a machine shared with other builds: generous, since the wait ends on the move.
const MOVE_MS = 120000;
const NOT_FOUND = 404;
const OK = 200;

// Serves dist/ on a free port of 127.0.0.1, with the headers or without; resolves to its address.
function serve(headers) {
  const server = http.createServer((request, response) => {
    const file = path.join(DIST, new URL(request.url, 'http://127.0.0.1').pathname.replace(/\/$/, '/index.html'));
    if (!file.startsWith(DIST) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(NOT_FOUND).end();
      return;
    }
    response.writeHead(OK, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream', ...headers });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

describe('a bundled page', () => {
  let browser;
  before(async () => {
    fs.rmSync(DIST, { recursive: true, force: true });
    execFileSync('node_modules/.bin/esbuild', ['page/app.js', '--bundle', '--format=esm', `--outfile=${DIST}/app.js`],
      { stdio: 'inherit' });
    fs.cpSync('page/index.html', path.join(DIST, 'index.html'));
    fs.cpSync('node_modules/orlem/engine', path.join(DIST, 'engine'), { recursive: true });
    browser = await launchChromium();
  });
  after(() => browser?.close());

  const modes = [
    ['with the isolation headers', ISOLATION_HEADERS, 'full'],
    ['without them', {}, 'reduced'],
  ];
  for (const [served, headers, mode] of modes) {
    test(`served ${served}, it plays a legal move with the ${mode} engine`, { timeout: 2 * MOVE_MS }, async () => {
      const { server, url } = await serve(headers);
      const context = await browser.createBrowserContext();
      try {
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        page.on('console', (message) => {
          if (message.type() === 'error') errors.push(message.text());
        });
        await page.goto(url);
        await page.waitForFunction(() => document.title !== 'waiting', { timeout: MOVE_MS });
        const [shown, bestmove] = (await page.title()).split(' ');
        assert.deepEqual(errors, []);
        assert.equal(shown, mode);
        const legal = new Chess().moves({ verbose: true }).map((move) => move.lan);
        assert.ok(legal.includes(bestmove), `${bestmove} is not legal`);
      } finally {
        await context.close();
        server.close();
      }
    });
  }
});
