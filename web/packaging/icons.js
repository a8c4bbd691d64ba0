#!/usr/bin/env node
// Draws the page's PNG icons from icons/orlem.svg with headless Chromium, for the web app manifest: the icon at
// 192 and 512 pixels, and a "maskable" one, whose knight sits within the middle circle that a phone's launcher
// keeps whatever shape it cuts. Run it after a change to the SVG and commit what it writes.
//
//   node packaging/icons.js
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../test/chromium.js';

const WEB = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const ICONS = path.join(WEB, 'icons');
const SIZES = [192, 512];
const MASKABLE_SIZE = 512;
// A maskable icon's safe zone is the circle of 80% of its width; the knight is shrunk into it, on a square
// background that fills the whole icon.
const SAFE_ZONE = 0.8;

const svg = fs.readFileSync(path.join(ICONS, 'orlem.svg'), 'utf8');
const centre = MASKABLE_SIZE / 2;
const maskable = svg
  .replace(/ rx="\d+"/, '')
  .replace('<g id="knight"',
    `<g id="knight" transform="translate(${centre} ${centre}) scale(${SAFE_ZONE}) translate(${-centre} ${-centre})"`);

const browser = await launchChromium();
try {
  const draw = async (source, size, name) => {
    const page = await browser.newPage();
    await page.setViewport({ width: size, height: size });
    const image = `data:image/svg+xml;base64,${Buffer.from(source).toString('base64')}`;
    await page.setContent(`<body style="margin:0"><img src="${image}" width="${size}" height="${size}"></body>`);
    await page.screenshot({ path: path.join(ICONS, name), omitBackground: true });
    await page.close();
  };
  for (const size of SIZES) await draw(svg, size, `orlem-${size}.png`);
  await draw(maskable, MASKABLE_SIZE, `orlem-maskable-${MASKABLE_SIZE}.png`);
} finally {
  await browser.close();
}
