// Wires the page: the engine, the game in play, the analysis board, the board and the panels, what is kept between
// visits, and the keys. Each panel owns its elements and draws itself; this module only says who tells whom.
//
// Hooks for the parts that attach to the page from their own modules (a game review, an evaluation bar, the
// opening's name, move sounds) — all in `hooks` below:
//   hooks.events, an EventTarget:
//     'position'  the shown position changed; detail {mode, game, ply, fen, turn} (game: a Game, ply: the moves
//                 shown of it; in Analyse the game is the analysis line)
//     'analysis'  the analysis changed; detail: the Analysis (running, done, best: {whiteScore, score, pv, san,
//                 depth}, nodes, speed)
//     'move'      a move was made; detail {move (chess.js), by: 'engine' | 'person' | 'analysis'}
//     'game'      the game in play was replaced (new game, FEN, PGN, kept game)
//     'orientation'  the board was turned
//   hooks.board.setShapes(shapes)   arrows on the board (chessground shapes)
//   hooks.showPly(ply)              shows a position of the game (as a click in the move list)
//   hooks.game()                    the game in play; its `annotations` object is kept with it between visits
//   hooks.engine                    the engine (search, stop), for a search of its own while no analysis runs
//   hooks.saveSoon()                keeps the state after a change of annotations
//   hooks.setMode(mode)             goes to 'play' or 'analyse', as the tabs do
//   hooks.analysis                  the analysis panel (stop)
//   hooks.orientation()             the colour at the bottom of the board, 'w' or 'b'
//   slots: #eval-bar-slot beside the board, #opening-slot under the move list, #review-slot in the side panel.
import { Engine, EngineLost, MIN_HASH_MB, MAX_HASH_MB, DEFAULT_HASH_MB } from './engine.js';
import { Game, COLOUR_WORDS, other } from './game.js';
import { Play, DEFAULT_CONTROL } from './play.js';
import { Analysis, lineToSan, showLine } from './analysis.js';
import { createBoard } from './board.js';
import { MoveList } from './movelist.js';
import { ask } from './dialog.js';
import { moveInWords } from './speech.js';
import * as store from './store.js';
import { attachInsight } from './insight.js';
import './serving.js';

const $ = (id) => document.getElementById(id);
const SECONDS_PER_MINUTE = 60;
const MS_PER_SECOND = 1000;
// Below this a clock shows tenths of a second, and turns red.
const LOW_TIME_MS = 10 * MS_PER_SECOND;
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
const play = new Play(engine);
const events = new EventTarget();
let mode = 'play';
// The ply of the game shown in Play; it follows the game's end unless the player steps back.
let shownPly = 0;
// The analysis board: a line of its own (a copy of the game, then the player's moves) and the ply shown of it.
let line = { game: play.game.copy(), ply: 0 };
let flipped = false;
let version = '';

const analysis = new Analysis(() => {
  const { game, ply } = current();
  const { fen, moves } = game.line(ply);
  const chess = game.chessAt(ply);
  return { fen, moves, shownFen: chess.fen(), turn: chess.turn(), over: chess.isGameOver() };
}, engine, {
  depth: $('analysis-depth'), score: $('analysis-score'), nodes: $('analysis-nodes'), nps: $('analysis-nps'),
  pv: $('analysis-pv'), lines: $('analysis-lines'), state: $('analysis-state'),
  start: $('analysis-start'), stop: $('analysis-stop'),
});

const board = createBoard($('board'), { onMove: (from, to, promotion) => moveMade(from, to, promotion) });
const moveList = new MoveList($('moves'), { onSelect: (ply) => showPly(ply) });

// The game and ply on the board: the game in Play, the analysis line in Analyse.
function current() {
  return mode === 'play' ? { game: play.game, ply: shownPly } : { game: line.game, ply: line.ply };
}

// ---- Moves

async function moveMade(from, to, promotion) {
  if (mode === 'analyse') {
    line.game.truncate(line.ply);
    const move = line.game.play(from, to, promotion);
    if (move) {
      line.ply = line.game.plies();
      announce(moveInWords(COLOUR_WORDS[move.color], move));
      events.dispatchEvent(new CustomEvent('move', { detail: { move, by: 'analysis' } }));
    }
    positionShown();
    return;
  }
  if (shownPly < play.game.plies()) {
    const later = play.game.plies() - shownPly;
    const branch = await ask($('ask'), `Continue the game from this position? The ${later} later ` +
      `move${later === 1 ? ' is' : 's are'} dropped.`, 'Continue from here', 'Keep the game');
    if (!branch) {
      render();
      board.show(boardView());
      return;
    }
    play.branchAt(shownPly);
  }
  if (!play.humanMove(from, to, promotion)) board.show(boardView());
}

