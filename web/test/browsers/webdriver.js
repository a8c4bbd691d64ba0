// The few WebDriver commands the page's tests use, over HTTP (W3C WebDriver), for WebKitGTK's WebKitWebDriver,
// which drives its MiniBrowser. No library: a session is a handful of requests.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';

// How long a driver or a display may take to come up, and how often it is looked at meanwhile.
const START_MS = 20000;
const POLL_MS = 100;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A free port on the loopback, for a driver to listen on.
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitUntil(what, ready) {
  const deadline = Date.now() + START_MS;
  while (Date.now() < deadline) {
    if (await ready()) return;
    await sleep(POLL_MS);
  }
  throw new Error(`${what} did not come up within ${START_MS / 1000} s`);
}

// Starts a program that must stay up while the tests run; stop() ends it.
function startProgram(command, args, env) {
  const child = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    child,
    errors: () => errors,
    exited,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill();
      await exited;
    },
  };
}

// An X display of its own (Xvfb), for a browser that has no headless mode. Resolves to {display, stop}.
export async function startDisplay() {
  // Display numbers from here up are left to tests; one whose lock file exists is taken.
  const FIRST_DISPLAY = 90;
  const LAST_DISPLAY = 199;
  for (let number = FIRST_DISPLAY; number <= LAST_DISPLAY; number++) {
    if (fs.existsSync(`/tmp/.X${number}-lock`)) continue;
    const xvfb = startProgram('Xvfb', [`:${number}`, '-screen', '0', '1366x900x24', '-nolisten', 'tcp'], {});
    try {
      await waitUntil('Xvfb', () => fs.existsSync(`/tmp/.X11-unix/X${number}`) || xvfb.child.exitCode !== null);
    } catch (error) {
      await xvfb.stop();
      throw error;
    }
    if (xvfb.child.exitCode === null) return { display: `:${number}`, stop: () => xvfb.stop() };
  }
  throw new Error('no free X display number for Xvfb');
}

// Starts a WebDriver server (WebKitWebDriver) on a free port. Resolves to {url, stop}.
export async function startDriver(command, env) {
  const port = await freePort();
  const driver = startProgram(command, [`--port=${port}`], env);
  const url = `http://127.0.0.1:${port}`;
  await waitUntil(command, async () => {
    if (driver.child.exitCode !== null) throw new Error(`${command} ended: ${driver.errors()}`);
    try {
      return (await fetch(`${url}/status`)).ok;
    } catch {
      return false;
    }
  });
  return { url, stop: () => driver.stop() };
}

async function command(url, method, body) {
  const response = await fetch(url, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`WebDriver ${method} ${url}: ${answer.value.error}: ${answer.value.message}`);
  return answer.value;
}

// One browser session. Scripts run as function bodies; their arguments come as `arguments`.
export async function newSession(driverUrl, capabilities) {
  const created = await command(`${driverUrl}/session`, 'POST', { capabilities: { alwaysMatch: capabilities } });
  const base = `${driverUrl}/session/${created.sessionId}`;
  const element = async (selector) => {
    const found = await command(`${base}/element`, 'POST', { using: 'css selector', value: selector });
    return `${base}/element/${Object.values(found)[0]}`;
  };
  return {
    capabilities: created.capabilities,
    goto: (address) => command(`${base}/url`, 'POST', { url: address }),
    execute: (script, ...args) => command(`${base}/execute/sync`, 'POST', { script, args }),
    async click(selector) {
      await command(`${await element(selector)}/click`, 'POST', {});
    },
    // A click of the mouse's left button at a point of the viewport, in CSS pixels, as a person's click.
    async clickAt(x, y) {
      const press = [
        { type: 'pointerMove', duration: 0, origin: 'viewport', x: Math.round(x), y: Math.round(y) },
        { type: 'pointerDown', button: 0 },
        { type: 'pointerUp', button: 0 },
      ];
      await command(`${base}/actions`, 'POST',
        { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: press }] });
    },
    async fill(selector, text) {
      const target = await element(selector);
      await command(`${target}/clear`, 'POST', {});
      await command(`${target}/value`, 'POST', { text });
    },
    async screenshot(file) {
      fs.writeFileSync(file, Buffer.from(await command(`${base}/screenshot`, 'GET'), 'base64'));
    },
    close: () => command(base, 'DELETE'),
  };
}
