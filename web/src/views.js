// The page's views: each draws one part of the page from the controller's state, and nothing else. The board,
// the status line, the clocks, the engine's line and its alert, the buttons, the tabs and the move list.
import { lineToSan } from './analysis.js';
import { COLOUR_WORDS, other } from './game.js';

const $ = (id) => document.getElementById(id);
const SECONDS_PER_MINUTE = 60;
const MS_PER_SECOND = 1000;
const TENTHS_PER_SECOND = 10;
// Below this a clock shows tenths of a second, and turns red.
const LOW_TIME_MS = 10 * MS_PER_SECOND;

// What the board shows (board.js's view).
export function boardView(ctrl) {
  const { game, ply } = ctrl.current();
  const chess = game.chessAt(ply);
  const turn = chess.turn();
  const movable = ctrl.movable();
  const last = game.moves()[ply - 1];
  const orientation = ctrl.orientation();
  return {
    fen: chess.fen(),
    orientation,
    turn,
    lastMove: last ? [last.from, last.to] : undefined,
    check: chess.inCheck(),
    dests: movable ? game.dests(ply) : new Map(),
    movable,
    label: `Chess board, ${COLOUR_WORDS[orientation]} at the bottom. ` +
      `${last ? `After ${lineToSan(game.fen(ply - 1), [last.lan])}, ` : 'The starting position, '}` +
      `${COLOUR_WORDS[turn]} to move.`,
  };
}

function resultText(result) {
  if (result.score === '*') return `Game ended: ${result.reason}`;
  return result.winner
    ? `${result.score} · ${COLOUR_WORDS[result.winner]} wins: ${result.reason}`
    : `${result.score} · Draw: ${result.reason}`;
}

// The line under the board: whose move, the result, or what the page waits for; and its state for the tests.
function statusOf(ctrl) {
  const { game, ply } = ctrl.current();
  const play = ctrl.play;
  const plies = play.game.plies();
  const result = play.game.result();
  if (ctrl.mode === 'analyse') {
    const chess = game.chessAt(ply);
    return chess.isGameOver() ? ['analyse', 'Analysis: the game is over in this position']
      : ['analyse', `Analysis: ${COLOUR_WORDS[chess.turn()]} to move`];
  }
  if (result && ply === plies) return ['over', resultText(result)];
  if (ply < plies) return ['reviewing', `Move ${ply} of ${plies} shown · → or End returns to the game`];
  if (!ctrl.engineUsable()) return ['waiting', 'Waiting for the engine…'];
  if (play.trouble) return ['trouble', 'Orlem gave no legal move'];
  if (play.paused) return ['paused', 'Paused: press Resume to go on'];
  if (play.thinking) return ['thinking', 'Orlem is thinking…'];
  return ['your-move', `Your move (${COLOUR_WORDS[play.human]})`];
}

export function formatClock(ms) {
  const tenths = ms < LOW_TIME_MS;
  const totalSeconds = tenths
    ? Math.floor(ms / (MS_PER_SECOND / TENTHS_PER_SECOND)) / TENTHS_PER_SECOND
    : Math.ceil(ms / MS_PER_SECOND);
  const minutes = Math.floor(totalSeconds / SECONDS_PER_MINUTE);
  const seconds = totalSeconds - minutes * SECONDS_PER_MINUTE;
  const shown = tenths ? seconds.toFixed(1).padStart(4, '0') : String(seconds).padStart(2, '0');
  return `${minutes}:${shown}`;
}

export function renderClocks(ctrl) {
  const play = ctrl.play;
  const show = ctrl.mode === 'play' && play.clock !== null;
  const bottom = ctrl.orientation();
  const who = (colour) => (colour === play.human ? 'You' : 'Orlem');
  for (const [id, colour] of [['clock-top', other(bottom)], ['clock-bottom', bottom]]) {
    const clock = $(id);
    // Hidden, a clock keeps its room, so the board stays where it is when a game on a clock begins.
    clock.classList.toggle('idle', !show);
    clock.setAttribute('aria-hidden', String(!show));
    if (!show) {
      clock.textContent = '\u00a0';
      continue;
    }
    const left = play.timeLeft(colour);
    clock.textContent = `${who(colour)} (${COLOUR_WORDS[colour]})  ${formatClock(left)}`;
    clock.classList.toggle('running', play.runningClock() === colour);
    clock.classList.toggle('low', left < LOW_TIME_MS);
  }
}

