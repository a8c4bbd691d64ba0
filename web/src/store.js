// What the page keeps in the browser between visits (localStorage): the game, the side, Orlem's level, the time
// control and both clocks, the mode, the analysis board with its own start, the hash size and the player's choices.
// Each part is read on its own: a part that cannot be used is left at its default and named, and the rest is kept.
// Only a state that is not the page's at all, or whose game cannot be played through, is dropped with the reason.
import { Game } from './game.js';
import { parseTimeControl } from './clock.js';
import { DEFAULT_CONTROL } from './play.js';
import { HIGHEST_LEVEL, levelOf } from './levels.js';

const KEY = 'orlem.page';
// Bumped when what is kept changes shape: a state of another version is dropped, not guessed at.
export const STATE_VERSION = 1;
const MODES = ['play', 'analyse'];

// Saves the state; a browser that refuses (storage full or turned off) keeps the page working without it.
export function save(state, storage = globalThis.localStorage) {
  try {
    storage.setItem(KEY, JSON.stringify({ version: STATE_VERSION, ...state }));
    return true;
  } catch {
    return false;
  }
}

export function forget(storage = globalThis.localStorage) {
  try {
    storage.removeItem(KEY);
  } catch {
    // Nothing kept, nothing to forget.
  }
}

// {state, problems} with the games rebuilt and the list of the parts that could not be used (in words), {problem}
// when what is kept cannot be used at all, or {} when nothing is.
export function load(storage = globalThis.localStorage) {
  let text;
  try {
    text = storage.getItem(KEY);
  } catch {
    return {};
  }
  if (text === null) return {};
  try {
    let kept;
    try {
      kept = JSON.parse(text);
    } catch {
      throw new Error('it is not in the form the page writes');
    }
    return read(kept);
  } catch (error) {
    forget(storage);
    return { problem: error.message };
  }
}

// Each part's check, with its name in words and the default that stands in for it.
const PARTS = [
  { key: 'human', name: 'the side you play', fallback: 'w', check: (value) => {
    if (!['w', 'b'].includes(value)) throw new Error('it is not White or Black');
  } },
  { key: 'controlValue', name: 'the time control', fallback: DEFAULT_CONTROL, check: (value) => parseTimeControl(value) },
  { key: 'times', name: 'the clocks', fallback: null, check: (value) => {
    if (value !== null && !validTimes(value)) throw new Error('they are not times');
  } },
  // A game kept before there were levels has none: it was at full strength.
  { key: 'level', name: 'the level', fallback: HIGHEST_LEVEL, check: (value) => {
    if (value !== undefined) levelOf(value);
  } },
  { key: 'mode', name: 'the mode', fallback: 'play', check: (value) => {
    if (!MODES.includes(value)) throw new Error(`${value} is not one of the page's`);
  } },
  // null: the engine's own default.
  { key: 'hash', name: 'the hash size', fallback: null, check: (value) => {
    if (value !== null && !Number.isInteger(value)) throw new Error('it is not a whole number');
  } },
];

function read(kept) {
  if (!kept || typeof kept !== 'object') throw new Error('it is not a saved game');
  if (kept.version !== STATE_VERSION) throw new Error(`it was saved by another version of the page (${kept.version})`);
  let game;
  try {
    game = Game.fromJSON(kept.game);
  } catch (error) {
    throw new Error(`its game cannot be played through: ${error.message}`);
  }
  game.annotations = kept.annotations && typeof kept.annotations === 'object' ? kept.annotations : {};
  const state = { ...kept, game };
  const problems = [];
  for (const part of PARTS) {
    try {
      part.check(kept[part.key]);
    } catch (error) {
      state[part.key] = part.fallback;
      problems.push(`${part.name} (${error.message})`);
    }
  }
  state.line = null;
  if (kept.line) {
    // The analysis board's own start; a line kept without one began at the game's.
    try {
      const line = Game.fromJSON({ fen: kept.line.fen ?? game.startFen(), moves: kept.line.moves });
      state.line = { game: line, ply: Math.max(0, Math.min(Number(kept.line.ply) || 0, line.plies())) };
    } catch (error) {
      problems.push(`the analysis board (${error.message})`);
    }
  }
  return { state, problems };
}

function validTimes(times) {
  return times && ['w', 'b'].every((colour) => Number.isFinite(times[colour]) && times[colour] >= 0);
}
