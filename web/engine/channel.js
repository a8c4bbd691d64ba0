// The engine's standard input in a browser or under Node: a ring of bytes in a SharedArrayBuffer. The host (the
// page, or the command-line wrapper) writes lines into it; the engine's worker reads them, blocking with
// Atomics.wait while the ring is empty, and looks at it without waiting during a search. One writer, one reader.

// Positions in the control words. The two positions only grow (modulo 2^32); their difference is the count of
// unread bytes. Every change bumps the signal word, which is the one a reader waits on, so no wake-up is lost.
const WRITTEN = 0;
const READ = 1;
const CLOSED = 2;
const SIGNAL = 3;
const CONTROL_WORDS = 4;
const CONTROL_BYTES = CONTROL_WORDS * Int32Array.BYTES_PER_ELEMENT;
// A power of two, so that positions that wrap still index the ring; far more than any burst of UCI lines.
const DEFAULT_CAPACITY = 1 << 20;
// How long a writer that found the ring full waits before it tries again.
const RETRY_MILLISECONDS = 2;

function views(buffer) {
  return {
    control: new Int32Array(buffer, 0, CONTROL_WORDS),
    ring: new Uint8Array(buffer, CONTROL_BYTES),
  };
}

function signal(control) {
  Atomics.add(control, SIGNAL, 1);
  Atomics.notify(control, SIGNAL);
}

// The host's end. write() takes bytes (a Uint8Array) or a string (sent as UTF-8); what does not fit now is kept
// in order and written as the reader makes room. close() is the end of input, once everything before it is in.
export function createInput(capacity = DEFAULT_CAPACITY) {
  if ((capacity & (capacity - 1)) !== 0) throw new RangeError('the ring capacity must be a power of two');
  const buffer = new SharedArrayBuffer(CONTROL_BYTES + capacity);
  const { control, ring } = views(buffer);
  const encoder = new TextEncoder();
  const waiting = [];
  let closing = false;
  let retry = null;

  function flush() {
    retry = null;
    while (waiting.length > 0) {
      const bytes = waiting[0];
      const written = Atomics.load(control, WRITTEN);
      const unread = (written - Atomics.load(control, READ)) >>> 0;
      const room = Math.min(capacity - unread, bytes.length);
      if (room === 0) break;
      for (let i = 0; i < room; i++) ring[(written + i) & (capacity - 1)] = bytes[i];
      Atomics.store(control, WRITTEN, (written + room) | 0);
      signal(control);
      if (room === bytes.length) waiting.shift();
      else waiting[0] = bytes.subarray(room);
    }
    if (waiting.length > 0) {
      retry = setTimeout(flush, RETRY_MILLISECONDS);
    } else if (closing) {
      Atomics.store(control, CLOSED, 1);
      signal(control);
    }
  }

  return {
    buffer,
    write(data) {
      if (closing) return;
      waiting.push(typeof data === 'string' ? encoder.encode(data) : data);
      if (retry === null) flush();
    },
    close() {
      closing = true;
      if (retry === null) flush();
    },
  };
}

// The engine's end, over the buffer a host made. The three calls are the engine's reads and looks at its input.
export function createReader(buffer) {
  const { control, ring } = views(buffer);
  const capacity = ring.length;

  function unread() {
    return (Atomics.load(control, WRITTEN) - Atomics.load(control, READ)) >>> 0;
  }
  function ready() {
    return unread() > 0 || Atomics.load(control, CLOSED) === 1;
  }
  return {
    ready,
    // Copies up to count bytes into heap at offset, waiting for at least one; 0 at the end of input.
    read(heap, offset, count) {
      for (;;) {
        const seen = Atomics.load(control, SIGNAL);
        const available = unread();
        if (available > 0) {
          const taken = Math.min(available, count);
          const start = Atomics.load(control, READ);
          for (let i = 0; i < taken; i++) heap[offset + i] = ring[(start + i) & (capacity - 1)];
          Atomics.store(control, READ, (start + taken) | 0);
          signal(control);
          return taken;
        }
        if (Atomics.load(control, CLOSED) === 1) return 0;
        Atomics.wait(control, SIGNAL, seen);
      }
    },
    // Waits until input is there or the time has passed.
    wait(milliseconds) {
      const seen = Atomics.load(control, SIGNAL);
      if (!ready()) Atomics.wait(control, SIGNAL, seen, milliseconds);
    },
  };
}
