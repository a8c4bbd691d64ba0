// Wires the page: the engine, the game, the board, the play and analysis panels, positions and the engine's
// settings, and the messages that say what is going on.
import { Engine, EngineLost, MIN_HASH_MB, MAX_HASH_MB } from './engine.js';
import { Game, Play, COLOUR_WORDS, parseTimeControl } from './game.js';
import { Analysis, lineToSan, showLine } from './analysis.js';
import { createBoard } from './board.js';
import { createEvalBar } from './evalbar.js';
import { readReview } from './review.js';
import { ReviewPanel, engineAnalyse } from './reviewpanel.js';
import { Sound, soundKind } from './sound.js';

const $ = (id) => document.getElementById(id);
const SECONDS_PER_MINUTE = 60;
const MS_PER_SECOND = 1000;
// Below this a clock shows tenths of a second.
const TENTHS_BELOW_MS = 10 * MS_PER_SECOND;
// How long "Copied" and similar notes stay.
const NOTE_MS = 3000;
const REVIEW_KEY = 'orlem.review';

const engine = new Engine();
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

const evalBar = createEvalBar($('eval-bar'));
const sound = new Sound();
const reviewSearch = engineAnalyse(engine);
const review = new ReviewPanel($('review'), {
  line: () => game.line(),
  // A review runs on the analysis side, the game waiting, with the engine to itself.
  analyse: async (position, effort, signal) => {
    setMode('analyse');
    await analysis.stop();
    return reviewSearch(position, effort, signal);
  },
  pick: () => {},
  stored: readStoredReview(),
  store: (finished) => {
    try {
      localStorage.setItem(REVIEW_KEY, JSON.stringify(finished));
    } catch {
      // A browser that keeps nothing still shows the review for this visit.
    }
  },
});

function readStoredReview() {
  try {
    return readReview(JSON.parse(localStorage.getItem(REVIEW_KEY)));
  } catch {
    return null;
  }
}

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
    status.textContent = `${engine.name} · ${doing}`;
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

// The evaluation bar and the engine's choice on the board, in analysis: the live search's, or the review's for a
// reviewed position. A game being played shows neither.
function renderInsight() {
  review.setCurrent(mode === 'analyse' ? game.plies() : null);
  const reviewed = mode === 'analyse' ? review.positionAt(game.plies()) : null;
  const live = mode === 'analyse' ? analysis.best : null;
  evalBar.show(live ? live.whiteScore : reviewed?.score ?? null, play.human);
  board.arrow(live ? live.move : reviewed?.best ?? null);
}

function render() {
  renderBoard();
  renderInsight();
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
  if (mode === 'play') {
    review.cancel();
    analysis.stop();
  }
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
$('sound').checked = sound.enabled;
$('sound').addEventListener('change', () => sound.setEnabled($('sound').checked));
for (const radio of document.querySelectorAll('input[name="side"]')) {
  radio.addEventListener('change', () => play.configure({ human: chosenSide() }));
}
$('time-control').addEventListener('change', () => play.configure({ control: chosenControl() }));

// ---- Analysis

$('analysis-start').addEventListener('click', () => {
  review.cancel();
  analysis.start();
});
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
let soundedPlies = game.plies();
game.addEventListener('change', () => {
  // One move more is a move played; anything else (a take back, a new position) makes no sound.
  if (game.plies() === soundedPlies + 1) sound.play(soundKind(game.chess.history({ verbose: true }).at(-1), game.over()));
  soundedPlies = game.plies();
  analysis.positionChanged();
  review.gameChanged();
  render();
});
analysis.addEventListener('change', renderInsight);
review.addEventListener('change', renderInsight);
play.addEventListener('change', render);
play.addEventListener('tick', renderClocks);

// The browser tests reach the page's parts through this; a normal visit does not have it.
if (new URLSearchParams(location.search).has('test')) {
  window.orlemTest = {
    engine,
    game,
    play,
    analysis,
    review,
    legalMoves: () => game.chess.moves({ verbose: true }).map((move) => move.lan),
  };
}

render();
startEngine();
