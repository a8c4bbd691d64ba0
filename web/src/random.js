// A small random source that can be seeded, so that a level's choices can be replayed (tests, a bug report) and
// still differ from game to game when the seed does: mulberry32, 32 bits of state.

const GOLDEN_GAMMA = 0x6D2B79F5;
const TWO_TO_32 = 2 ** 32;

// A function that returns numbers in [0, 1), the same sequence for the same seed (an integer).
export function seededRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + GOLDEN_GAMMA) >>> 0;
    let mixed = state;
    mixed = Math.imul(mixed ^ (mixed >>> 15), mixed | 1);
    mixed ^= mixed + Math.imul(mixed ^ (mixed >>> 7), mixed | 61);
    return ((mixed ^ (mixed >>> 14)) >>> 0) / TWO_TO_32;
  };
}

// A seed nobody chose: from the platform's random source where there is one.
export function freshSeed() {
  if (globalThis.crypto?.getRandomValues) return globalThis.crypto.getRandomValues(new Uint32Array(1))[0];
  return Math.floor(Math.random() * TWO_TO_32);
}
