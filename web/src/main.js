// Wires the page: the engine, the game, the board, the play and analysis panels, positions and the engine's
// settings, and the messages that say what is going on.
import { Engine, EngineLost, MIN_HASH_MB, MAX_HASH_MB } from './engine.js';
import { Game, Play, COLOUR_WORDS, parseTimeControl } from './game.js';
import { Analysis, lineToSan, showLine } from './analysis.js';
import { createBoard } from './board.js';
import './serving.js';

const $ = (id) => document.getElementById(id);
const SECONDS_PER_MINUTE = 60;
const MS_PER_SECOND = 1000;
// Below this a clock shows tenths of a second.
const TENTHS_BELOW_MS = 10 * MS_PER_SECOND;
// How long "Copied" and similar notes stay.
const NOTE_MS = 3000;

// What the way the page was served allows: the full engine, the reduced one, or none, and why. A page that is not
// isolated first tries the service worker that isolates it, which reloads the page.
const serving = globalThis.OrlemServing;
let served = serving.assess(serving.environment(window));
const reloading = served.problem === 'isolating' && await serving.isolate(window);
if (served.problem === 'isolating') served = serving.assess(serving.environment(window, true));
serving.settled(window);

const engine = new Engine({ reduced: served.engine === 'reduced', refusal: served.engine ? null : served.message });
const game = new Game();
const play = new Play(game, engine);
const analysis = new Analysis(game, engine, {
  depth: $('analysis-depth'), score: $('analysis-score'), nodes: $('analysis-nodes'), nps: $('analysis-nps'),
  pv: $('analysis-pv'), lines: $('analysis-lines'), state: $('analysis-state'),
  start: $('analysis-start'), stop: $('analysis-stop'),
});
let mode = 'play';

const board = createBoard($('board'), {
  onMove(from, to, promotion) {
    if (mode === 'play') play.humanMove(from, to, promotion);
    else if (!game.play(from, to, promotion)) render();
  },
});

// ---- Drawing

let shownBoard = '';

function engineUsable() {
  return engine.state === 'ready';
}

function renderBoard() {
  let movable = null;
  if (!game.over()) {
    if (mode === 'analyse') movable = 'both';
    else if (engineUsable() && game.turn() === play.human && !play.thinking) movable = play.human;
  }
  const view = {
    fen: game.fen(),
    orientation: play.human,
    turn: game.turn(),
    lastMove: game.lastMove(),
    check: game.chess.inCheck(),
    dests: game.dests(),
    movable,
  };
  // Redrawing the board drops a piece in hand, so it is done only when what it shows has changed.
  const key = JSON.stringify({ ...view, dests: undefined });
  if (key === shownBoard) return;
  shownBoard = key;
  board.show(view);
}

function resultText(result) {
  return result.winner
    ? `${result.score} · ${COLOUR_WORDS[result.winner]} wins: ${result.reason}`
    : `${result.score} · Draw: ${result.reason}`;
}

function renderStatus() {
  const status = $('game-status');
  const result = game.result();
  let text;
  let state;
  if (result) {
    text = resultText(result);
    state = 'over';
  } else if (mode === 'analyse') {
    text = `${COLOUR_WORDS[game.turn()]} to move`;
    state = 'analyse';
  } else if (!engineUsable()) {
    text = 'Waiting for the engine…';
    state = 'waiting';
  } else if (play.thinking) {
    text = 'Orlem is thinking…';
    state = 'thinking';
  } else {
    text = `Your move (${COLOUR_WORDS[play.human]})`;
    state = 'your-move';
  }
  status.textContent = text;
  status.dataset.state = state;
}

