// The choice of Orlem's level for the next new game: the eight levels of levels.js, each with what it was measured
// to be worth, read from there (so the page shows the figures the measurement wrote, and no copy of them).
import { HIGHEST_LEVEL, LEVELS, estimateElo, levelOf } from './levels.js';
import { note } from './forms.js';

// What a level is worth in words. entry: a level of LEVELS; its `measured` ({opponentElo, games, points}) is the
// match it played against Stockfish's Elo-limited play, which estimateElo turns into an Elo or a bound.
export function worthText(entry) {
  const label = `Level ${entry.level}`;
  const measured = entry.measured;
  if (!measured) return `${label}: not measured yet.`;
  const { elo, below, above } = estimateElo(measured);
  const worth = elo !== undefined ? `about ${elo}` : below !== undefined ? `below about ${below}` : `above about ${above}`;
  const match = `${measured.points} points in ${measured.games} games against its ${measured.opponentElo}`;
  return `${label}: ${worth} against Stockfish's Elo-limited levels (${match}).`;
}

// select: the level's <select>; worth: where its worth is written; message: where a choice that waits for the next
// game says so. Returns {chosen(): the level chosen, choose(level): shows a level as chosen}.
export function bindLevels(ctrl, { select, worth, message }) {
  select.replaceChildren(...LEVELS.map((entry) => {
    const option = document.createElement('option');
    option.value = String(entry.level);
    option.textContent = entry.full ? `${entry.level} · full strength` : String(entry.level);
    return option;
  }));
  const chosen = () => levelOf(select.value).level;
  const describe = () => {
    worth.textContent = worthText(levelOf(select.value));
  };
  select.addEventListener('change', () => {
    describe();
    const pending = ctrl.play.inProgress() && chosen() !== ctrl.play.level;
    note(message, pending ? 'Orlem plays at the level you chose from the next new game.' : '', 'done');
  });
  const choose = (level) => {
    select.value = String(level);
    describe();
  };
  choose(HIGHEST_LEVEL);
  return { chosen, choose };
}
