// How the page was served, and what that leaves the engine: the full engine needs a SharedArrayBuffer, which a
// browser gives only to a page that is cross-origin isolated, which needs a secure context and two headers.
// When something is missing the page says which, and what to do, instead of waiting for an engine that cannot
// start.
//
// A classic script as well as a module: opened from a file, most browsers run no module script at all, so
// index.html loads this one as a classic script too, and it then shows its message itself. It sets
// globalThis.OrlemServing; main.js imports it for that.
(function (root) {
  'use strict';

  const HEADERS = '"Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: require-corp"';
  // Plain HTTP is a secure context from these hosts only.
  const LOCAL_HOSTS = ['127.0.0.1', 'localhost', '[::1]'];
  const REDUCED = 'Orlem runs in reduced mode: it plays at a time per move and analyses in steps of a second, ' +
    'and it cannot be stopped in the middle of a step.';

  const MESSAGES = {
    file: 'This page was opened from a file, and browsers run no engine from the disk. Serve it with ' +
      '`npm --prefix web start` or any server that sends the headers ' + HEADERS + ' (README.txt beside the page ' +
      'says how).',
    'no-webassembly': 'This browser cannot run WebAssembly, which Orlem is made of. Open the page in a recent ' +
      'Firefox, Chrome, Edge or Safari.',
    insecure: (host) => `This page came over plain HTTP from ${host}, which browsers do not count as a secure ` +
      'context, so they withhold the shared memory the engine is fed through. Serve it over HTTPS (plain HTTP ' +
      `counts only from 127.0.0.1 or localhost). ${REDUCED}`,
    'no-headers': 'This page is not cross-origin isolated, so the engine cannot be fed through shared memory. ' +
      `It must be served with the headers ${HEADERS} (README.txt beside the page says how), or over HTTPS ` +
      `with its service worker, which adds them. ${REDUCED}`,
    'no-shared-memory': 'This browser has no SharedArrayBuffer, the shared memory the engine is fed through. ' +
      `${REDUCED}`,
  };

  // What the page can do where it is, from the facts a browser shows (environment() below gathers them):
  //   {engine: 'full' | 'reduced' | null, problem: null | a key of MESSAGES, message}
  // 'reduced' is the engine that gets its input as messages, which works without shared memory; null is none.
  // A page that is not isolated but could be has its service worker tried first (serviceWorkerTried false).
  function assess(facts) {
    const found = (engine, problem) => {
      const text = MESSAGES[problem];
      return { engine, problem, message: typeof text === 'function' ? text(facts.host) : text };
    };
    if (facts.protocol === 'file:') return found(null, 'file');
    if (!facts.webAssembly) return found(null, 'no-webassembly');
    if (!facts.secureContext && !LOCAL_HOSTS.includes(facts.hostname)) return found('reduced', 'insecure');
    if (!facts.isolated) {
      if (facts.serviceWorker && !facts.serviceWorkerTried) return { engine: null, problem: 'isolating', message: '' };
      return found('reduced', 'no-headers');
    }
    if (!facts.sharedMemory) return found('reduced', 'no-shared-memory');
    return { engine: 'full', problem: null, message: '' };
  }

  // The facts assess() reads, from a window (or a worker's global object).
  function environment(global, serviceWorkerTried = isolationTried(global)) {
    return {
      protocol: global.location.protocol,
      host: global.location.host,
      hostname: global.location.hostname,
      secureContext: global.isSecureContext === true,
      isolated: global.crossOriginIsolated === true,
      webAssembly: typeof global.WebAssembly === 'object',
      sharedMemory: typeof global.SharedArrayBuffer === 'function',
      serviceWorker: Boolean(global.navigator && global.navigator.serviceWorker),
      serviceWorkerTried,
    };
  }

  // Puts a message where the page shows what keeps the engine from starting: for a page whose own code could not
  // run (opened from a file), this is all it shows.
  function showRefusal(document, message) {
    const alert = document.getElementById('alert');
    if (!alert) return;
    document.getElementById('alert-text').textContent = message;
    document.getElementById('restart').hidden = true;
    alert.hidden = false;
    const status = document.getElementById('engine-status');
    status.textContent = 'Engine not loaded';
    status.dataset.state = 'unsupported';
  }

  // The session's note that the page has already reloaded once to come under its service worker: a page that is
  // still not isolated after that reload does not try again, so that it never reloads in a loop.
  const TRIED_KEY = 'orlem-isolation-tried';
  // How long the service worker may take to be registered and take control; a browser that refuses it without
  // saying so (a blocked one never answers) leaves the page to go on without it after this.
  const ISOLATION_TIMEOUT_MS = 10000;

  function isolationTried(global) {
    try {
      return global.sessionStorage.getItem(TRIED_KEY) !== null;
    } catch {
      // Without storage the page cannot tell a reload of its own from a visit, so it never reloads.
      return true;
    }
  }

  // Registers the service worker that adds the isolation headers (isolation-worker.js, at the top of the page's
  // folder) and reloads the page once it controls it. Resolves to false when that cannot be done, in which case
  // the page goes on without isolation; on success the page is reloading.
  async function isolate(global) {
    try {
      global.sessionStorage.setItem(TRIED_KEY, '1');
      const container = global.navigator.serviceWorker;
      const controlled = new Promise((resolve) => container.addEventListener('controllerchange', resolve));
      const installed = (async () => {
        await container.register('isolation-worker.js');
        // Controlled already (by a worker that did not make the page isolated, or did not yet): one reload says.
        if (!container.controller) await controlled;
        return true;
      })();
      const late = new Promise((resolve) => setTimeout(() => resolve(false), ISOLATION_TIMEOUT_MS));
      if (!await Promise.race([installed, late])) {
        throw new Error(`it did not take control within ${ISOLATION_TIMEOUT_MS / 1000} s`);
      }
      // The page that reloads may be kept whole in the back/forward cache (the reload crosses into a new browsing
      // context group, so the browser does not discard it), and the browser's own reload of the isolated page can
      // then bring back this one, frozen here, waiting for a reload that already happened: it reloads again.
      global.addEventListener('pageshow', (event) => {
        if (event.persisted) global.location.reload();
      });
      global.location.reload();
      return true;
    } catch (error) {
      console.warn(`The service worker that isolates the page could not be started: ${error.message}`);
      return false;
    }
  }

  // A page that is isolated forgets its try, so that a later visit without the worker (a cleared browser) tries
  // again.
  function settled(global) {
    try {
      if (global.crossOriginIsolated) global.sessionStorage.removeItem(TRIED_KEY);
    } catch {
      // Nothing to forget without storage.
    }
  }

  const api = { assess, environment, isolationTried, isolate, settled, showRefusal, MESSAGES };
  root.OrlemServing = api;

  if (typeof document !== 'undefined' && root.location && root.location.protocol === 'file:') {
    const show = () => showRefusal(document, assess(environment(root)).message);
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', show);
    else show();
  }
})(globalThis);
