// A game against Orlem: the person plays one colour, the engine the other at one of its levels, at a time per move
// or on a clock. The engine is asked for a move whenever it is its turn and play is on; a game that is over (played
// to its end, or loaded with its result) is only shown. Events: 'change' (whose turn, thinking, result, pause,
// trouble), 'tick' (a clock runs), 'move' (detail: {move, by: 'engine' | 'person'}).
import { Clock, parseTimeControl } from './clock.js';
import { EngineLost } from './engine.js';
import { Game } from './game.js';
import { HIGHEST_LEVEL, levelOf } from './levels.js';
import { levelMove } from './levelplay.js';

export const DEFAULT_CONTROL = 'move:1000';

export class Play extends EventTarget {
  #active = false;
  // Each of Orlem's turns gets its own signal and number: a turn given up is aborted, and only the newest may
  // say that Orlem no longer thinks.
  #turn = { number: 0, abort: null };

  // owner: the engine's owner (owner.js), which drops the answer of a search that was stopped.
  constructor(owner) {
    super();
    this.owner = owner;
    this.game = new Game();
    this.human = 'w';
    this.controlValue = DEFAULT_CONTROL;
    this.control = parseTimeControl(DEFAULT_CONTROL);
    // Orlem's level in this game (levels.js); a game kept from before the levels was at full strength.
    this.level = HIGHEST_LEVEL;
    this.clock = null;
    this.thinking = false;
    // A game restored on a clock waits for the person to resume it.
    this.paused = false;
    // Orlem's last answer when it was no legal move ({reply, fen}): play waits until the engine is restarted or
    // the game ended.
    this.trouble = null;
  }

  // Play is on when the page shows the game and the engine can answer; off, the clock stops and Orlem waits.
  setActive(active) {
    this.#active = active;
    if (active) {
      this.#startTurn();
    } else {
      this.clock?.pause();
      this.#cancelThinking();
      this.#changed();
    }
  }

  get active() {
    return this.#active && !this.paused;
  }

  // A fresh game from the start position (or the one given) with the person as `human`.
  async newGame({ human = this.human, controlValue = this.controlValue, level = this.level, game = new Game() } = {}) {
    this.#cancelThinking();
    this.human = human;
    this.level = levelOf(level).level;
    this.#setControl(controlValue);
    this.#replaceGame(game);
    this.paused = false;
    try {
      await this.owner.engine.newGame();
    } catch (error) {
      if (!(error instanceof EngineLost)) throw error;
    }
    this.#startTurn();
  }

  // A game from elsewhere (a FEN, a PGN) goes on in play with the same side and time control, the clocks started
  // again; one that is over is only shown.
  continueWith(game) {
    this.#cancelThinking();
    this.#replaceGame(game);
    this.paused = false;
    this.#startTurn();
  }

  // The time control chosen before any move of the game takes effect at once; later, at the next new game.
  chooseControl(controlValue) {
    if (this.game.plies() > 0 && !this.game.over()) return false;
    this.#cancelThinking();
    this.#setControl(controlValue);
    this.#resetClock();
    this.#startTurn();
    return true;
  }

  // A game kept from an earlier visit: with its side, time control and clocks, paused if a clock would run.
  restore({ game, human, controlValue, times, level = HIGHEST_LEVEL }) {
    this.#cancelThinking();
    this.human = human;
    this.level = levelOf(level).level;
    this.#setControl(controlValue);
    this.#replaceGame(game, times);
    this.paused = this.clock !== null && game.plies() > 0 && !game.over();
    this.#startTurn();
  }

  resume() {
    if (!this.paused) return;
    this.paused = false;
    this.#startTurn();
  }

  // A move of the person's, at the end of the game.
  humanMove(from, to, promotion) {
    if (!this.active || this.game.turn() !== this.human || this.game.over()) return null;
    const move = this.game.play(from, to, promotion);
    if (move) this.#moved(move, 'person');
    this.#startTurn();
    return move;
  }

  // Play goes on from an earlier position of the game: the moves after it are dropped, and the clocks are as they
  // were then.
  branchAt(ply) {
    if (ply >= this.game.plies() || this.game.over()) return;
    this.#cancelThinking();
    this.trouble = null;
    this.clock?.pause();
    this.game.truncate(ply);
    this.clock?.restore(ply);
    this.#startTurn();
  }

  // Moves of an analysis line that go on from the end of the game, played as the game's.
  extend(uciMoves) {
    if (this.game.over()) return;
    this.#cancelThinking();
    this.trouble = null;
    this.clock?.pause();
    for (const uci of uciMoves) {
      const move = this.game.playUci(uci);
      if (!move) break;
      this.clock?.record(this.game.plies());
    }
    this.#startTurn();
  }

