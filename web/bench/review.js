#!/usr/bin/env node
// How long the page takes to review a whole game in Chromium: each game of 60 moves beside this script is loaded
// through the PGN box and reviewed at an effort (the page's default if none is named), and the time the page
// reports is printed. Not a test: a figure for the README, taken on the machine at hand.
//
//   node bench/review.js [EFFORT]     EFFORT a value of the review's list: quick, normal, deep, depth:8, ...
//   ORLEM_WEB_BUILD, ORLEM_CHROMIUM   the engine's build folder and the browser, as for the tests
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { start, defaultBuildDir } from '../server.js';
import { DEFAULT_EFFORT } from '../src/review.js';
import { launchChromium } from '../test/chromium.js';
import { TestPage } from '../test/testpage.js';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ENGINE_START_MS = 60000;
// A review that has not ended by then is reported as too slow.
const REVIEW_LIMIT_MS = 600000;

const effort = process.argv[2] || DEFAULT_EFFORT;
const games = fs.readdirSync(HERE).filter((name) => name.endsWith('.pgn')).sort();
const { server, url } = await start({ port: 0, buildDir: defaultBuildDir() });
const browser = await launchChromium();
try {
  for (const name of games) {
    const page = new TestPage(await browser.newPage());
    await page.goto(url);
    await page.waitForSelector('#engine-status[data-state="ready"]', { timeout: ENGINE_START_MS });
    await page.click('#mode-analyse');
    await page.fill('#pgn', fs.readFileSync(path.join(HERE, name), 'utf8'));
    await page.click('#pgn-form button[type="submit"]');
    await page.selectOption('#review-effort', effort);
    await page.click('#review-start');
    await page.waitForText('#review-state', /^Reviewed|^The review stopped/, { timeout: REVIEW_LIMIT_MS });
    console.log(`${name}: ${await page.textContent('#review-state')}`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
