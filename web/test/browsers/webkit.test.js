// The page in WebKitGTK, the engine of Safari's family (Debian's webkit2gtk-driver: WebKitWebDriver driving its
// MiniBrowser, on an X display of its own from Xvfb). It has no SharedArrayBuffer, so the page runs the engine
// in the reduced mode and says so. The main tests, against the page's own server; screenshots go to
// <build>/screenshots.
//   ORLEM_WEBKIT_DRIVER (default WebKitWebDriver), ORLEM_MINIBROWSER (default Debian's path)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, before, after } from 'node:test';
import { start, defaultBuildDir } from '../../server.js';
import { mainTests } from './main-tests.js';
import { newSession, startDisplay, startDriver } from './webdriver.js';

const BUILD = defaultBuildDir();
const SCREENSHOTS = path.join(BUILD, 'screenshots');
const DRIVER = process.env.ORLEM_WEBKIT_DRIVER || 'WebKitWebDriver';
const MINIBROWSER = process.env.ORLEM_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const TEST_MS = 180000;

let display;
let driver;
let server;
let url;

before(async () => {
  assert.ok(fs.existsSync(path.join(BUILD, 'orlem-engine-reduced.js')),
    `no WebAssembly engine in ${BUILD}: build it (README, "In a browser") or set ORLEM_WEB_BUILD`);
  assert.ok(fs.existsSync(MINIBROWSER), `no MiniBrowser at ${MINIBROWSER}: scripts/install-deps browsers`);
  assert.doesNotThrow(() => execFileSync('which', [DRIVER, 'Xvfb']), `${DRIVER} and Xvfb: scripts/install-deps browsers`);
  fs.mkdirSync(SCREENSHOTS, { recursive: true });
  ({ server, url } = await start({ port: 0, buildDir: BUILD }));
  display = await startDisplay();
  // Its web processes' sandbox needs user namespaces, which a container run as root does not give.
  driver = await startDriver(DRIVER, { DISPLAY: display.display, WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: '1' });
});

after(async () => {
  await driver?.stop();
  await display?.stop();
  server?.close();
});

// One session a page: WebKitWebDriver runs one at a time.
async function open() {
  const session = await newSession(driver.url, {
    'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
  });
  await session.goto(`${url}?test`);
  return {
    evaluate: (fn, ...args) => session.execute(`return (${fn}).apply(null, arguments);`, ...args),
    click: (selector) => session.click(selector),
    clickAt: (x, y) => session.clickAt(x, y),
    fill: (selector, text) => session.fill(selector, text),
    screenshot: (file) => session.screenshot(file),
    // WebDriver shows no console: the page, under ?test, keeps its uncaught errors and rejections itself.
    errors: () => session.execute('return window.orlemErrors ?? ["the page kept no record of its errors"];'),
    close: () => session.close(),
  };
}

describe('the page in WebKitGTK', { timeout: TEST_MS }, () => {
  mainTests({ name: 'webkit', open, reduced: true, shots: SCREENSHOTS });
});
