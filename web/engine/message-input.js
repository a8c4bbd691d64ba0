// The input of the engine built for the reduced mode (orlem-engine-reduced.js), for browsers that have no
// SharedArrayBuffer: the host posts the lines to the engine's worker as messages, and Module.orlemGive queues
// them. A read of an empty queue suspends the engine (Asyncify) and gives the worker back to its event loop,
// which delivers the next message; the read then goes on from where it stopped. While a search runs, the worker
// is busy, so no message reaches it: the look at the input during a search sees only lines already queued.
(function () {
  const queue = [];
  let resume = null;

  // Moves up to count queued bytes into the engine's memory at offset; the heap is read afresh, since memory may
  // have grown while the engine slept.
  function take(offset, count) {
    let taken = 0;
    while (taken < count && queue.length > 0) {
      const bytes = queue[0];
      const part = Math.min(bytes.length, count - taken);
      HEAPU8.set(bytes.subarray(0, part), offset + taken);
      taken += part;
      if (part === bytes.length) queue.shift();
      else queue[0] = bytes.subarray(part);
    }
    return taken;
  }

  // When the engine first sleeps, main returns to the runtime, which takes that for the program's end and calls
  // the host's quit, though the sleep keeps the runtime alive: the host hears of the real end only.
  const hostQuit = Module.quit;
  if (hostQuit) {
    Module.quit = (status, toThrow) => {
      if (keepRuntimeAlive()) throw toThrow;
      hostQuit(status, toThrow);
    };
  }

  // bytes: a Uint8Array of whole lines. The input has no end: the host ends the engine with "quit", or by ending
  // its worker.
  Module.orlemGive = function (bytes) {
    if (bytes.length > 0) queue.push(bytes);
    if (resume !== null) {
      const wake = resume;
      resume = null;
      wake();
    }
  };

  Module.orlemInput = {
    ready: () => queue.length > 0,
    read(heap, offset, count) {
      if (queue.length > 0) return take(offset, count);
      return Asyncify.handleSleep((wakeUp) => {
        resume = () => wakeUp(take(offset, count));
      });
    },
    // A wait would need a timer the suspended engine cannot be woken by inside a search; the engine in this mode
    // is never asked to wait for "stop" (no infinite search), so the look returns at once.
    wait: () => {},
  };
})();
