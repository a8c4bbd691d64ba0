// The page's controller: what the page shows and does, with no element of its own. It holds the state (the mode,
// the position shown, the analysis board's line, the board's orientation) and the actions a player takes; views
// draw from it, and keys.js, forms.js and the buttons call its actions.
//
// Events (an EventTarget):
//   'change'       something shown changed: the views draw again
//   'tick'         a clock runs
//   'position'     the shown position changed; detail {mode, game, ply, fen, turn} (in Analyse the game is the
//                  analysis board's line)
//   'analysis'     the analysis changed; detail: the Analysis (running, done, best: {whiteScore, score, pv, san,
//                  depth}, nodes, speed)
//   'move'         a move was made; detail {move (chess.js), by: 'engine' | 'person' | 'analysis'}
//   'game'         the game in play was replaced (new game, FEN, PGN, kept game)
//   'orientation'  the board was turned
//   'announce'     words for the screen reader's live region; detail: the text
//   'save'         what is kept between visits changed
import { Game, COLOUR_WORDS, other } from './game.js';
import { divergence, pageGame } from './pagegame.js';
import { EngineOwner } from './owner.js';
import { Play } from './play.js';
import { HIGHEST_LEVEL } from './levels.js';
import { EndTeller, moveInWords } from './speech.js';
import { openingOf } from './openings.js';

// A PGN header's value when nothing is known of it.
const UNKNOWN = '?';

export class PageCtrl extends EventTarget {
  // The game's ply count when it last changed: the shown ply follows the game's end when it was there.
  #lastPlies = 0;
  #resignAsked = false;
  #ends = new EndTeller();

