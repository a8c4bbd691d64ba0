// Links that open a position or a game: the page's address with "#fen=FEN" or "#pgn=PGN" (URL-encoded). Opening one
// while a game is in progress asks first, as a new game does; the link is then taken off the address, so that a
// reload does not open it again over what the player did since.
import { copy } from './forms.js';

const KINDS = ['fen', 'pgn'];

// The link to a position (kind 'fen') or a game ('pgn') from the page at `base` (its address without a hash).
export function linkTo(kind, text, base) {
  return `${base}#${kind}=${encodeURIComponent(text)}`;
}

// {kind, text} of an address's hash ("#fen=…"), {kind, problem} when its text cannot be decoded, or null when the
// hash names neither.
export function readLink(hash) {
  const found = hash.match(/^#(\w+)=([\s\S]*)$/);
  if (!found || !KINDS.includes(found[1])) return null;
  try {
    return { kind: found[1], text: decodeURIComponent(found[2]) };
  } catch {
    return { kind: found[1], problem: 'the link is not encoded as a link must be' };
  }
}

// Opens the link in the address, if any. open: {fen(text), pgn(text)}, each resolving when done (or throwing with
// the reason it was refused); refused(what, reason) tells the player.
export async function openLink(open, refused) {
  const link = readLink(location.hash);
  if (!link) return;
  history.replaceState(null, '', `${location.pathname}${location.search}`);
  const what = link.kind.toUpperCase();
  if (link.problem) {
    refused(what, link.problem);
    return;
  }
  try {
    await open[link.kind](link.text);
  } catch (error) {
    refused(what, error.message);
  }
}

// The Share buttons: a link to the position shown, and one to the game.
export function bindShare(ctrl, { position, game }) {
  const base = () => `${location.origin}${location.pathname}`;
  position.addEventListener('click', () => {
    const shown = ctrl.current();
    copy(linkTo('fen', shown.game.fen(shown.ply), base()), 'The link to the position');
  });
  game.addEventListener('click', () => copy(linkTo('pgn', ctrl.pgn(), base()), 'The link to the game'));
}
