// What the page keeps in the browser between visits (localStorage): the game, the side, the time control and both
// clocks, the mode, the hash size and the player's choices. A kept state that cannot be read is dropped with the
// reason, never used half.
import { Game } from './game.js';
import { parseTimeControl } from './clock.js';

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

// {state} with the game rebuilt, {problem} when something is kept that cannot be used, or {} when nothing is.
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
    return { state: read(kept) };
  } catch (error) {
    forget(storage);
    return { problem: error.message };
  }
}

function read(kept) {
  if (!kept || typeof kept !== 'object') throw new Error('it is not a saved game');
  if (kept.version !== STATE_VERSION) throw new Error(`it was saved by another version of the page (${kept.version})`);
  if (!['w', 'b'].includes(kept.human)) throw new Error('the side played is not White or Black');
  parseTimeControl(kept.controlValue);
  if (kept.times !== null && !validTimes(kept.times)) throw new Error('the clocks are not times');
  if (!MODES.includes(kept.mode)) throw new Error(`the mode ${kept.mode} is not one of the page's`);
  if (!Number.isInteger(kept.hash)) throw new Error('the hash size is not a whole number');
  let game;
  try {
    game = Game.fromJSON(kept.game);
  } catch (error) {
    throw new Error(`its game cannot be played through: ${error.message}`);
  }
  game.annotations = kept.annotations && typeof kept.annotations === 'object' ? kept.annotations : {};
  return { ...kept, game };
}

function validTimes(times) {
  return times && ['w', 'b'].every((colour) => Number.isFinite(times[colour]) && times[colour] >= 0);
}
