// Orlem's move at one of the levels (levels.js), asked of the engine's owner: every search the level wants is a
// 'play' job of its own. The move comes no sooner than the level's least thinking time, so that no level answers
// instantly, and never later than the move's time allows. Once the signal aborts (a take back, a new game, another
// job that took the engine) nothing more is asked and the answer is null: a late move is never played.
import { chooseMove, levelOf, searchWith } from './levels.js';

// The choice was dropped on the way: nothing is to be played.
class Dropped extends Error {}

function pause(ms, signal) {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, ms);
    signal.addEventListener('abort', () => {
      clearTimeout(timer);
      resolve();
    }, { once: true });
  });
}

// owner: the engine's owner; level: 1 to 8; fen, moves: the position; limits: the game's "go" limits (movetime,
// or the clocks); signal: an AbortSignal. Resolves to the move in UCI ("(none)" without a legal move), or null.
export async function levelMove({ owner, level, fen, moves, limits, signal, random = Math.random }) {
  const started = performance.now();
  const engine = {
    search: async (job) => {
      if (signal.aborted) throw new Dropped();
      const best = await owner.compute({ kind: 'play', ...job });
      if (best === null || signal.aborted) throw new Dropped();
      return best;
    },
  };
  let chosen;
  try {
    chosen = await chooseMove({ search: searchWith(engine), fen, moves, level, limits, random, signal });
  } catch (error) {
    if (error instanceof Dropped) return null;
    throw error;
  }
  const rest = Math.min(levelOf(level).thinkMs, chosen.budget) - (performance.now() - started);
  if (rest > 0) await pause(rest, signal);
  return signal.aborted ? null : chosen.bestmove;
}
