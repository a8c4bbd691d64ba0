#!/usr/bin/env node
// The page's own server for development and tests: static files on 127.0.0.1 with the headers that make the page
// cross-origin isolated, which the engine's shared input ring needs.
//
//   node server.js                 serves the files of manifest.json: the page from this folder, the engine from
//                                  ORLEM_WEB_BUILD (default ../build-web) and the board and rules libraries from
//                                  node_modules, under the same paths as the bundle that scripts/package-web makes
//   node server.js --static DIR    serves one folder as it is (an unpacked bundle)
//   PORT=N                         the port to try first (default 8080; a free one is taken if it is in use)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { bundleFiles } from './manifest.js';
import { ensureIndex } from './openings/build.js';

const WEB_DIR = path.dirname(fileURLToPath(import.meta.url));

const HOST = '127.0.0.1';
const DEFAULT_PORT = 8080;

const ISOLATION_HEADERS = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cross-Origin-Resource-Policy': 'same-origin',
};

const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.map': 'application/json',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};

// Precompressed copies, by preference: the encoding as the browser names it -> the copy's extension.
const PRECOMPRESSED = { br: '.br', gzip: '.gz' };

// The bundle's files as the manifest names them, served where the bundle has them, so that the page's import map
// holds for both. The index of opening names is made from its data first, as the bundle's packager makes it.
export function developmentRoutes(buildDir) {
  ensureIndex();
  return bundleFiles(buildDir);
}

// One folder served as it is.
function staticRoutes(dir) {
  return { '': `${dir}${path.sep}` };
}

// The file a URL path names under the routes (URL path without its leading "/" -> file, or folder for a path
// ending in "/"), or null. Nothing outside a route's folder is ever reached.
export function resolve(routes, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || !decoded.startsWith('/')) return null;
  if (decoded.endsWith('/')) decoded += 'index.html';
  const wanted = path.posix.normalize(decoded.slice(1));
  if (wanted.startsWith('..')) return null;
  if (Object.hasOwn(routes, wanted) && !wanted.endsWith('/')) return routes[wanted];
  const folder = Object.keys(routes)
    .filter((prefix) => (prefix === '' || prefix.endsWith('/')) && wanted.startsWith(prefix))
    .sort((a, b) => b.length - a.length)[0];
  if (folder === undefined) return null;
  const rest = wanted.slice(folder.length);
  if (rest === '' || rest.startsWith('..') || path.posix.isAbsolute(rest)) return null;
  return path.join(routes[folder], rest);
}

// cacheSeconds: how long a browser may keep a file without asking again; by default it asks each time (0).
function createServer(routes, cacheSeconds = 0) {
  const caching = cacheSeconds > 0 ? `max-age=${cacheSeconds}` : 'no-cache';
  return http.createServer((request, response) => {
    const send = (status, headers, body) => {
      response.writeHead(status, { ...ISOLATION_HEADERS, 'Cache-Control': 'no-cache', ...headers });
      response.end(body);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      send(405, { 'Content-Type': MIME_TYPES['.txt'], Allow: 'GET, HEAD' }, 'method not allowed\n');
      return;
    }
    const file = resolve(routes, new URL(request.url, `http://${HOST}`).pathname);
    if (file === null) {
      send(404, { 'Content-Type': MIME_TYPES['.txt'] }, 'not found\n');
      return;
    }
    fs.stat(file, (error, stats) => {
      if (error || !stats.isFile()) {
        send(404, { 'Content-Type': MIME_TYPES['.txt'] }, 'not found\n');
        return;
      }
      const type = MIME_TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
      // A precompressed copy beside the file (the bundle has them) is sent to a browser that takes it.
      const accepted = String(request.headers['accept-encoding'] || '');
      const encoding = Object.keys(PRECOMPRESSED)
        .find((name) => accepted.includes(name) && fs.existsSync(`${file}${PRECOMPRESSED[name]}`));
      const body = encoding ? `${file}${PRECOMPRESSED[encoding]}` : file;
      response.writeHead(200, {
        ...ISOLATION_HEADERS,
        'Cache-Control': caching,
        'Content-Type': type,
        'Content-Length': encoding ? fs.statSync(body).size : stats.size,
        Vary: 'Accept-Encoding',
        ...(encoding ? { 'Content-Encoding': encoding } : {}),
      });
      if (request.method === 'HEAD') {
        response.end();
        return;
      }
      fs.createReadStream(body).pipe(response);
    });
  });
}

// Listens on the port asked for, or on a free one when that is taken; resolves to the server and its address.
function listen(server, port) {
  return new Promise((resolvePromise, reject) => {
    const onError = (error) => {
      if (error.code === 'EADDRINUSE' && port !== 0) {
        server.removeListener('error', onError);
        listen(server, 0).then(resolvePromise, reject);
      } else {
        reject(error);
      }
    };
    server.once('error', onError);
    server.listen(port, HOST, () => {
      server.removeListener('error', onError);
      resolvePromise({ server, url: `http://${HOST}:${server.address().port}/` });
    });
  });
}

// Starts a server: either the development layout (buildDir) or one static folder (staticDir).
export function start({ port = DEFAULT_PORT, buildDir, staticDir, cacheSeconds } = {}) {
  const routes = staticDir ? staticRoutes(path.resolve(staticDir)) : developmentRoutes(path.resolve(buildDir));
  return listen(createServer(routes, cacheSeconds), port);
}

export function defaultBuildDir() {
  return path.resolve(process.env.ORLEM_WEB_BUILD || path.join(WEB_DIR, '..', 'build-web'));
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const staticIndex = args.indexOf('--static');
  const staticDir = staticIndex >= 0 ? args[staticIndex + 1] : undefined;
  if (staticIndex >= 0 && !staticDir) {
    console.error('usage: node server.js [--static DIR]');
    process.exit(2);
  }
  const buildDir = defaultBuildDir();
  if (!staticDir && !fs.existsSync(path.join(buildDir, 'orlem-engine.js'))) {
    console.error(`Warning: no engine in ${buildDir}; build it first (README, "In a browser"), or set ORLEM_WEB_BUILD.`);
  }
  const port = process.env.PORT ? Number(process.env.PORT) : DEFAULT_PORT;
  start({ port, buildDir, staticDir }).then(
    ({ url }) => console.log(`Orlem is served at ${url}  (Ctrl+C stops the server)`),
    (error) => {
      console.error(`server: ${error.message}`);
      process.exit(1);
    },
  );
}