function formatClock(ms) {
  const tenths = ms < TENTHS_BELOW_MS;
  const totalSeconds = tenths ? Math.floor(ms / (MS_PER_SECOND / 10)) / 10 : Math.ceil(ms / MS_PER_SECOND);
  const minutes = Math.floor(totalSeconds / SECONDS_PER_MINUTE);
  const seconds = totalSeconds - minutes * SECONDS_PER_MINUTE;
  const shown = tenths ? seconds.toFixed(1).padStart(4, '0') : String(seconds).padStart(2, '0');
  return `${minutes}:${shown}`;
}

function renderClocks() {
  const show = mode === 'play' && play.clocks !== null;
  const engineColour = play.human === 'w' ? 'b' : 'w';
  for (const [id, colour, who] of [['clock-top', engineColour, 'Orlem'], ['clock-bottom', play.human, 'You']]) {
    const clock = $(id);
    clock.hidden = !show;
    if (!show) continue;
    clock.textContent = `${who} (${COLOUR_WORDS[colour]})  ${formatClock(play.timeLeft(colour))}`;
    clock.classList.toggle('running', play.runningClock() === colour);
  }
}

function renderEngine() {
  const status = $('engine-status');
  const alert = $('alert');
  status.dataset.state = engine.state;
  if (engine.state === 'ready') {
    const doing = engine.searching ? (mode === 'analyse' ? 'analysing' : 'thinking') : 'ready';
    status.textContent = `${engine.name} · ${doing}${engine.reduced ? ' · reduced mode' : ''}`;
    status.dataset.state = engine.searching ? 'busy' : 'ready';
  } else if (engine.state === 'loading') {
    status.textContent = 'Loading the engine…';
  } else {
    status.textContent = engine.state === 'lost' ? 'Engine stopped' : 'Engine not loaded';
  }
  $('engine-name').textContent = engine.name || '–';
  const trouble = ['failed', 'lost', 'unsupported'].includes(engine.state);
  alert.hidden = !trouble;
  if (trouble) {
    const restartHint = engine.state === 'unsupported' ? '' : ' The game on the board is kept.';
    $('alert-text').textContent = engine.message + restartHint;
    $('restart').hidden = engine.state === 'unsupported';
  }
}

function render() {
  renderBoard();
  renderStatus();
  renderClocks();
  renderEngine();
  const { fen, moves } = game.line();
  const moveList = $('moves');
  showLine(moveList, lineToSan(fen, moves));
  // The newest moves are the ones to see when the list scrolls.
  moveList.scrollTop = moveList.scrollHeight;
  $('fen').value = document.activeElement === $('fen') ? $('fen').value : game.fen();
  $('take-back').disabled = game.plies() === 0;
  $('analysis-back').disabled = game.plies() === 0;
}

// ---- Modes

function setMode(next) {
  if (next === mode) return;
  mode = next;
  $('mode-play').setAttribute('aria-selected', String(mode === 'play'));
  $('mode-analyse').setAttribute('aria-selected', String(mode === 'analyse'));
  $('play-panel').hidden = mode !== 'play';
  $('analyse-panel').hidden = mode !== 'analyse';
  if (mode === 'play') analysis.stop();
  play.setActive(mode === 'play' && engineUsable());
  render();
}

$('mode-play').addEventListener('click', () => setMode('play'));
$('mode-analyse').addEventListener('click', () => setMode('analyse'));

// ---- Play

function chosenSide() {
  return document.querySelector('input[name="side"]:checked').value;
}

function chosenControl() {
  return parseTimeControl($('time-control').value);
}

$('new-game').addEventListener('click', () => {
  play.newGame({ human: chosenSide(), control: chosenControl() });
});
$('take-back').addEventListener('click', () => play.takeBack());
for (const radio of document.querySelectorAll('input[name="side"]')) {
  radio.addEventListener('change', () => play.configure({ human: chosenSide() }));
}
$('time-control').addEventListener('change', () => play.configure({ control: chosenControl() }));

// ---- Analysis

$('analysis-start').addEventListener('click', () => analysis.start());
$('analysis-stop').addEventListener('click', () => analysis.stop());
$('analysis-back').addEventListener('click', () => game.undo());

