// Put before emscripten's output, outside it: under Node its runtime reads files with require and finds its
// folder with __dirname, which an ES module does not have. In a browser neither is needed, and nothing of Node's is
// imported.
const underNode = typeof process === 'object' && typeof process.versions?.node === 'string';
const require = underNode ? (await import('node:module')).createRequire(import.meta.url) : undefined;
const __dirname = underNode ? require('node:path').dirname(require('node:url').fileURLToPath(import.meta.url)) : undefined;