function showPly(ply) {
  const { game } = current();
  const shown = Math.max(0, Math.min(ply, game.plies()));
  if (mode === 'play') shownPly = shown;
  else line.ply = shown;
  positionShown();
}

// The shown position changed: the analysis, the board and whoever listens follow it.
function positionShown() {
  analysis.positionChanged();
  render();
  const { game, ply } = current();
  const chess = game.chessAt(ply);
  events.dispatchEvent(new CustomEvent('position', { detail: { mode, game, ply, fen: chess.fen(), turn: chess.turn() } }));
  saveSoon();
}

play.addEventListener('move', (event) => {
  const { move, by } = event.detail;
  announce(moveInWords(by === 'engine' ? 'Orlem' : 'You', move));
  events.dispatchEvent(new CustomEvent('move', { detail: event.detail }));
});

// A change of the game in play: the shown ply follows its end when it was there (or past it, after a take back).
let lastPlies = 0;
function gameChanged() {
  const plies = play.game.plies();
  if (shownPly >= lastPlies || shownPly > plies) shownPly = plies;
  lastPlies = plies;
  if (mode === 'play') positionShown();
  else render();
}

function watchGame() {
  play.game.addEventListener('change', gameChanged);
  shownPly = play.game.plies();
  lastPlies = shownPly;
  events.dispatchEvent(new Event('game'));
  positionShown();
}
play.addEventListener('game', watchGame);

function announce(text) {
  $('announce').textContent = text;
}

// ---- Drawing

function engineUsable() {
  return engine.state === 'ready';
}

function boardView() {
  const { game, ply } = current();
  const chess = game.chessAt(ply);
  const turn = chess.turn();
  let movable = null;
  if (!chess.isGameOver() && !(mode === 'play' && ply === game.plies() && game.over())) {
    if (mode === 'analyse') movable = 'both';
    else if (engineUsable() && play.active && turn === play.human && !play.thinking) movable = play.human;
  }
  const moves = game.moves();
  const last = moves[ply - 1];
  return {
    fen: chess.fen(),
    orientation: flipped ? other(play.human) : play.human,
    turn,
    lastMove: last ? [last.from, last.to] : undefined,
    check: chess.inCheck(),
    dests: movable ? game.dests(ply) : new Map(),
    movable,
    label: `Chess board, ${flipped ? other(play.human) === 'w' ? 'White' : 'Black' : COLOUR_WORDS[play.human]} at the ` +
      `bottom. ${last ? `After ${lineToSan(game.fen(ply - 1), [last.lan])}, ` : 'The starting position, '}` +
      `${COLOUR_WORDS[turn]} to move.`,
  };
}

