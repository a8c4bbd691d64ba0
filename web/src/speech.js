// A move and the end of a game in words, for the live region that screen readers read: "Orlem played knight to
// f3", "You played pawn takes d5, check", "Game over, stalemate. Draw, 1/2-1/2.".
import { COLOUR_WORDS } from './game.js';

const PIECE_WORDS = { p: 'pawn', n: 'knight', b: 'bishop', r: 'rook', q: 'queen', k: 'king' };

// who: the player's name as the sentence begins ("Orlem", "You", "White"). move: a chess.js move.
export function moveInWords(who, move) {
  let words;
  if (move.san.startsWith('O-O-O')) words = 'castled queenside';
  else if (move.san.startsWith('O-O')) words = 'castled kingside';
  else {
    const piece = PIECE_WORDS[move.piece];
    words = `${piece} ${move.captured ? 'takes' : 'to'} ${move.to}`;
    if (move.captured && move.captured !== 'p') words = `${piece} takes ${PIECE_WORDS[move.captured]} on ${move.to}`;
    if (move.promotion) words += `, promoting to ${PIECE_WORDS[move.promotion]}`;
  }
  if (move.san.endsWith('#')) words += ', checkmate';
  else if (move.san.endsWith('+')) words += ', check';
  return `${who} played ${words}`;
}

// How a game ended, for the live region: "Game over, checkmate. White wins, 1-0." result: a game's result
// ({score, winner, reason}).
export function endingInWords(result) {
  if (result.score === '*') return `Game over: ${result.reason}.`;
  const outcome = result.winner ? `${COLOUR_WORDS[result.winner]} wins` : 'Draw';
  return `Game over, ${result.reason}. ${outcome}, ${result.score}.`;
}

// Tells each end of a game once: a move that ends it carries the words, or the change that ended it (a flag, a
// resignation) does. A game that is over when it comes (loaded, kept) is made known: its loading says how it ended.
export class EndTeller {
  // Per game, the end last told: its length and reason (a line of the analysis board can end again elsewhere).
  #told = new WeakMap();

  known(game) {
    const result = game.result();
    if (result) this.#told.set(game, endKey(game, result));
  }

  // The words for the game's end if it has one not yet told, with a blank before them; else ''.
  words(game) {
    const result = game.result();
    if (!result || this.#told.get(game) === endKey(game, result)) return '';
    this.#told.set(game, endKey(game, result));
    return ` ${endingInWords(result)}`;
  }
}

function endKey(game, result) {
  return `${game.plies()} ${result.reason}`;
}