function renderEngine(ctrl) {
  const engine = ctrl.engine;
  const status = $('engine-status');
  status.dataset.state = engine.state;
  if (engine.state === 'ready') {
    const doing = engine.searching ? (ctrl.mode === 'analyse' ? 'analysing' : 'thinking') : 'ready';
    status.textContent = `${ctrl.engineName} · ${doing}${engine.reduced ? ' · reduced mode' : ''}`;
    status.dataset.state = engine.searching ? 'busy' : 'ready';
  } else if (engine.state === 'loading') {
    status.textContent = 'Loading the engine…';
  } else {
    status.textContent = engine.state === 'lost' ? 'Engine stopped' : 'Engine not loaded';
  }
  $('engine-name').textContent = engine.name || '–';

  // The alert: an engine that failed, or a reply that cannot be played, with what can be done about it.
  const trouble = ['failed', 'lost', 'unsupported'].includes(engine.state);
  const stalled = !trouble && ctrl.play.trouble;
  $('alert').hidden = !trouble && !stalled;
  $('end-game').hidden = !stalled;
  if (trouble) {
    const restartHint = engine.state === 'unsupported' ? '' : ' The game on the board is kept.';
    $('alert-text').textContent = engine.message + restartHint;
    $('restart').hidden = engine.state === 'unsupported';
  } else if (stalled) {
    const { reply } = ctrl.play.trouble;
    const said = reply === '(none)' ? 'Orlem answered that it has no move, though it has legal moves here.'
      : `Orlem answered ${reply}, which is not a legal move here.`;
    $('alert-text').textContent = `${said} Restart the engine to ask it again, or end the game.`;
    $('restart').hidden = false;
  }
}

function renderControls(ctrl) {
  const { game, ply } = ctrl.current();
  const play = ctrl.play;
  const analysing = ctrl.mode === 'analyse';
  $('take-back').disabled = !play.canTakeBack();
  $('resign').disabled = !play.inProgress() || !ctrl.engineUsable();
  $('resume').hidden = !play.paused;
  $('first').disabled = ply === 0;
  $('back').disabled = ply === 0;
  $('forward').disabled = ply >= game.plies();
  $('last').disabled = ply >= game.plies();
  $('line-continue').disabled = !ctrl.canContinueLine();
  $('line-drop').disabled = !analysing || ctrl.sidelineFrom() === ctrl.line.game.plies();
  for (const id of ['continue-here', 'continue-here-analysis']) $(id).hidden = !ctrl.canContinueFromHere();
  if (document.activeElement !== $('fen')) $('fen').value = game.fen(ply);
}

function renderTabs(ctrl) {
  for (const tab of [$('mode-play'), $('mode-analyse')]) {
    const selected = tab.id === `mode-${ctrl.mode}`;
    tab.setAttribute('aria-selected', String(selected));
    tab.tabIndex = selected ? 0 : -1;
  }
  $('play-panel').hidden = ctrl.mode !== 'play';
  $('analyse-panel').hidden = ctrl.mode !== 'analyse';
}

// Draws the page from the controller whenever it changes. board: board.js's board; moveList: a MoveList.
export function attachViews(ctrl, { board, moveList }) {
  // Redrawing the board drops a piece in hand, so it is done only when what it shows has changed.
  let shownBoard = '';
  function renderBoard(force) {
    const view = boardView(ctrl);
    const key = JSON.stringify({ ...view, dests: [...view.dests.keys()] });
    if (key === shownBoard && !force) return;
    shownBoard = key;
    board.show(view);
  }

  function render(force = false) {
    renderBoard(force);
    const [state, text] = statusOf(ctrl);
    const status = $('game-status');
    status.textContent = text;
    status.dataset.state = state;
    renderClocks(ctrl);
    renderEngine(ctrl);
    renderControls(ctrl);
    renderTabs(ctrl);
    const { game, ply } = ctrl.current();
    moveList.show({ game, ply, sidelineFrom: ctrl.sidelineFrom() });
  }

  ctrl.addEventListener('change', (event) => render(event.detail?.board));
  ctrl.addEventListener('tick', () => renderClocks(ctrl));
  ctrl.addEventListener('analysis', () => renderEngine(ctrl));
  ctrl.addEventListener('announce', (event) => {
    $('announce').textContent = event.detail;
  });
  return render;
}
