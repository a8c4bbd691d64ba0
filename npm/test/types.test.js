// The package's declarations, as a TypeScript project checks them: api.ts uses the whole API, and tsc (pinned in
// package.json) must find no error in it, nor miss the ones it marks as expected.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { test } from 'node:test';

test('tsc --noEmit accepts a program that uses the whole API', () => {
  const { status, stdout, stderr } = spawnSync('node_modules/.bin/tsc', ['--noEmit', '-p', '.'], { encoding: 'utf8' });
  assert.equal(status, 0, stdout + stderr);
});
