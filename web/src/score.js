// Engine scores as a player reads them: turned to White's side, as the chances White has of winning, and as text.
// The engine gives {cp} (centipawns) or {mate} (plies to mate, positive when the side to move mates), for the side
// to move; on White's side a mate is counted in moves, as a player counts it (as the analysis panel does).

const CENTIPAWNS_PER_PAWN = 100;
const PLIES_PER_MOVE = 2;
// The slope of the logistic curve that turns centipawns into an expected result (0 a loss, 1 a win), as lichess
// fitted it on rated games: +1 pawn is about 0.59, +3 pawns about 0.75, +6 pawns about 0.90.
export const EXPECTED_SCORE_SLOPE = 0.00368208;

// The engine's score, given for the side to move, as White sees it: {cp}, or {mate} in moves, positive when
// White mates.
export function whiteScore(score, turn) {
  const sign = turn === 'w' ? 1 : -1;
  if (score.mate === 0) return { mate: 0 };
  if (score.mate !== undefined) return { mate: sign * Math.sign(score.mate) * Math.ceil(Math.abs(score.mate) / PLIES_PER_MOVE) };
  return { cp: score.cp * sign };
}

// White's expected result from a score on White's side: 1 a sure win, 0 a sure loss. A forced mate is sure,
// however far away; "mate 0" is the side to move already mated, which the sign alone cannot tell, so it counts
// as a draw here and callers score finished games from the rules instead.
export function expectedScore(score) {
  if (score.mate !== undefined) return score.mate > 0 ? 1 : score.mate < 0 ? 0 : 1 / 2;
  return 1 / (1 + Math.exp(-EXPECTED_SCORE_SLOPE * score.cp));
}

// A score on White's side as text: "+0.35", "-1.20", "0.00", "#3" (White mates in 3), "#-2" (Black mates in 2).
export function scoreText(score) {
  if (score.mate !== undefined) return score.mate < 0 ? `#-${-score.mate}` : `#${score.mate}`;
  const pawns = score.cp / CENTIPAWNS_PER_PAWN;
  return `${pawns > 0 ? '+' : pawns < 0 ? '-' : ''}${Math.abs(pawns).toFixed(2)}`;
}
