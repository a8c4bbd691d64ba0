#!/usr/bin/env node
// Makes the page that is shipped, in a folder: the files of manifest.json copied as the source page has them,
// then the page's modules and its libraries in one minified module, its style sheets in one minified sheet, the
// service worker given the bundle's version and files, and each text file also precompressed (.gz and .br beside
// it) for hosts that serve those.
//
//   node build.js BUILD_DIR OUT_DIR      BUILD_DIR: a WebAssembly build; OUT_DIR: made, or emptied
//
// The source stays as ES modules (the development server and the tests use it as it is); only the copy changes.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';
import { bundleFiles } from '../manifest.js';

// Where the bundled page goes: a folder one level down, as src/ is, so that the page's paths to ../engine/ hold.
const APP_DIR = 'app';
const APP_SCRIPT = `${APP_DIR}/orlem.js`;
const APP_STYLE = `${APP_DIR}/orlem.css`;
const ENTRY = 'src/main.js';
// The classic script that runs before the modules (and alone, from a file): minified, inside the page.
const CLASSIC_SCRIPT = 'src/serving.js';
const SERVICE_WORKER = 'isolation-worker.js';
// Browsers the page is made for: the oldest that have what the page needs anyway (module workers, top-level await).
const TARGETS = ['chrome91', 'firefox114', 'safari15'];
// Files a browser never asks for: not kept by the service worker.
const NOT_FETCHED = /(^|\/)(LICENSE|README\.txt)$/;
const COMPRESSED = ['.gz', '.br'];
const COMPRESSIBLE = /\.(html|js|css|json|webmanifest|svg|txt)$/;
// Short enough to read, long enough that two builds of different files do not share it.
const VERSION_HASH_LENGTH = 12;

function fail(message) {
  console.error(`build.js: ${message}`);
  process.exit(1);
}

// Replaces exactly one match of the pattern, so that a change to the page's head that this script no longer
// understands stops the build instead of shipping a page that half works.
function replaceOnce(text, pattern, replacement, what) {
  const matches = text.match(new RegExp(pattern.source, `${pattern.flags.replace('g', '')}g`)) || [];
  if (matches.length !== 1) fail(`index.html: expected one ${what}, found ${matches.length}`);
  return text.replace(pattern, replacement);
}

function listFiles(dir, prefix = '') {
  return fs.readdirSync(path.join(dir, prefix), { withFileTypes: true }).flatMap((entry) => {
    const name = prefix ? `${prefix}/${entry.name}` : entry.name;
    return entry.isDirectory() ? listFiles(dir, name) : [name];
  });
}

async function bundlePage(dir) {
  const htmlFile = path.join(dir, 'index.html');
  let html = fs.readFileSync(htmlFile, 'utf8');
  const sheets = [...html.matchAll(/<link rel="stylesheet" href="([^"]+)">\n?\s*/g)];
  if (sheets.length === 0) fail('index.html: no style sheet');
  const importMap = html.match(/<script type="importmap">([\s\S]*?)<\/script>\n?\s*/);
  if (!importMap) fail('index.html: no import map');
  const alias = {};
  for (const [name, target] of Object.entries(JSON.parse(importMap[1]).imports)) alias[name] = path.join(dir, target);

  await esbuild.build({
    entryPoints: [path.join(dir, ENTRY)],
    outfile: path.join(dir, APP_SCRIPT),
    bundle: true,
    format: 'esm',
    minify: true,
    target: TARGETS,
    alias,
    legalComments: 'none',
    logLevel: 'warning',
  });
  await esbuild.build({
    stdin: { contents: sheets.map(([, href]) => `@import "./${href}";`).join('\n'), resolveDir: dir, loader: 'css' },
    outfile: path.join(dir, APP_STYLE),
    bundle: true,
    minify: true,
    target: TARGETS,
    logLevel: 'warning',
  });
  const classic = path.join(dir, CLASSIC_SCRIPT);
  const minified = await esbuild.transform(fs.readFileSync(classic, 'utf8'), { minify: true, target: TARGETS });
  if (/<\/script/i.test(minified.code)) fail(`${CLASSIC_SCRIPT} holds "</script", which cannot be inlined`);
  fs.rmSync(path.join(dir, 'src'), { recursive: true });
  const bundledSources = [
    ...sheets.map(([, href]) => href),
    ...Object.values(JSON.parse(importMap[1]).imports).map((target) => path.posix.normalize(target)),
  ];
  for (const file of new Set(bundledSources)) fs.rmSync(path.join(dir, file), { force: true });

  html = html.replace(sheets[0][0], `<link rel="stylesheet" href="${APP_STYLE}">\n  `);
  for (const [tag] of sheets.slice(1)) html = html.replace(tag, '');
  html = html.replace(importMap[0], '');
  // The classic script inline: the engine's files it asks for start with the page itself, one round trip sooner.
  html = replaceOnce(html, new RegExp(`<script src="${CLASSIC_SCRIPT}"></script>`),
    () => `<script>${minified.code.trim()}</script>`, `script ${CLASSIC_SCRIPT}`);
  html = replaceOnce(html, /<script type="module" src="src\/main\.js"><\/script>/,
    `<script type="module" src="${APP_SCRIPT}"></script>`, 'module script src/main.js');
  fs.writeFileSync(htmlFile, html);
}