// Redrawing the board drops a piece in hand, so it is done only when what it shows has changed.
let shownBoard = '';
function renderBoard() {
  const view = boardView();
  const key = JSON.stringify({ ...view, dests: [...view.dests.keys()] });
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
  const { game, ply } = current();
  const result = mode === 'play' ? play.game.result() : null;
  let text;
  let state;
  if (mode === 'analyse') {
    const chess = game.chessAt(ply);
    text = chess.isGameOver() ? 'Analysis: the game is over in this position' : `Analysis: ${COLOUR_WORDS[chess.turn()]} to move`;
    state = 'analyse';
  } else if (result && shownPly === play.game.plies()) {
    text = resultText(result);
    state = 'over';
  } else if (shownPly < play.game.plies()) {
    text = `Move ${shownPly} of ${play.game.plies()} shown · → or End returns to the game`;
    state = 'reviewing';
  } else if (result) {
    text = resultText(result);
    state = 'over';
  } else if (!engineUsable()) {
    text = 'Waiting for the engine…';
    state = 'waiting';
  } else if (play.paused) {
    text = 'Paused: press Resume to go on';
    state = 'paused';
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
  const tenths = ms < LOW_TIME_MS;
  const totalSeconds = tenths ? Math.floor(ms / (MS_PER_SECOND / 10)) / 10 : Math.ceil(ms / MS_PER_SECOND);
  const minutes = Math.floor(totalSeconds / SECONDS_PER_MINUTE);
  const seconds = totalSeconds - minutes * SECONDS_PER_MINUTE;
  const shown = tenths ? seconds.toFixed(1).padStart(4, '0') : String(seconds).padStart(2, '0');
  return `${minutes}:${shown}`;
}

function renderClocks() {
  const show = mode === 'play' && play.clock !== null;
  const bottom = flipped ? other(play.human) : play.human;
  const who = (colour) => (colour === play.human ? 'You' : 'Orlem');
  for (const [id, colour] of [['clock-top', other(bottom)], ['clock-bottom', bottom]]) {
    const clock = $(id);
    clock.hidden = !show;
    if (!show) continue;
    const left = play.timeLeft(colour);
    clock.textContent = `${who(colour)} (${COLOUR_WORDS[colour]})  ${formatClock(left)}`;
    clock.classList.toggle('running', play.runningClock() === colour);
    clock.classList.toggle('low', left < LOW_TIME_MS);
  }
}

function renderEngine() {
  const status = $('engine-status');
  const alert = $('alert');
  const name = version ? `Orlem ${version}` : 'Orlem';
  status.dataset.state = engine.state;
  if (engine.state === 'ready') {
    const doing = engine.searching ? (mode === 'analyse' ? 'analysing' : 'thinking') : 'ready';
    status.textContent = `${name} · ${doing}${engine.reduced ? ' · reduced mode' : ''}`;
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

function renderControls() {
  const { game, ply } = current();
  $('take-back').disabled = play.game.plies() === 0 || play.game.ending?.kind === 'resign';
  $('resign').disabled = !play.inProgress() || !engineUsable();
  $('resume').hidden = !play.paused;
  $('first').disabled = ply === 0;
  $('back').disabled = ply === 0;
  $('forward').disabled = ply >= game.plies();
  $('last').disabled = ply >= game.plies();
  const sideline = mode === 'analyse' ? divergence(line.game, play.game) : 0;
  const continuable = mode === 'analyse' && sideline === play.game.plies() && line.ply > sideline && !play.game.over();
  $('line-continue').disabled = !continuable;
  $('line-drop').disabled = mode !== 'analyse' || sideline === line.game.plies();
  if (document.activeElement !== $('fen')) $('fen').value = game.fen(ply);
}

// The number of first moves two games share.
function divergence(a, b) {
  const first = a.line().moves;
  const second = b.line().moves;
  if (a.startFen() !== b.startFen()) return 0;
  let shared = 0;
  while (shared < first.length && shared < second.length && first[shared] === second[shared]) shared++;
  return shared;
}

function render() {
  renderBoard();
  renderStatus();
  renderClocks();
  renderEngine();
  renderControls();
  const { game, ply } = current();
  const sideline = mode === 'analyse' ? divergence(line.game, play.game) : undefined;
  moveList.show({ game, ply, sidelineFrom: sideline });
}

// ---- Modes

function setMode(next) {
  if (next === mode) return;
  if (next === 'analyse') line = { game: play.game.copy(), ply: shownPly };
  mode = next;
  for (const tab of [$('mode-play'), $('mode-analyse')]) {
    const selected = tab.id === `mode-${mode}`;
    tab.setAttribute('aria-selected', String(selected));
    tab.tabIndex = selected ? 0 : -1;
  }
  $('play-panel').hidden = mode !== 'play';
  $('analyse-panel').hidden = mode !== 'analyse';
  if (mode === 'play') analysis.stop();
  play.setActive(mode === 'play' && engineUsable());
  positionShown();
}

$('mode-play').addEventListener('click', () => setMode('play'));
$('mode-analyse').addEventListener('click', () => setMode('analyse'));
// The tabs follow the arrow keys, as a tab list does.
$('modes').addEventListener('keydown', (event) => {
  if (!['ArrowLeft', 'ArrowRight', 'Home', 'End'].includes(event.key)) return;
  event.preventDefault();
  const next = event.key === 'Home' ? 'play' : event.key === 'End' ? 'analyse' : mode === 'play' ? 'analyse' : 'play';
  setMode(next);
  $(`mode-${next}`).focus();
});

// ---- Stepping through the moves

$('first').addEventListener('click', () => showPly(0));
$('back').addEventListener('click', () => showPly(current().ply - 1));
$('forward').addEventListener('click', () => showPly(current().ply + 1));
$('last').addEventListener('click', () => showPly(current().game.plies()));

const STEP_KEYS = {
  ArrowLeft: (ply) => ply - 1,
  ArrowRight: (ply) => ply + 1,
  Home: () => 0,
  End: (ply, plies) => plies,
};
document.addEventListener('keydown', (event) => {
  const step = STEP_KEYS[event.key];
  const target = event.target;
  const typing = target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement ||
    target instanceof HTMLSelectElement || target.closest?.('[role="tablist"], dialog, .promotion');
  if (!step || typing || event.altKey || event.ctrlKey || event.metaKey) return;
  event.preventDefault();
  const { game, ply } = current();
  showPly(step(ply, game.plies()));
});

// ---- Play

function chosenSide() {
  return document.querySelector('input[name="side"]:checked').value;
}

$('new-game').addEventListener('click', async () => {
  if (play.inProgress() && !(await ask($('ask'), 'Start a new game? The game in progress is lost.', 'New game', 'Keep playing'))) {
    return;
  }
  flipped = false;
  await play.newGame({ human: chosenSide(), controlValue: $('time-control').value, game: newGame() });
});

// A new game, with the headers a PGN of it carries.
function newGame(fen) {
  const game = new Game(fen);
  game.annotations = {};
  const today = new Date();
  const date = [today.getFullYear(), today.getMonth() + 1, today.getDate()].map((n) => String(n).padStart(2, '0')).join('.');
  game.chess.setHeader('Event', 'Casual game');
  game.chess.setHeader('Site', `${location.origin}${location.pathname}`);
  game.chess.setHeader('Date', date);
  return game;
}

$('take-back').addEventListener('click', () => play.takeBack());
$('resign').addEventListener('click', async () => {
  if (await ask($('ask'), 'Resign this game?', 'Resign', 'Play on')) play.resign();
});
$('resume').addEventListener('click', () => play.resume());
$('flip').addEventListener('click', () => {
  flipped = !flipped;
  render();
  events.dispatchEvent(new Event('orientation'));
});
$('time-control').addEventListener('change', () => {
  const value = $('time-control').value;
  const now = play.chooseControl(value);
  note($('play-message'), now ? '' : 'The new time control begins with the next game.', 'done');
  saveSoon();
});
for (const radio of document.querySelectorAll('input[name="side"]')) {
  radio.addEventListener('change', () => {
    const pending = chosenSide() !== play.human;
    note($('play-message'), pending ? 'The side you chose is yours from the next new game.' : '', 'done');
  });
}

// ---- Analysis

$('analysis-start').addEventListener('click', () => analysis.start());
$('analysis-stop').addEventListener('click', () => analysis.stop());
$('line-drop').addEventListener('click', () => {
  const shared = divergence(line.game, play.game);
  line = { game: play.game.copy(), ply: Math.min(line.ply, shared) };
  positionShown();
});
$('line-continue').addEventListener('click', () => {
  const from = play.game.plies();
  const moves = line.game.line(line.ply).moves.slice(from);
  play.extend(moves);
  setMode('play');
});
analysis.addEventListener('change', () => {
  events.dispatchEvent(new CustomEvent('analysis', { detail: analysis }));
  renderEngine();
});

// ---- Typed moves

$('move-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const input = $('move-input');
  const { game, ply } = current();
  const found = game.findTyped(input.value, ply);
  if (!found) {
    note($('move-message'), `"${input.value.trim()}" is not a legal move here.`, 'refused');
    return;
  }
  const yours = mode === 'analyse' || (play.active && game.turn(ply) === play.human && !play.thinking);
  if (!yours) {
    note($('move-message'), 'It is not your move.', 'refused');
    return;
  }
  note($('move-message'), '', 'done');
  input.value = '';
  moveMade(found.from, found.to, found.promotion);
});

// ---- Positions

function note(element, text, kind) {
  element.textContent = text;
  element.dataset.kind = kind;
  if (kind === 'done' && text) {
    setTimeout(() => {
      if (element.textContent === text) element.textContent = '';
    }, NOTE_MS);
  }
}

// A game from outside (a PGN) becomes the game, which in Play goes on from its end; in Analyse it is also what
// the analysis board shows.
function gameReplaced(game) {
  game.annotations = {};
  play.continueWith(game);
  if (mode === 'analyse') {
    line = { game: game.copy(), ply: game.plies() };
    positionShown();
  }
}

// A position from outside (a FEN): in Play a game from there; in Analyse only the analysis board's.
function positionSet(fen) {
  if (mode === 'play') {
    gameReplaced(newGame(fen));
    return;
  }
  const game = new Game(fen);
  line = { game, ply: 0 };
  positionShown();
}

$('fen-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const message = $('position-message');
  try {
    positionSet($('fen').value);
  } catch (error) {
    note(message, `FEN refused: ${error.message}`, 'refused');
    $('fen').blur();
    render();
    return;
  }
  note(message, 'Position set.', 'done');
  $('fen').blur();
});

$('pgn-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const message = $('position-message');
  const text = $('pgn').value;
  if (text.trim() === '') {
    note(message, 'PGN refused: there is no text to read.', 'refused');
    return;
  }
  const game = new Game();
  try {
    game.loadPgn(text);
  } catch (error) {
    note(message, `PGN refused: ${error.message}`, 'refused');
    return;
  }
  note(message, `Game loaded (${game.plies()} plies).`, 'done');
  gameReplaced(game);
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

$('copy-fen').addEventListener('click', () => {
  const { game, ply } = current();
  copy(game.fen(ply), 'FEN');
});
$('copy-pgn').addEventListener('click', () => {
  const orlem = engine.name || 'Orlem';
  const headers = {
    Event: play.game.headers().Event || 'Casual game',
    Site: play.game.headers().Site || `${location.origin}${location.pathname}`,
    Date: play.game.headers().Date || newGame().headers().Date,
    White: play.human === 'w' ? 'You' : orlem,
    Black: play.human === 'b' ? 'You' : orlem,
  };
  copy(play.game.pgn(headers), 'PGN');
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
  saveSoon();
  if (wasAnalysing && mode === 'analyse') analysis.start();
});

async function startEngine() {
  play.setActive(false);
  analysis.engineReset();
  render();
  if (await engine.start()) play.setActive(mode === 'play');
  $('hash').value = String(engine.hash);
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
play.addEventListener('change', () => {
  render();
  saveSoon();
});
play.addEventListener('tick', renderClocks);

// ---- Keeping the state between visits

let saveTimer = null;
function saveSoon() {
  if (saveTimer !== null) return;
  saveTimer = setTimeout(saveNow, 0);
}

function saveNow() {
  clearTimeout(saveTimer);
  saveTimer = null;
  store.save({
    game: play.game.toJSON(),
    annotations: play.game.annotations || {},
    ...play.toJSON(),
    mode,
    line: mode === 'analyse' ? { moves: line.game.line().moves, ply: line.ply } : null,
    hash: engine.hash,
    flipped,
  });
}

// A running clock is kept as it stands when the page is left.
addEventListener('pagehide', saveNow);
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') saveNow();
});

function restore() {
  const { state, problem } = store.load();
  if (problem) {
    $('restore-note').hidden = false;
    $('restore-note-text').textContent = `The game kept from your last visit could not be read (${problem}), so a new game begins.`;
  }
  if (!state) {
    play.restore({ game: newGame(), human: 'w', controlValue: DEFAULT_CONTROL, times: null });
    return;
  }
  play.restore({ game: state.game, human: state.human, controlValue: state.controlValue, times: state.times });
  engine.hash = state.hash >= MIN_HASH_MB && state.hash <= MAX_HASH_MB ? state.hash : DEFAULT_HASH_MB;
  flipped = Boolean(state.flipped);
  document.querySelector(`input[name="side"][value="${state.human}"]`).checked = true;
  $('time-control').value = state.controlValue;
  if (state.mode === 'analyse') {
    setMode('analyse');
    const kept = Game.fromJSON({ fen: state.game.startFen(), moves: state.line?.moves || [] });
    line = { game: kept, ply: Math.min(state.line?.ply ?? 0, kept.plies()) };
    positionShown();
  }
}

$('restore-note-close').addEventListener('click', () => {
  $('restore-note').hidden = true;
});

// The engine's version, written by the build beside it; the page works without it.
import(new URL('../engine/orlem-version.js', import.meta.url).href).then(
  (module) => {
    version = module.VERSION;
    renderEngine();
  },
  () => {},
);

// The page's parts, for the browser tests; a normal visit does not have them.
const hooks = {
  events, board, showPly, game: () => play.game, engine, saveSoon, setMode, analysis,
  orientation: () => boardView().orientation,
};
const insight = attachInsight(hooks, { bar: $('eval-bar-slot'), review: $('review-slot'), sound: $('sound') });
if (new URLSearchParams(location.search).has('test')) {
  window.orlemTest = {
    hooks,
    insight,
    engine,
    play,
    analysis,
    get game() {
      return play.game;
    },
    line: () => line,
    legalMoves: () => play.game.chess.moves({ verbose: true }).map((move) => move.lan),
  };
}

watchGame();
try {
  restore();
} catch (error) {
  // A kept state that passed the checks but still cannot be shown: dropped, and a fresh game.
  store.forget();
  $('restore-note').hidden = false;
  $('restore-note-text').textContent = `The game kept from your last visit could not be shown (${error.message}), so a new game begins.`;
  play.restore({ game: newGame(), human: 'w', controlValue: DEFAULT_CONTROL, times: null });
}
const notice = $('serving-notice');
notice.textContent = served.engine === 'reduced' ? served.message : '';
notice.hidden = served.engine !== 'reduced';
render();
if (!reloading) startEngine();
