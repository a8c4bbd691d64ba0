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

  // Loaded twice in the source (as a classic script and as a module) and in the bundle (alone and within the
  // page's module): the first run does the work.
  if (root.OrlemServing) return;

  const HEADERS = '"Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: require-corp"';
  // Plain HTTP is a secure context from these hosts only.
  const LOCAL_HOSTS = ['127.0.0.1', 'localhost', '[::1]'];
  const REDUCED = 'Orlem runs in reduced mode: it plays at a time per move and analyses in steps of a second, ' +
    'and it cannot be stopped in the middle of a step.';

  const MESSAGES = {
    file: 'This page was opened from a file, and browsers run no engine from the disk. Serve it with a web ' +
      'server and open the address that gives: the folder as shipped with any static server, for example ' +
      '`python3 -m http.server` run in the folder (README.txt beside the page says more); Orlem\'s source tree ' +
      'with `npm --prefix web start`.',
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
      // then bring back this one, frozen here, waiting for a reload that already happened: it reloads again, once
      // the browser has finished showing it (a reload asked for within the event itself is dropped).
      global.addEventListener('pageshow', (event) => {
        if (event.persisted) setTimeout(() => global.location.reload());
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

  // The engine's files, by the engine the page will run, fetched from the start so that they come in alongside
  // the page's own code instead of after it (the engine's worker then finds them in the browser's cache). A page
  // that is about to reload for its service worker, or that runs no engine, fetches none.
  const ENGINE_FILES = {
    full: ['orlem-worker.js', 'orlem-channel.js', 'orlem-engine.js', 'orlem-version.js'],
    reduced: ['orlem-worker.js', 'orlem-engine-reduced.js', 'orlem-version.js'],
  };

  function preloadEngine(global, engine) {
    for (const file of ENGINE_FILES[engine] || []) {
      // Read to its end, so that the browser keeps it whole; a file that does not come now is asked for again by
      // the worker, which reports what fails.
      global.fetch(new URL(`engine/${file}`, global.document.baseURI).href)
        .then((response) => response.blob()).catch(() => {});
    }
  }

  // What the page tells its service worker (isolation-worker.js): a waiting new version is to take over, or the
  // files are to be kept.
  const TAKE_OVER = 'take-over';
  const KEEP = 'keep';

  // Registers the service worker that keeps the page's files for use without a network, once the engine has
  // started (so that the download of the files it keeps never competes with the engine's own), and offers a new
  // version, when one has come, with a button: the page reloads into it only when the person says so, and it keeps
  // its game across the reload.
  function keepFiles(global, document) {
    const container = global.navigator.serviceWorker;
    const status = document.getElementById('engine-status');
    if (!container || !status) return;
    const register = () => container.register('isolation-worker.js').then((registration) => {
      // A browser that blocks service workers may answer with none.
      if (!registration) return;
      container.ready.then((ready) => ready.active?.postMessage(KEEP));
      const offer = () => {
        if (registration.waiting && container.controller) offerUpdate(global, document, registration.waiting);
      };
      offer();
      registration.addEventListener('updatefound', () => {
        const incoming = registration.installing;
        incoming?.addEventListener('statechange', () => {
          if (incoming.state === 'installed') offer();
        });
      });
    }, (error) => console.warn(`The page's files could not be kept for use offline: ${error.message}`));
    const watch = new global.MutationObserver(() => {
      if (status.dataset.state !== 'ready') return;
      watch.disconnect();
      register();
    });
    watch.observe(status, { attributes: true, attributeFilter: ['data-state'] });
  }

  function offerUpdate(global, document, waiting) {
    const notice = document.getElementById('update-notice');
    if (!notice || !notice.hidden) return;
    notice.hidden = false;
    document.getElementById('update-reload').addEventListener('click', () => {
      global.navigator.serviceWorker.addEventListener('controllerchange', () => global.location.reload());
      waiting.postMessage(TAKE_OVER);
    }, { once: true });
  }

  const api = { assess, environment, isolationTried, isolate, settled, showRefusal, MESSAGES };
  root.OrlemServing = api;

  if (typeof document !== 'undefined' && root.location && root.location.protocol !== 'file:') {
    preloadEngine(root, assess(environment(root)).engine);
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', () => keepFiles(root, document));
    else keepFiles(root, document);
  }

  if (typeof document !== 'undefined' && root.location && root.location.protocol === 'file:') {
    const show = () => showRefusal(document, assess(environment(root)).message);
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', show);
    else show();
  }
})(globalThis);
