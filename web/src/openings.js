// Opening names: the lichess chess-openings data set (web/openings/, CC0), built by openings/build.js into an
// index by position. A game is named after the last position of it the index knows, so a move order of its own
// still finds the name, and a game that leaves the book keeps the name of where it left.
import { Chess } from 'chess.js';

// The FEN fields that make a position for the index: the pieces, the side to move, the castling rights and the
// en passant square, without the move counters (which differ between move orders reaching the same position).
const KEY_FIELDS = 4;

export function positionKey(fen) {
  return fen.split(' ').slice(0, KEY_FIELDS).join(' ');
}

// The opening of a line ({fen, moves in UCI}) as the index ({key: [eco, name]}) names it: {eco, name, ply (the
// moves it takes to reach the named position)}, or null when no position of it is named.
export function openingOf(index, { fen, moves }) {
  if (!index) return null;
  const chess = new Chess(fen);
  const found = (ply) => {
    const entry = index[positionKey(chess.fen())];
    return entry ? { eco: entry[0], name: entry[1], ply } : null;
  };
  let opening = found(0);
  for (let ply = 1; ply <= moves.length; ply++) {
    const uci = moves[ply - 1];
    chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
    opening = found(ply) ?? opening;
  }
  return opening;
}

// The opening as a reader writes it: "B07 Pirc Defense".
export function openingText(opening) {
  return opening ? `${opening.eco} ${opening.name}` : '';
}

// Fetches the index the page is served with; resolves to it, or to null when it cannot be had (the page works
// without names).
export async function loadOpenings(url = new URL('../openings/index.json', import.meta.url)) {
  try {
    const response = await fetch(url);
    return response.ok ? await response.json() : null;
  } catch {
    return null;
  }
}
