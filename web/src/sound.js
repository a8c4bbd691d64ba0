// Move sounds, made by the page with the Web Audio API (no sound files): a short tone for a move, a lower pair for
// a capture, a rising pair for a check, a chord for the end of the game. Off until the player turns them on; the
// choice is kept in the browser.

export const SOUND_KEY = 'orlem.sound';
const STORED_ON = 'on';

// Each kind's notes: [frequency in Hz, start in seconds, length in seconds]. Pitches of the equal-tempered scale.
export const TONES = {
  move: [[659.25, 0, 0.07]],
  capture: [[440, 0, 0.06], [329.63, 0.06, 0.09]],
  check: [[880, 0, 0.07], [1174.66, 0.08, 0.1]],
  end: [[523.25, 0, 0.3], [659.25, 0.09, 0.3], [783.99, 0.18, 0.4]],
};
const WAVE = 'triangle';
// Loud enough to hear under speech, soft enough not to startle; the note swells in this time and fades to the
// floor (an exponential fade cannot reach zero) by its end.
const PEAK_GAIN = 0.2;
const ATTACK_S = 0.005;
const FLOOR_GAIN = 0.0001;

// The kind of sound for a move as chess.js gives it ({san, flags}), and whether it ended the game (a checkmate
// always does).
export function soundKind(move, over = false) {
  if (over || move.san.includes('#')) return 'end';
  if (move.san.includes('+')) return 'check';
  if (move.flags.includes('c') || move.flags.includes('e')) return 'capture';
  return 'move';
}

function readStored(storage) {
  try {
    return storage?.getItem(SOUND_KEY) === STORED_ON;
  } catch {
    return false;
  }
}

// storage: where the choice is kept (localStorage); createContext: makes the AudioContext, the first time a sound
// is turned on or played, since a browser lets a page's audio start only after the player has done something.
export class Sound {
  constructor({ storage = globalThis.localStorage, createContext = () => new AudioContext() } = {}) {
    this.storage = storage;
    this.createContext = createContext;
    this.context = null;
    this.enabled = readStored(storage);
  }

  setEnabled(on) {
    this.enabled = on;
    try {
      if (on) this.storage?.setItem(SOUND_KEY, STORED_ON);
      else this.storage?.removeItem(SOUND_KEY);
    } catch {
      // A browser that keeps nothing still plays the sounds for this visit.
    }
    if (on) this.#ready();
  }

  // Plays one kind of sound, if sounds are on.
  play(kind) {
    if (!this.enabled || !TONES[kind]) return;
    const context = this.#ready();
    if (!context) return;
    const now = context.currentTime;
    for (const [frequency, start, length] of TONES[kind]) {
      const oscillator = context.createOscillator();
      const gain = context.createGain();
      oscillator.type = WAVE;
      oscillator.frequency.value = frequency;
      gain.gain.setValueAtTime(FLOOR_GAIN, now + start);
      gain.gain.linearRampToValueAtTime(PEAK_GAIN, now + start + ATTACK_S);
      gain.gain.exponentialRampToValueAtTime(FLOOR_GAIN, now + start + length);
      oscillator.connect(gain).connect(context.destination);
      oscillator.start(now + start);
      oscillator.stop(now + start + length);
    }
  }

  // The audio context, made or woken up; null where the browser has no Web Audio.
  #ready() {
    try {
      this.context ??= this.createContext();
    } catch {
      return null;
    }
    if (this.context.state === 'suspended') this.context.resume().catch(() => {});
    return this.context;
  }
}
