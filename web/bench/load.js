#!/usr/bin/env node
// How long the shipped page takes on a phone, from opening its address to the engine ready: headless Chromium with
// a mid-range phone's handicaps (the CPU slowed 4 times; "slow 4G": 1.6 Mbit/s down, 150 ms round trip), the
// bundle built from this tree and served with the isolation headers by web/server.js, precompressed, and as GitHub
// Pages serves a site (each file fresh for 10 minutes). The first visit starts with an empty cache; the repeat
// visit opens the address again in the same browser, with the service worker's files. It also prints the transfer
// floor, the least time the first visit's bytes take at that speed: bytes ÷ bandwidth + 2 round trips (the page,
// then what it asks for).
//
//   node bench/load.js [RUNS (default 5)]      ORLEM_WEB_BUILD: the WebAssembly build (default ../build-web)
//
// A measurement, not a test: run it on a quiet machine; a busy one makes every figure longer.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { build } from '../packaging/build.js';
import { start, defaultBuildDir } from '../server.js';
import { PHONE, launchChromium } from '../test/chromium.js';
import { TestPage } from '../test/testpage.js';

const DEFAULT_RUNS = 5;
const CPU_SLOWDOWN = 4;
const BITS_PER_BYTE = 8;
const DOWNLOAD_BITS_PER_SECOND = 1.6e6;
const UPLOAD_BITS_PER_SECOND = 0.75e6;
const ROUND_TRIP_MS = 150;
const FLOOR_ROUND_TRIPS = 2;
const MS_PER_SECOND = 1000;
const BYTES_PER_KB = 1000;
const READY_TIMEOUT_MS = 120000;
// How long GitHub Pages lets a browser keep a file.
const HOST_CACHE_SECONDS = 600;
const DOWNLOAD_BYTES_PER_MS = DOWNLOAD_BITS_PER_SECOND / BITS_PER_BYTE / MS_PER_SECOND;

const runs = Number(process.argv[2] || DEFAULT_RUNS);
if (!Number.isInteger(runs) || runs < 1) {
  console.error('usage: node bench/load.js [RUNS]');
  process.exit(2);
}

// Runs in the page before its scripts: the time, from the start of the navigation, at which the engine is ready.
function noteReady() {
  new MutationObserver((changes, observer) => {
    const status = document.getElementById('engine-status');
    if (status?.dataset.state !== 'ready') return;
    window.orlemReadyMs = performance.now();
    observer.disconnect();
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
}

// Opens the address in the page, under the handicaps, and resolves to {readyMs, bytes}: the bytes that came over
// the network until the engine was ready.
async function visit(page, address) {
  const cdp = await page.cdp();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: ROUND_TRIP_MS,
    downloadThroughput: DOWNLOAD_BITS_PER_SECOND / BITS_PER_BYTE,
    uploadThroughput: UPLOAD_BITS_PER_SECOND / BITS_PER_BYTE,
  });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  let bytes = 0;
  let ready = false;
  cdp.on('Network.loadingFinished', (event) => {
    if (!ready) bytes += event.encodedDataLength;
  });
  await page.goto(address);
  await page.waitForFunction(() => window.orlemReadyMs !== undefined, null, { timeout: READY_TIMEOUT_MS });
  ready = true;
  const readyMs = await page.evaluate(() => window.orlemReadyMs);
  await cdp.detach();
  return { readyMs, bytes };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const seconds = (ms) => `${(ms / MS_PER_SECOND).toFixed(2)} s`;

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orlem-load-'));
const { server, url } = await (async () => {
  await build(defaultBuildDir(), folder);
  return start({ port: 0, staticDir: folder, cacheSeconds: HOST_CACHE_SECONDS });
})();
const browser = await launchChromium();
const first = [];
const repeat = [];
try {
  for (let run = 0; run < runs; run++) {
    const context = await browser.createBrowserContext();
    const page = new TestPage(await context.newPage());
    await page.page.setViewport({ ...PHONE, isMobile: true, hasTouch: true });
    await page.addInitScript(noteReady);
    first.push(await visit(page, url));
    // The service worker keeps the files once the engine is ready; the repeat visit comes after that.
    await page.evaluate(() => navigator.serviceWorker.ready);
    repeat.push(await visit(page, url));
    await context.close();
    console.log(`run ${run + 1}: first visit ${seconds(first.at(-1).readyMs)} (${first.at(-1).bytes} bytes), ` +
      `repeat visit ${seconds(repeat.at(-1).readyMs)} (${repeat.at(-1).bytes} bytes)`);
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(folder, { recursive: true, force: true });
}

const bytes = median(first.map((result) => result.bytes));
const floorMs = bytes / DOWNLOAD_BYTES_PER_MS + FLOOR_ROUND_TRIPS * ROUND_TRIP_MS;
const firstMs = median(first.map((result) => result.readyMs));
const repeatMs = median(repeat.map((result) => result.readyMs));
console.log(`median of ${runs}, CPU ${CPU_SLOWDOWN}x slower, ${DOWNLOAD_BITS_PER_SECOND / 1e6} Mbit/s, ` +
  `${ROUND_TRIP_MS} ms round trip:`);
console.log(`  first visit   ${seconds(firstMs)} for ${(bytes / BYTES_PER_KB).toFixed(0)} KB; ` +
  `transfer floor ${seconds(floorMs)}; ${(firstMs / floorMs).toFixed(2)} x the floor`);
console.log(`  repeat visit  ${seconds(repeatMs)}`);