  // engine: the link to the engine. confirm(question, yes, no) resolves to the player's answer, and dismiss()
  // withdraws an open question (answered no). createAnalysis(position, owner) makes the analysis panel.
  constructor({ engine, confirm, dismiss, createAnalysis }) {
    super();
    this.engine = engine;
    this.owner = new EngineOwner(engine);
    this.play = new Play(this.owner);
    this.confirm = confirm;
    this.dismiss = dismiss;
    this.mode = 'play';
    // The ply of the game shown in Play; it follows the game's end unless the player steps back.
    this.shownPly = 0;
    // The analysis board: a line of its own (a copy of the game, or a position set there, then the player's
    // moves) and the ply shown of it.
    this.line = { game: this.play.game.copy(), ply: 0 };
    this.flipped = false;
    // The project's version, from the build; the engine is named "Orlem VERSION" wherever the page names it.
    this.version = '';
    // The index of opening names (openings.js), once the page has fetched it.
    this.openings = null;
    this.analysis = createAnalysis(() => this.#analysisPosition(), this.owner);

    this.play.addEventListener('move', (event) => {
      const { move, by } = event.detail;
      this.#announce(moveInWords(by === 'engine' ? 'Orlem' : 'You', move) + this.#ends.words(this.play.game));
      this.dispatchEvent(new CustomEvent('move', { detail: event.detail }));
    });
    this.play.addEventListener('game', () => this.#watchGame());
    this.play.addEventListener('change', () => {
      // A question about the game (resign?) has no subject once the game is over.
      if (this.#resignAsked && this.play.game.over()) this.dismiss();
      const ending = this.#ends.words(this.play.game);
      if (ending) this.#announce(ending.trim());
      this.#changed();
      this.#save();
    });
    this.play.addEventListener('tick', () => this.dispatchEvent(new Event('tick')));
    // The analysis redraws its own panel with each line of the engine: only what follows it is told.
    this.analysis.addEventListener('change', () => {
      this.dispatchEvent(new CustomEvent('analysis', { detail: this.analysis }));
    });
    engine.addEventListener('state', () => {
      if (engine.state !== 'ready' && engine.state !== 'loading') {
        this.play.setActive(false);
        this.owner.reset();
        this.analysis.engineReset();
      }
      this.#changed();
    });
    engine.addEventListener('busy', () => this.#changed());
    this.#watchGame();
  }

  get game() {
    return this.play.game;
  }

  // The name the page gives the engine.
  get engineName() {
    return this.version ? `Orlem ${this.version}` : 'Orlem';
  }

  // The game and ply on the board: the game in Play, the analysis line in Analyse.
  current() {
    return this.mode === 'play' ? { game: this.play.game, ply: this.shownPly } : { ...this.line };
  }

  engineUsable() {
    return this.engine.state === 'ready';
  }

  // The colour at the bottom of the board: the player's in a game against Orlem, White in a loaded game that is
  // over, the side to move of a position set on the analysis board; the other one when the board was flipped.
  orientation() {
    const game = this.play.game;
    let side = game.over() && game.annotations?.loaded ? 'w' : this.play.human;
    if (this.mode === 'analyse' && this.line.game.startFen() !== game.startFen()) {
      side = this.line.game.turn(0);
    }
    return this.flipped ? other(side) : side;
  }

  // The side the person may move on the board now: 'w', 'b', 'both' (the analysis board) or null.
  movable() {
    const { game, ply } = this.current();
    const chess = game.chessAt(ply);
    if (chess.isGameOver() || (this.mode === 'play' && ply === game.plies() && game.over())) return null;
    if (this.mode === 'analyse') return 'both';
    const play = this.play;
    return this.engineUsable() && play.active && chess.turn() === play.human && !play.thinking ? play.human : null;
  }

  // The analysis line departs from the game after this many moves (in Analyse).
  sidelineFrom() {
    return this.mode === 'analyse' ? divergence(this.line.game, this.play.game) : undefined;
  }

  // The analysis line goes on from the end of a game still in progress: it can become the game's.
  canContinueLine() {
    const sideline = this.sidelineFrom();
    return this.mode === 'analyse' && sideline === this.play.game.plies() && this.line.ply > sideline &&
      !this.play.game.over();
  }

  // A game that is over (played to its end, or loaded so) can go on only as a new game from a position of it.
  canContinueFromHere() {
    const { game, ply } = this.current();
    return this.play.game.over() && !game.chessAt(ply).isGameOver();
  }

  // ---- Showing positions

  jump(ply) {
    const { game } = this.current();
    const shown = Math.max(0, Math.min(ply, game.plies()));
    if (this.mode === 'play') this.shownPly = shown;
    else this.line.ply = shown;
    this.#positionShown();
  }

  step(delta) {
    this.jump(this.current().ply + delta);
  }

  end() {
    this.jump(this.current().game.plies());
  }

  flip() {
    this.flipped = !this.flipped;
    this.#changed();
    this.dispatchEvent(new Event('orientation'));
    this.#save();
  }

  setMode(next) {
    if (next === this.mode) return;
    if (next === 'analyse') this.line = { game: this.play.game.copy(), ply: this.shownPly };
    this.mode = next;
    if (next === 'play') this.analysis.stop();
    this.play.setActive(next === 'play' && this.engineUsable());
    this.#positionShown();
  }

  // ---- Moves

  // A move the person made (on the board, or typed). Resolves to whether it was played.
  async move(from, to, promotion) {
    if (this.mode === 'analyse') {
      const line = this.line;
      line.game.truncate(line.ply);
      const move = line.game.play(from, to, promotion);
      if (move) {
        line.ply = line.game.plies();
        this.#announce(moveInWords(COLOUR_WORDS[move.color], move) + this.#ends.words(line.game));
        this.dispatchEvent(new CustomEvent('move', { detail: { move, by: 'analysis' } }));
      }
      this.#positionShown();
      return Boolean(move);
    }
    const play = this.play;
    if (this.shownPly < play.game.plies()) {
      const later = play.game.plies() - this.shownPly;
      const branch = await this.confirm(`Continue the game from this position? The ${later} later ` +
        `move${later === 1 ? ' is' : 's are'} dropped.`, 'Continue from here', 'Keep the game');
      if (!branch) {
        this.#changed(true);
        return false;
      }
      play.branchAt(this.shownPly);
    }
    const played = Boolean(play.humanMove(from, to, promotion));
    if (!played) this.#changed(true);
    return played;
  }

  // Whether a move typed now would be the person's to make.
  yourMove() {
    const { game, ply } = this.current();
    const play = this.play;
    return this.mode === 'analyse' || (play.active && game.turn(ply) === play.human && !play.thinking);
  }

  // ---- Games

  // Replacing a game in progress needs the player's yes. Resolves to whether it may go.
  async #mayReplace(what) {
    if (!this.play.inProgress()) return true;
    return this.confirm(`${what}? The game in progress is lost.`, what, 'Keep playing');
  }

  // A new game with the person as `human` at the time control given. Resolves to whether it began.
  async newGame({ human, controlValue, level }) {
    if (!(await this.#mayReplace('New game'))) return false;
    this.flipped = false;
    await this.play.newGame({ human, controlValue, level, game: pageGame() });
    return true;
  }

  // A live game from the position shown of a game that is over: its moves up to there, and play on.
  async continueFromHere({ human, controlValue, level }) {
    if (!this.canContinueFromHere()) return false;
    const { game, ply } = this.current();
    const fresh = pageGame(game.startFen());
    for (const move of game.line(ply).moves) fresh.playUci(move);
    this.flipped = false;
    await this.play.newGame({ human, controlValue, level, game: fresh });
    if (this.mode !== 'play') this.setMode('play');
    return true;
  }

  takeBack() {
    this.play.takeBack();
  }

  async resign() {
    this.#resignAsked = true;
    try {
      if (await this.confirm('Resign this game?', 'Resign', 'Play on')) this.play.resign();
    } finally {
      this.#resignAsked = false;
    }
  }

  resume() {
    this.play.resume();
  }

  // A time control chosen: at once before the game's first move, else from the next game. Returns whether now.
  chooseControl(value) {
    const now = this.play.chooseControl(value);
    this.#save();
    return now;
  }

  // Orlem gave no legal move: the game ends there, without a result.
  endStalledGame() {
    this.play.endStalled();
  }

  // Sets a position from a FEN: in Play a game from there (after a yes, if a game is in progress); in Analyse the
  // analysis board's alone. Throws with the reason for a FEN that is no legal position; resolves to whether it
  // was set.
  async setFen(fen) {
    if (this.mode === 'analyse') {
      this.line = { game: new Game(fen), ply: 0 };
      this.#positionShown();
      return true;
    }
    const game = pageGame(fen);
    if (!(await this.#mayReplace('Set the position'))) return false;
    this.#replaceGame(game);
    return true;
  }

  // Loads a game from PGN (after a yes, if a game is in progress): one that is over is shown and can be
  // reviewed, one that is not goes on against Orlem. Throws with the reason for a text that is no game; resolves
  // to the game loaded, or null when the player kept the game in progress.
  async loadPgn(text) {
    if (text.trim() === '') throw new Error('there is no text to read.');
    const game = new Game();
    game.loadPgn(text);
    if (!(await this.#mayReplace('Load the game'))) return null;
    game.annotations = { loaded: true };
    this.#replaceGame(game);
    return game;
  }

  #replaceGame(game) {
    game.annotations ??= {};
    this.flipped = false;
    this.play.continueWith(game);
    if (this.mode === 'analyse') {
      this.line = { game: game.copy(), ply: game.plies() };
      this.#positionShown();
    }
  }

  // The game in PGN: a loaded game with its own headers and result; a game of the page's with its players.
  pgn() {
    const game = this.play.game;
    const kept = game.headers();
    const headers = {
      Event: kept.Event || 'Casual game',
      Site: kept.Site || `${location.origin}${location.pathname}`,
      Date: kept.Date || pageGame().headers().Date,
    };
    // chess.js writes "?" for a player it was not told. Orlem below full strength is named with its level.
    const level = this.play.level;
    const orlem = level === HIGHEST_LEVEL ? this.engineName : `${this.engineName} (level ${level})`;
    if (!game.annotations?.loaded) {
      for (const colour of ['w', 'b']) {
        const header = colour === 'w' ? 'White' : 'Black';
        if (!kept[header] || kept[header] === UNKNOWN) {
          headers[header] = this.play.human === colour ? 'You' : orlem;
        }
      }
    }
    // The opening the game reached, unless the game names its own.
    const opening = openingOf(this.openings, game.line());
    if (opening && !kept.ECO && !kept.Opening) Object.assign(headers, { ECO: opening.eco, Opening: opening.name });
    return game.pgn(headers);
  }

  // ---- The analysis board

  dropLine() {
    const shared = divergence(this.line.game, this.play.game);
    this.line = { game: this.play.game.copy(), ply: Math.min(this.line.ply, shared) };
    this.#positionShown();
  }

  continueLine() {
    if (!this.canContinueLine()) return;
    const from = this.play.game.plies();
    this.play.extend(this.line.game.line(this.line.ply).moves.slice(from));
    this.setMode('play');
  }

  // ---- The engine

  // Starts the engine (again): what it owed (Orlem's move) is asked again. started: the page's first start, begun
  // before the page was drawn (engine.start()'s promise), which has nothing before it to reset.
  async startEngine(started = null) {
    if (!started) {
      this.play.setActive(false);
      this.owner.reset();
      this.analysis.engineReset();
      this.#changed();
    }
    if (await (started ?? this.engine.start())) {
      this.play.forgetTrouble();
      this.play.setActive(this.mode === 'play');
    }
    this.#changed();
  }

  // Sets the hash table's size; an analysis that ran goes on after. Resolves to what the engine said against it
  // ('' when it took it); rejects with EngineLost when there is no engine.
  async setHash(megabytes) {
    const wasAnalysing = this.analysis.running;
    try {
      await this.analysis.stop();
      return await this.engine.setHash(megabytes);
    } finally {
      this.#save();
      if (wasAnalysing && this.mode === 'analyse' && this.engineUsable()) this.analysis.start();
    }
  }

  // ---- Keeping the state (keep.js saves and restores it)

  // The review keeps its findings with the game: the state changed.
  annotationsChanged() {
    this.#save();
  }

  // The views draw again (after a refused form, the field shows the board's position again).
  refresh() {
    this.#changed();
  }

  // ---- Inside

  #analysisPosition() {
    const { game, ply } = this.current();
    const { fen, moves } = game.line(ply);
    const chess = game.chessAt(ply);
    return { fen, moves, shownFen: chess.fen(), turn: chess.turn(), over: chess.isGameOver() };
  }

  // The shown position changed: the analysis, the views and whoever listens follow it.
  #positionShown() {
    this.analysis.positionChanged();
    this.#changed();
    const { game, ply } = this.current();
    const chess = game.chessAt(ply);
    this.dispatchEvent(new CustomEvent('position', {
      detail: { mode: this.mode, game, ply, fen: chess.fen(), turn: chess.turn() },
    }));
    this.#save();
  }

  // A change of the game in play: the shown ply follows its end when it was there (or past it, after a take back).
  #gameChanged() {
    const plies = this.play.game.plies();
    if (this.shownPly >= this.#lastPlies || this.shownPly > plies) this.shownPly = plies;
    this.#lastPlies = plies;
    if (this.mode === 'play') this.#positionShown();
    else this.#changed();
  }

  #watchGame() {
    this.#ends.known(this.play.game);
    this.play.game.addEventListener('change', () => this.#gameChanged());
    this.shownPly = this.play.game.plies();
    this.#lastPlies = this.shownPly;
    this.dispatchEvent(new Event('game'));
    this.#positionShown();
  }

  #announce(text) {
    this.dispatchEvent(new CustomEvent('announce', { detail: text }));
  }

  // board: whether the board must be drawn again even if its view is the same (a move refused on it).
  #changed(board = false) {
    this.dispatchEvent(new CustomEvent('change', { detail: { board } }));
  }

  #save() {
    this.dispatchEvent(new Event('save'));
  }
}
