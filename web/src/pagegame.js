// The games the page itself starts, with the headers their PGN carries, and how far two games agree.
import { Game } from './game.js';

// The number of first moves two games share.
export function divergence(a, b) {
  if (a.startFen() !== b.startFen()) return 0;
  const first = a.line().moves;
  const second = b.line().moves;
  let shared = 0;
  while (shared < first.length && shared < second.length && first[shared] === second[shared]) shared++;
  return shared;
}

// A game of the page's own, with the headers a PGN of it carries.
export function pageGame(fen) {
  const game = new Game(fen);
  game.annotations = {};
  const today = new Date();
  const date = [today.getFullYear(), today.getMonth() + 1, today.getDate()]
    .map((n) => String(n).padStart(2, '0')).join('.');
  game.chess.setHeader('Event', 'Casual game');
  game.chess.setHeader('Site', `${location.origin}${location.pathname}`);
  game.chess.setHeader('Date', date);
  return game;
}
