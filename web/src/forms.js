// The forms: a typed move, the FEN and PGN of the Position card with their Copy buttons, and the Hash of the
// Engine card. Each hands what was typed to the controller (the FEN and the PGN through loading.js) and says what
// came of it beside the form.
import { EngineLost } from './engine.js';
import { quoted } from './quote.js';

const $ = (id) => document.getElementById(id);
// How long "Copied" and similar notes stay.
const NOTE_MS = 3000;

// A message beside a form; kind 'done' (it goes after a while), 'refused' or 'busy'.
export function note(element, text, kind) {
  element.textContent = text;
  element.dataset.kind = kind;
  if (kind === 'done' && text) {
    setTimeout(() => {
      if (element.textContent === text) element.textContent = '';
    }, NOTE_MS);
  }
}

export async function copy(text, what) {
  const message = $('position-message');
  try {
    await navigator.clipboard.writeText(text);
    note(message, `${what} copied.`, 'done');
  } catch {
    // Without clipboard access the text is put where it can be selected and copied by hand.
    $('pgn').value = text;
    $('pgn').select();
    note(message, `${what} is in the PGN box, selected: copy it from there.`, 'done');
  }
}

// loader: loading.js's; promote(to): the board's piece picker for a promotion on `to`, resolving to the letter.
export function bindForms(ctrl, { loader, promote }) {
  $('move-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    const input = $('move-input');
    const message = $('move-message');
    const { game, ply } = ctrl.current();
    const text = input.value;
    // A promotion typed without its piece ("b8", "b7b8") asks for the piece, as a pawn moved on the board does.
    const found = game.findTyped(text, ply);
    const unpromoted = found ? null : game.findUnpromoted(text, ply);
    if (!found && !unpromoted) {
      note(message, `${quoted(text)} is not a legal move here.`, 'refused');
      return;
    }
    if (!ctrl.yourMove()) {
      note(message, 'It is not your move.', 'refused');
      return;
    }
    note(message, '', 'done');
    const move = found ?? { ...unpromoted, promotion: await promote(unpromoted.to) };
    // The picker closed without a piece: nothing is played, and the text stays.
    if (!move.promotion && unpromoted) return;
    input.value = '';
    ctrl.move(move.from, move.to, move.promotion);
  });

  $('fen-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    const field = $('fen');
    await loader.setFen(field.value);
    // The focus stays in the form (a question asked on the way took it for a while), and the field shows the
    // board's position: the one set, or the one kept after a refusal.
    const { game, ply } = ctrl.current();
    field.value = game.fen(ply);
    if (!$('fen-form').contains(document.activeElement)) field.focus();
  });

  $('pgn-form').addEventListener('submit', (event) => {
    event.preventDefault();
    loader.loadPgn($('pgn').value);
  });

  $('copy-fen').addEventListener('click', () => {
    const { game, ply } = ctrl.current();
    copy(game.fen(ply), 'FEN');
  });
  $('copy-pgn').addEventListener('click', () => copy(ctrl.pgn(), 'PGN'));

  // The Hash field takes its limits from the engine's own option line: it waits, disabled, until the engine has
  // said them, and shows the size in use whenever the engine (re)starts.
  const { engine } = ctrl;
  const showHash = () => {
    const field = $('hash');
    const option = engine.hashOption;
    field.disabled = option === null;
    $('hash-set').disabled = option === null;
    if (option === null) return;
    field.min = String(option.min);
    field.max = String(option.max);
    if (engine.state === 'ready') field.value = String(engine.hash);
  };
  engine.addEventListener('state', showHash);
  showHash();

  $('hash-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    const message = $('hash-message');
    const megabytes = Number($('hash').value);
    if (!engine.hashAllowed(megabytes)) {
      const { min, max } = engine.hashOption;
      note(message, `Refused: the hash size must be a whole number from ${min} to ${max} MB.`, 'refused');
      return;
    }
    note(message, `Setting the hash table to ${megabytes} MB…`, 'busy');
    try {
      const answer = await ctrl.setHash(megabytes);
      if (answer) note(message, `Orlem kept its table of ${ctrl.engine.hash} MB: ${answer}`, 'refused');
      else note(message, `The hash table is ${megabytes} MB.`, 'done');
    } catch (error) {
      if (!(error instanceof EngineLost)) throw error;
      note(message, 'The engine is not running.', 'refused');
    }
  });
}
