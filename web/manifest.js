#!/usr/bin/env node
// The files of the page's bundle, read from manifest.json: each URL path (a path ending in "/" is a folder) and the
// file it is made from. The development server serves them from there, packaging/build.js copies them into the
// bundle (for scripts/package-web), and the WebAssembly build copies the engine's own pieces by the same list.
//
//   node manifest.js BUILD_DIR      prints "URL_PATH<TAB>SOURCE" a line, for the packager
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const WEB_DIR = path.dirname(fileURLToPath(import.meta.url));
const ROOT_DIR = path.dirname(WEB_DIR);

export function readManifest() {
  return JSON.parse(fs.readFileSync(path.join(WEB_DIR, 'manifest.json'), 'utf8'));
}

// URL path (without its leading "/") -> source path, for a WebAssembly build folder.
export function bundleFiles(buildDir) {
  const places = { '{root}': ROOT_DIR, '{build}': path.resolve(buildDir), '{modules}': path.join(WEB_DIR, 'node_modules') };
  const files = {};
  for (const [urlPath, source] of Object.entries(readManifest().bundle)) {
    const place = Object.keys(places).find((name) => source.startsWith(`${name}/`));
    if (!place) throw new Error(`manifest.json: ${source} starts with none of ${Object.keys(places).join(', ')}`);
    const file = path.join(places[place], source.slice(place.length + 1));
    files[urlPath] = urlPath.endsWith('/') ? `${file}${path.sep}` : file;
  }
  return files;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  if (process.argv.length !== 3) {
    console.error('usage: node manifest.js BUILD_DIR');
    process.exit(2);
  }
  for (const [urlPath, source] of Object.entries(bundleFiles(process.argv[2]))) console.log(`${urlPath}\t${source}`);
}
