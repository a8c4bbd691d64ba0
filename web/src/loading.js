// Opening a position or a game from text, for the FEN and PGN forms and for links: each says what came of it beside
// the Position card's forms. A PGN text of many games offers the list of its games (players, result, date) to pick
// one from, rather than being refused.
import { note } from './forms.js';
import { gameLabel, splitGames } from './pgngames.js';

const $ = (id) => document.getElementById(id);

export function createLoader(ctrl) {
  const message = $('position-message');
  const picker = $('pgn-games');
  const list = $('pgn-game-list');
  let games = [];

  // Resolves to whether the position was set.
  async function setFen(fen) {
    try {
      const set = await ctrl.setFen(fen);
      note(message, set ? 'Position set.' : 'The game goes on; the position was not set.', 'done');
      return set;
    } catch (error) {
      note(message, `FEN refused: ${error.message}`, 'refused');
      return false;
    }
  }

  // One game's text loaded; resolves to whether it was.
  async function loadGame(text) {
    let game;
    try {
      game = await ctrl.loadPgn(text);
    } catch (error) {
      note(message, `PGN refused: ${error.message}`, 'refused');
      return false;
    }
    if (!game) note(message, 'The game goes on; the PGN was not loaded.', 'done');
    else if (game.over()) note(message, `Game loaded (${game.plies()} plies), over: ${game.result().score}.`, 'done');
    else note(message, `Game loaded (${game.plies()} plies).`, 'done');
    return Boolean(game);
  }

  // A text of one game is loaded; of many, its games are listed to pick one.
  async function loadPgn(text) {
    const found = splitGames(text);
    picker.hidden = found.length < 2;
    if (found.length < 2) {
      games = [];
      return loadGame(text);
    }
    games = found;
    $('pgn-games-label').textContent = `The text holds ${games.length} games: pick one to load.`;
    list.replaceChildren(...games.map((game, index) => {
      const option = document.createElement('option');
      option.value = String(index);
      option.textContent = `${index + 1}. ${gameLabel(game)}`;
      return option;
    }));
    list.value = '0';
    note(message, `${games.length} games found: pick one from the list.`, 'done');
    list.focus();
    return false;
  }

  async function loadChosen() {
    const game = games[Number(list.value)];
    if (game && (await loadGame(game.text))) picker.hidden = true;
  }
  $('pgn-game-load').addEventListener('click', loadChosen);
  list.addEventListener('dblclick', loadChosen);
  list.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    loadChosen();
  });

  return { setFen, loadPgn };
}