// ---- Positions

function note(element, text, kind) {
  element.textContent = text;
  element.dataset.kind = kind;
  if (kind === 'done') {
    setTimeout(() => {
      if (element.textContent === text) element.textContent = '';
    }, NOTE_MS);
  }
}

// A new position or game from outside: in play the clocks start again and Orlem moves if it is its turn.
function positionReplaced() {
  if (mode === 'play') play.configure({});
}

$('fen-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const message = $('position-message');
  try {
    game.reset($('fen').value);
  } catch (error) {
    note(message, `FEN refused: ${error.message}`, 'refused');
    return;
  }
  note(message, 'Position set.', 'done');
  $('fen').blur();
  positionReplaced();
});

$('pgn-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const message = $('position-message');
  const text = $('pgn').value;
  if (text.trim() === '') {
    note(message, 'PGN refused: there is no text to read.', 'refused');
    return;
  }
  try {
    game.loadPgn(text);
  } catch (error) {
    note(message, `PGN refused: ${error.message}`, 'refused');
    return;
  }
  note(message, `Game loaded (${game.plies()} plies).`, 'done');
  positionReplaced();
});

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

$('copy-fen').addEventListener('click', () => copy(game.fen(), 'FEN'));
$('copy-pgn').addEventListener('click', () => {
  const engineSide = play.human === 'w' ? 'Black' : 'White';
  const headers = mode === 'play'
    ? { White: engineSide === 'White' ? engine.name || 'Orlem' : 'You', Black: engineSide === 'Black' ? engine.name || 'Orlem' : 'You' }
    : {};
  copy(game.pgn(headers), 'PGN');
});

// ---- The engine

$('hash-form').addEventListener('submit', async (event) => {
  event.preventDefault();
  const message = $('hash-message');
  const megabytes = Number($('hash').value);
  if (!Number.isInteger(megabytes) || megabytes < MIN_HASH_MB || megabytes > MAX_HASH_MB) {
    note(message, `Refused: the hash size must be a whole number from ${MIN_HASH_MB} to ${MAX_HASH_MB} MB.`, 'refused');
    return;
  }
  const wasAnalysing = analysis.running;
  note(message, `Setting the hash table to ${megabytes} MB…`, 'busy');
  try {
    await analysis.stop();
    const answer = await engine.setHash(megabytes);
    if (answer) note(message, `Orlem kept its table of ${engine.hash} MB: ${answer}`, 'refused');
    else note(message, `The hash table is ${megabytes} MB.`, 'done');
  } catch (error) {
    if (!(error instanceof EngineLost)) throw error;
    note(message, 'The engine is not running.', 'refused');
  }
  if (wasAnalysing && mode === 'analyse') analysis.start();
});

async function startEngine() {
  play.setActive(false);
  analysis.engineReset();
  render();
  if (await engine.start()) play.setActive(mode === 'play');
  render();
}

$('restart').addEventListener('click', startEngine);

engine.addEventListener('state', () => {
  if (engine.state !== 'ready' && engine.state !== 'loading') {
    play.setActive(false);
    analysis.engineReset();
  }
  render();
});
engine.addEventListener('busy', render);
game.addEventListener('change', () => {
  analysis.positionChanged();
  render();
});
play.addEventListener('change', render);
play.addEventListener('tick', renderClocks);

// The browser tests reach the page's parts through this; a normal visit does not have it.
if (new URLSearchParams(location.search).has('test')) {
  window.orlemTest = {
    engine,
    game,
    play,
    analysis,
    killWorker: () => engine.killWorkerForTest(),
    legalMoves: () => game.chess.moves({ verbose: true }).map((move) => move.lan),
  };
}

const notice = $('serving-notice');
notice.textContent = served.engine === 'reduced' ? served.message : '';
notice.hidden = served.engine !== 'reduced';
render();
if (!reloading) startEngine();
