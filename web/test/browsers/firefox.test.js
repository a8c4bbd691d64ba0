// The page in Firefox ESR (Debian's firefox-esr, headless, driven by puppeteer-core over WebDriver BiDi): the
// main tests, with the full engine, against the page's own server. Screenshots go to <build>/screenshots.
//   ORLEM_FIREFOX (default /usr/bin/firefox-esr)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, before, after } from 'node:test';
import puppeteer from 'puppeteer-core';
import { start, defaultBuildDir } from '../../server.js';
import { mainTests } from './main-tests.js';

const BUILD = defaultBuildDir();
const SCREENSHOTS = path.join(BUILD, 'screenshots');
const FIREFOX = process.env.ORLEM_FIREFOX || '/usr/bin/firefox-esr';
const LAPTOP = { width: 1366, height: 768 };
const TEST_MS = 180000;

let browser;
let server;
let url;

before(async () => {
  assert.ok(fs.existsSync(path.join(BUILD, 'orlem-engine.js')),
    `no WebAssembly engine in ${BUILD}: build it (README, "In a browser") or set ORLEM_WEB_BUILD`);
  assert.ok(fs.existsSync(FIREFOX), `no Firefox at ${FIREFOX}: scripts/install-deps browsers (or set ORLEM_FIREFOX)`);
  fs.mkdirSync(SCREENSHOTS, { recursive: true });
  ({ server, url } = await start({ port: 0, buildDir: BUILD }));
  browser = await puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: true,
    protocol: 'webDriverBiDi', defaultViewport: LAPTOP });
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function open() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${url}?test`);
  return {
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    click: (selector) => page.click(selector),
    clickAt: (x, y) => page.mouse.click(x, y),
    async fill(selector, text) {
      await page.$eval(selector, (input) => { input.value = ''; });
      await page.type(selector, text);
    },
    screenshot: (file) => page.screenshot({ path: file }),
    errors: async () => errors,
    close: () => context.close(),
  };
}

describe('the page in Firefox ESR', { timeout: TEST_MS }, () => {
  mainTests({ name: 'firefox', open, reduced: false, shots: SCREENSHOTS });
});
