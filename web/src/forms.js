// The forms: a typed move, the FEN and PGN of the Position card with their Copy buttons, and the Hash of the
// Engine card. Each hands what was typed to the controller and says what came of it beside the form.
import { EngineLost } from './engine.js';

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

async function copy(text, what) {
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

export function bindForms(ctrl) {
  $('move-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const input = $('move-input');
    const message = $('move-message');
    const { game, ply } = ctrl.current();
    const found = game.findTyped(input.value, ply);
    if (!found) {
      note(message, `"${input.value.trim()}" is not a legal move here.`, 'refused');
      return;
    }
    if (!ctrl.yourMove()) {
      note(message, 'It is not your move.', 'refused');
      return;
    }
    note(message, '', 'done');
    input.value = '';
    ctrl.move(found.from, found.to, found.promotion);
  });

  $('fen-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    const message = $('position-message');
    const fen = $('fen').value;
    $('fen').blur();
    try {
      if (await ctrl.setFen(fen)) note(message, 'Position set.', 'done');
      else note(message, 'The game goes on; the position was not set.', 'done');
    } catch (error) {
      note(message, `FEN refused: ${error.message}`, 'refused');
      ctrl.refresh();
    }
  });

  $('pgn-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    const message = $('position-message');
    let game;
    try {
      game = await ctrl.loadPgn($('pgn').value);
    } catch (error) {
      note(message, `PGN refused: ${error.message}`, 'refused');
      return;
    }
    if (!game) note(message, 'The game goes on; the PGN was not loaded.', 'done');
    else if (game.over()) {
      note(message, `Game loaded (${game.plies()} plies), over: ${game.result().score}.`, 'done');
    }
    else note(message, `Game loaded (${game.plies()} plies).`, 'done');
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
