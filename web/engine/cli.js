#!/usr/bin/env node
// The WebAssembly engine as a command: `node orlem.js [ARGUMENTS]` speaks UCI on standard input and output like
// the native engine, takes the same arguments (bench, --help, --version), and ends with its exit status.
// Standard input is passed on to the engine's worker thread through the shared ring as it arrives, so that the
// engine sees each line while it searches.
import { Worker } from 'node:worker_threads';
import { createInput } from './orlem-channel.js';

const input = createInput();
const worker = new Worker(new URL('./orlem-worker.js', import.meta.url), {
  workerData: { input: input.buffer, arguments: process.argv.slice(2) },
});
process.stdin.on('data', (chunk) => input.write(new Uint8Array(chunk)));
process.stdin.on('end', () => input.close());
process.stdin.on('error', () => input.close());
worker.on('error', (error) => {
  process.stderr.write(`orlem: the engine failed: ${error && error.message ? error.message : error}\n`);
  process.exit(1);
});
// The engine's own exit status; process.exit also stops reading standard input.
worker.on('exit', (status) => process.exit(status));
