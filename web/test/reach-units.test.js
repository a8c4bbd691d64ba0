// The pure parts of the page's reach: a level's move through the engine's owner, the words for a game's end, links,
// a long text quoted short, the games of a PGN of many, and a promotion typed without its piece.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { DEFAULT_POSITION } from 'chess.js';
import { Game } from '../src/game.js';
import { levelMove } from '../src/levelplay.js';
import { worthText } from '../src/levelpick.js';
import { levelOf } from '../src/levels.js';
import { linkTo, readLink } from '../src/links.js';
import { gameLabel, splitGames } from '../src/pgngames.js';
import { MAX_QUOTED, quoted } from '../src/quote.js';
import { EndTeller, endingInWords } from '../src/speech.js';

// An engine owner that answers every job at once with its first legal-looking move and a score; each job is kept.
// hook(jobs) runs as each job comes and may return null, as the owner does for a job another one replaced.
function fakeOwner(hook = () => undefined) {
  const jobs = [];
  return {
    jobs,
    compute: async (job) => {
      jobs.push(job);
      const answer = hook(jobs);
      if (answer === null) return null;
      job.onInfo({ depth: 1, score: { cp: jobs.length } });
      return 'e7e5';
    },
  };
}

describe('a level\'s move through the engine\'s owner', () => {
  it('asks each search as a play job, and answers no sooner than the level thinks', async () => {
    const owner = fakeOwner();
    const started = performance.now();
    const move = await levelMove({
      owner, level: 1, fen: DEFAULT_POSITION, moves: ['e2e4'], limits: { movetime: 5000 },
      signal: new AbortController().signal,
    });
    assert.ok(performance.now() - started >= levelOf(1).thinkMs);
    assert.match(move, /^[a-h][1-8][a-h][1-8]$/);
    assert.equal(owner.jobs.length, 20, 'each of the 20 replies to 1.e4');
    for (const job of owner.jobs) {
      assert.equal(job.kind, 'play');
      assert.match(job.go, /^depth 1 movetime \d+$/);
    }
  });

  it('waits no longer than the move\'s time allows', async () => {
    const owner = fakeOwner();
    const started = performance.now();
    await levelMove({ owner, level: 1, fen: DEFAULT_POSITION, moves: [], limits: { movetime: 100 },
      signal: new AbortController().signal });
    assert.ok(performance.now() - started < levelOf(1).thinkMs, 'a 0.1 s move is not held for the level\'s time');
  });

  // [what ends the choice, the job after which it comes]
  const drops = [
    ['the turn is given up', 'abort'],
    ['another job takes the engine', 'replaced'],
  ];
  for (const [name, how] of drops) {
    it(`plays nothing once ${name}, and asks nothing more`, async () => {
      const abort = new AbortController();
      const owner = fakeOwner((jobs) => {
        if (jobs.length < 3) return undefined;
        if (how === 'abort') abort.abort();
        return null;
      });
      const move = await levelMove({ owner, level: 2, fen: DEFAULT_POSITION, moves: [], limits: { movetime: 5000 },
        signal: abort.signal });
      assert.equal(move, null);
      assert.equal(owner.jobs.length, 3);
    });
  }

  it('drops a move chosen while it waited out the level\'s time', async () => {
    const abort = new AbortController();
    setTimeout(() => abort.abort(), levelOf(1).thinkMs / 2);
    const move = await levelMove({ owner: fakeOwner(), level: 1, fen: DEFAULT_POSITION, moves: [],
      limits: { movetime: 5000 }, signal: abort.signal });
    assert.equal(move, null);
  });

  it('names what a level is worth from its measured match, or that it is not measured', () => {
    const entry = levelOf(3);
    assert.equal(worthText({ ...entry, measured: undefined }), 'Level 3: not measured yet.');
    assert.equal(worthText({ ...entry, measured: { opponentElo: 1500, games: 40, points: 20 } }),
      'Level 3: about 1500 against Stockfish\'s Elo-limited levels (20 points in 40 games against its 1500).');
    assert.match(worthText({ ...entry, measured: { opponentElo: 1350, games: 40, points: 0 } }),
      /^Level 3: below about \d+ against Stockfish's Elo-limited levels \(0 points in 40 games against its 1350\)\.$/);
  });
});

describe('the end of a game in words', () => {
  it('says how a game ended and its result, once for each end', () => {
    const mated = new Game('6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1');
    const teller = new EndTeller();
    assert.equal(teller.words(mated), '');
    mated.playUci('a1a8');
    assert.equal(teller.words(mated), ' Game over, checkmate. White wins, 1-0.');
    assert.equal(teller.words(mated), '', 'told once');
    mated.undo();
    mated.playUci('a1a8');
    assert.equal(teller.words(mated), '', 'the same end again');

    const resigned = new Game();
    resigned.playUci('e2e4');
    teller.known(resigned);
    resigned.resign('b');
    assert.equal(teller.words(resigned), ' Game over, Black resigned. White wins, 1-0.');
    const loaded = new Game('7k/5Q2/6K1/8/8/8/8/8 b - - 0 1');
    teller.known(loaded);
    assert.equal(teller.words(loaded), '', 'a game that came over is not told');
    assert.equal(endingInWords(loaded.result()), 'Game over, stalemate. Draw, 1/2-1/2.');
    assert.equal(endingInWords({ score: '*', winner: null, reason: 'Orlem gave no legal move' }),
      'Game over: Orlem gave no legal move.');
  });
});

describe('links to a position or a game', () => {
  it('carries any text there and back, and reads only its own kinds', () => {
    const pgn = '[Event "A & B #1"]\n\n1. e4 e5 2. Qh5+ Ke7 3. Qxe5# 1-0';
    for (const [kind, text] of [['fen', DEFAULT_POSITION], ['pgn', pgn]]) {
      const link = linkTo(kind, text, 'https://example.org/orlem/');
      assert.match(link, /^https:\/\/example\.org\/orlem\/#(fen|pgn)=[^\s#]+$/);
      assert.deepEqual(readLink(link.slice(link.indexOf('#'))), { kind, text });
    }
    assert.equal(readLink(''), null);
    assert.equal(readLink('#moves=e4'), null);
    assert.equal(readLink('#section'), null);
    assert.deepEqual(readLink('#fen=%E0%A4%A'), { kind: 'fen', problem: 'the link is not encoded as a link must be' });
  });
});

describe('input too large', () => {
  it('quotes a text to a few dozen characters', () => {
    assert.equal(quoted('  Nf3 '), '"Nf3"');
    const long = quoted('x'.repeat(1e6));
    assert.equal(long.length, MAX_QUOTED + 2);
    assert.ok(long.endsWith('…"'));
    assert.equal(quoted('a\n\n b'), '"a b"');
  });

  it('cuts a PGN of many games into its games, with their players, result and date', () => {
    const text = [
      '[Event "One"]\n[White "Kasparov, G."]\n[Black "Topalov, V."]\n[Result "1-0"]\n[Date "1999.01.20"]\n\n1. e4 d6 1-0',
      '[Event "Two"]\n[White "A \\"the\\" B"]\n[Black "?"]\n\n1. d4 d5\n2. c4 *',
      '\n[Event "Three"]\n[Result "1/2-1/2"]\n1. c4 1/2-1/2\n',
    ].join('\n\n');
    const games = splitGames(text);
    assert.deepEqual(games.map(gameLabel), [
      'Kasparov, G. – Topalov, V., 1-0, 1999.01.20',
      'A "the" B – ?, *',
      '? – ?, 1/2-1/2',
    ]);
    assert.match(games[1].text, /^\[Event "Two"\][\s\S]*2\. c4 \*\n*$/);
    // Each game reads on its own (chess.js takes no escaped quote in a tag, so the second is left out).
    for (const game of [games[0], games[2]]) new Game().loadPgn(game.text);
    assert.equal(splitGames('1. e4 e5 *').length, 1, 'a game without tags');
    assert.equal(splitGames(' \n\n').length, 0);
  });
});

describe('a promotion typed without its piece', () => {
  // [position, typed, {from, to} or null]
  const cases = [
    ['8/1P4k1/8/8/8/8/6K1/8 w - - 0 1', 'b8', { from: 'b7', to: 'b8' }],
    ['8/1P4k1/8/8/8/8/6K1/8 w - - 0 1', 'b7b8', { from: 'b7', to: 'b8' }],
    ['8/1P4k1/8/8/8/8/6K1/8 w - - 0 1', 'b7-b8', { from: 'b7', to: 'b8' }],
    ['n7/1P4k1/8/8/8/8/6K1/8 w - - 0 1', 'bxa8', { from: 'b7', to: 'a8' }],
    ['8/6k1/8/8/8/8/1p4K1/8 b - - 0 1', 'b1', { from: 'b2', to: 'b1' }],
    ['8/1P4k1/8/8/8/8/6K1/8 w - - 0 1', 'b8=Q', null],
    ['8/6k1/1P6/8/8/8/6K1/8 w - - 0 1', 'b7', null],
    ['8/1P4k1/8/8/8/8/6K1/8 w - - 0 1', 'c8', null],
  ];
  it('is found as its squares, and nothing else is', () => {
    for (const [fen, typed, wanted] of cases) assert.deepEqual(new Game(fen).findUnpromoted(typed), wanted, typed);
  });
});