  // Back to the person's last turn before now (one or two plies), with the clocks as they were then. A game that
  // has ended stays ended: it goes on only through the analysis.
  takeBack() {
    if (!this.canTakeBack()) return;
    this.#cancelThinking();
    this.trouble = null;
    this.clock?.pause();
    let undone = 0;
    while (this.game.plies() > 0 && (undone === 0 || this.game.turn() !== this.human)) {
      this.game.undo();
      undone++;
    }
    this.clock?.restore(this.game.plies());
    this.#startTurn();
  }

  canTakeBack() {
    return this.game.plies() > 0 && !this.game.over();
  }

  resign() {
    this.#end(() => this.game.resign(this.human));
  }

  // Ends a game Orlem cannot go on with (it gave no legal move): over, without a result.
  endStalled() {
    this.#end(() => this.game.stop());
  }

  // The engine was started again: once play is on, Orlem is asked again for the move it owes.
  forgetTrouble() {
    this.trouble = null;
  }

  // The time left on a clock now, or null without clocks.
  timeLeft(colour) {
    return this.clock ? this.clock.timeLeft(colour) : null;
  }

  runningClock() {
    return this.clock ? this.clock.running : null;
  }

  // A game is in progress: moves have been played and it has not ended.
  inProgress() {
    return this.game.plies() > 0 && !this.game.over();
  }

  // What is kept of play, beside the game.
  toJSON() {
    const times = this.clock ? this.clock.times() : null;
    return { human: this.human, controlValue: this.controlValue, level: this.level, times };
  }

  #setControl(controlValue) {
    this.control = parseTimeControl(controlValue);
    this.controlValue = controlValue;
  }

  #end(ending) {
    if (this.game.over()) return;
    this.#cancelThinking();
    this.trouble = null;
    this.clock?.pause();
    ending();
    this.#changed();
  }

  #replaceGame(game, times) {
    this.trouble = null;
    this.game = game;
    this.#resetClock(times);
    this.dispatchEvent(new Event('game'));
  }

  #resetClock(times) {
    this.clock?.pause();
    this.clock = null;
    if (this.control.kind !== 'clock' || this.game.over()) return;
    this.clock = new Clock(this.control, times || undefined);
    this.clock.record(this.game.plies());
    this.clock.addEventListener('tick', () => this.dispatchEvent(new Event('tick')));
    this.clock.addEventListener('flag', (event) => {
      this.#cancelThinking();
      this.game.flag(event.detail);
      this.#changed();
    });
  }

  // Whose turn it is and what happens next; called after every change of the game.
  #startTurn() {
    if (!this.active || this.game.over()) {
      this.clock?.pause();
      this.#changed();
      return;
    }
    this.clock?.start(this.game.turn());
    this.#changed();
    if (this.game.turn() !== this.human && !this.thinking && !this.trouble) this.#think();
  }

  // Orlem's turn: its level chooses the move through the engine. A turn given up meanwhile (a take back, a new
  // game, a load) answers nothing, so its move never reaches the game that replaced its position.
  async #think() {
    const game = this.game;
    const { fen, moves } = game.line();
    const turn = { number: this.#turn.number + 1, abort: new AbortController() };
    this.#turn = turn;
    this.thinking = true;
    this.#changed();
    let best;
    try {
      best = await levelMove({
        owner: this.owner, level: this.level, fen, moves, limits: this.#limits(), signal: turn.abort.signal,
      });
    } catch (error) {
      if (!(error instanceof EngineLost)) throw error;
      best = null;
    }
    if (best === null) {
      if (game === this.game && this.#turn === turn) this.thinking = false;
      this.#changed();
      return;
    }
    this.thinking = false;
    const move = game.playUci(best);
    if (!move) {
      this.trouble = { reply: best, fen: game.fen() };
      this.clock?.pause();
      this.#changed();
      return;
    }
    this.#moved(move, 'engine');
    this.#startTurn();
  }

  // The limits of Orlem's move: its time a move, or both clocks.
  #limits() {
    if (this.control.kind === 'movetime') return { movetime: this.control.moveMs };
    const ms = (colour) => Math.max(1, Math.round(this.timeLeft(colour)));
    const inc = this.control.incrementMs;
    return { wtime: ms('w'), btime: ms('b'), winc: inc, binc: inc };
  }

  #moved(move, by) {
    this.clock?.moved(move.color, this.game.plies());
    this.dispatchEvent(new CustomEvent('move', { detail: { move, by } }));
  }

  #cancelThinking() {
    if (!this.thinking) return;
    this.thinking = false;
    this.#turn.abort?.abort();
    this.owner.cancel('play');
  }

  #changed() {
    this.dispatchEvent(new Event('change'));
  }
}