// The service worker keeps the bundle's files under a version made from their contents, so that any change to the
// bundle is a new version and the page offers to reload into it.
function stampServiceWorker(dir) {
  const workerFile = path.join(dir, SERVICE_WORKER);
  const files = listFiles(dir).filter((file) => file !== SERVICE_WORKER && !NOT_FETCHED.test(file)).sort();
  const hash = crypto.createHash('sha256');
  for (const file of files) hash.update(file).update('\0').update(fs.readFileSync(path.join(dir, file)));
  const engineVersion = fs.readFileSync(path.join(dir, 'engine/orlem-version.js'), 'utf8').match(/'([^']+)'/);
  if (!engineVersion) fail('engine/orlem-version.js: no version');
  const bundle = { version: `${engineVersion[1]}-${hash.digest('hex').slice(0, VERSION_HASH_LENGTH)}`, files: ['./', ...files] };
  const source = fs.readFileSync(workerFile, 'utf8');
  const stamped = replaceOnce(source, /^const BUNDLE = .*;$/m, `const BUNDLE = ${JSON.stringify(bundle)};`,
    `"const BUNDLE = ...;" line in ${SERVICE_WORKER}`);
  fs.writeFileSync(workerFile, stamped);
  return bundle.version;
}

function precompress(dir) {
  for (const file of listFiles(dir).filter((name) => COMPRESSIBLE.test(name))) {
    const full = path.join(dir, file);
    const bytes = fs.readFileSync(full);
    const gzip = zlib.gzipSync(bytes, { level: zlib.constants.Z_BEST_COMPRESSION });
    const brotli = zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    });
    // A compressed copy no smaller than the file is left out: the host sends the file itself.
    for (const [extension, packed] of [[COMPRESSED[0], gzip], [COMPRESSED[1], brotli]]) {
      if (packed.length < bytes.length) fs.writeFileSync(`${full}${extension}`, packed);
    }
  }
}

// The source page's files, where the bundle has them.
function copySources(buildDir, dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  for (const [urlPath, source] of Object.entries(bundleFiles(buildDir))) {
    const target = path.join(dir, urlPath);
    fs.mkdirSync(path.dirname(target), { recursive: true });
    fs.cpSync(source, target, { recursive: true });
  }
}

export async function build(buildDir, dir) {
  copySources(buildDir, dir);
  await bundlePage(dir);
  const version = stampServiceWorker(dir);
  precompress(dir);
  return version;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  if (process.argv.length !== 4) {
    console.error('usage: node build.js BUILD_DIR OUT_DIR');
    process.exit(2);
  }
  console.log(`bundle version ${await build(process.argv[2], process.argv[3])}`);
}
