// A move in words, for the live region that screen readers read: "Orlem played knight to f3", "You played pawn
// takes d5, check".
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
