// The page's pieces that need no browser: the line shown in analysis, the positions and games the page
// accepts and how they end, and what the server serves (the protocol has its own tests, uci.test.js).
import assert from 'node:assert/strict';
import http from 'node:http';
import path from 'node:path';
import { describe, it, before, after } from 'node:test';
import { fileURLToPath } from 'node:url';
import { lineToSan } from '../src/analysis.js';
import { Clock, parseTimeControl } from '../src/clock.js';
import { Game, checkedFen } from '../src/game.js';
import { moveInWords } from '../src/speech.js';
import { load, save } from '../src/store.js';
import { developmentRoutes, resolve, start } from '../server.js';
import '../src/serving.js';

const { assess, environment, isolationTried, MESSAGES } = globalThis.OrlemServing;

describe('analysis display', () => {
  // The score as shown is in the table of scores (review.test.js).
  it('writes a line in SAN with move numbers from either side, and stops at an illegal move', () => {
    const start = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
    assert.equal(lineToSan(start, ['e2e4', 'e7e5', 'g1f3']), '1. e4 e5 2. Nf3');
    const afterE4 = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1';
    assert.equal(lineToSan(afterE4, ['b8c6', 'f1c4', 'c6e5']), '1… Nc6 2. Bc4 Ne5');
    assert.equal(lineToSan(start, ['e2e4', 'e2e4', 'd7d5']), '1. e4');
    assert.equal(lineToSan('8/P6k/8/8/8/8/8/K7 w - - 0 1', ['a7a8n']), '1. a8=N');
  });
});

describe('positions and games', () => {
  // [FEN as typed, the position the game takes, or a pattern of the reason it is refused]
  const fens = [
    ['  rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR   w KQkq - 0 1 ', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'],
    ['4k3/8/8/8/8/8/8/R3K2R w KQkq -', '4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1'],
    ['r3k3/8/8/8/8/8/8/4K2R b Kq - 3 40', 'r3k3/8/8/8/8/8/8/4K2R b Kq - 3 40'],
    ['not a position', /six space-delimited fields/],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1', /side-to-move/],
    ['8/8/8/8/8/8/8/4K3 w - - 0 1', /missing black king/],
    ['4k3/4R3/8/8/8/8/8/4K3 w - - 0 1', /Black is in check but it is White's move/],
    ['4k3/8/8/8/8/8/8/P3K3 w - - 0 1', /pawns are on the edge rows/],
  ];
  for (const [typed, expected] of fens) {
    it(`${expected instanceof RegExp ? 'refuses' : 'takes'} ${JSON.stringify(typed)}`, () => {
      if (expected instanceof RegExp) assert.throws(() => checkedFen(typed), expected);
      else assert.equal(checkedFen(typed), expected);
    });
  }

  // [how the game is reached, result score, reason]
  const endings = [
    [{ fen: 'k7/1Q6/1K6/8/8/8/8/8 b - - 0 1' }, '1-0', 'checkmate'],
    [{ fen: 'k7/8/1QK5/8/8/8/8/8 b - - 0 1' }, '1/2-1/2', 'stalemate'],
    [{ fen: 'k7/8/8/8/8/8/8/1N4K1 w - - 0 1' }, '1/2-1/2', 'insufficient material'],
    [{ fen: 'k7/8/8/8/8/8/8/1R4K1 w - - 100 80' }, '1/2-1/2', 'fifty-move rule'],
    [{ moves: ['g1f3', 'g8f6', 'f3g1', 'f6g8', 'g1f3', 'g8f6', 'f3g1', 'f6g8'] }, '1/2-1/2', 'threefold repetition'],
    [{ pgn: '1. f3 e5 2. g4 Qh4#' }, '0-1', 'checkmate'],
    [{ flag: 'w' }, '0-1', 'White lost on time'],
    [{ fen: 'k7/8/8/8/8/8/8/1R4K1 w - - 0 1', flag: 'w' }, '1/2-1/2', 'White ran out of time, but Black cannot mate'],
  ];
  for (const [how, score, reason] of endings) {
    it(`ends ${JSON.stringify(how)} as ${score} by ${reason}`, () => {
      const game = new Game();
      if (how.fen) game.reset(how.fen);
      if (how.pgn) game.loadPgn(how.pgn);
      for (const move of how.moves || []) assert.ok(game.playUci(move), move);
      if (how.flag) game.flag(how.flag);
      assert.deepEqual(game.result() && [game.result().score, game.result().reason], [score, reason]);
      assert.equal(game.play('a1', 'a2'), null, 'no move is taken after the end');
      assert.match(game.pgn(), new RegExp(`${score.replace(/[/]/g, '\\/')}$`));
    });
  }

  it('gives the engine the starting position and the moves since, and takes moves back', () => {
    const game = new Game();
    game.loadPgn('[FEN "4k3/P7/8/8/8/8/8/4K3 w - - 0 1"]\n[SetUp "1"]\n\n1. a8=Q+ Kd7');
    assert.deepEqual(game.line(), { fen: '4k3/P7/8/8/8/8/8/4K3 w - - 0 1', moves: ['a7a8q', 'e8d7'] });
    assert.deepEqual(game.lastMove(), ['e8', 'd7']);
    game.undo();
    assert.deepEqual(game.line().moves, ['a7a8q']);
    assert.throws(() => game.loadPgn('1. e4 e5 2. Ke3'), /move 2 for White, "Ke3", is not a legal move/);
    assert.throws(() => game.loadPgn('[FEN "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1"]\n[SetUp "1"]\n\n1. Kd2'),
      /Black is in check but it is White's move/);
    assert.deepEqual(game.line().moves, ['a7a8q'], 'a refused game leaves the one before');
    game.loadPgn('[White "A"]\n[FEN "4k3/8/8/8/8/8/8/4K2R w KQkq - 0 1"]\n[SetUp "1"]\n\n1. O-O Kd7');
    assert.deepEqual(game.line(), { fen: '4k3/8/8/8/8/8/8/4K2R w K - 0 1', moves: ['e1g1', 'e8d7'] },
      'castling rights without their rooks are dropped');
    assert.match(game.pgn(), /\[White "A"\][^]*\[FEN "4k3\/8\/8\/8\/8\/8\/8\/4K2R w K - 0 1"\][^]*1\. O-O Kd7 \*$/);
  });

  it('reads the time controls of the page, and refuses others', () => {
    assert.deepEqual(parseTimeControl('move:500'), { kind: 'movetime', moveMs: 500 });
    assert.deepEqual(parseTimeControl('clock:3+2'), { kind: 'clock', baseMs: 180000, incrementMs: 2000 });
    for (const value of ['clock:3', 'move:', 'hour:1', 'clock:-1+0', undefined]) {
      assert.throws(() => parseTimeControl(value), /not a time control/, String(value));
    }
  });

  // [the position, what is typed, the move found as "from to promotion", or null]
  const typed = [
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 'Nf3', 'g1 f3'],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 'nf3', 'g1 f3'],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', ' g1f3 ', 'g1 f3'],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 'e2-e4', 'e2 e4'],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 'e5', null],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 'Ke2', null],
    ['8/P5k1/8/8/8/8/6KP/8 w - - 0 1', 'a8=N', 'a7 a8 n'],
    ['8/P5k1/8/8/8/8/6KP/8 w - - 0 1', 'a8Q+', 'a7 a8 q'],
    ['8/P5k1/8/8/8/8/6KP/8 w - - 0 1', 'a7a8r', 'a7 a8 r'],
    ['8/P5k1/8/8/8/8/6KP/8 w - - 0 1', 'a7a8', null],
    ['4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1', 'O-O', 'e1 g1'],
    ['r1bqkbnr/pppp1ppp/2n5/4p3/4P3/2N5/PPPP1PPP/R1BQKBNR w KQkq - 2 3', 'bxc3', null],
  ];
  for (const [fen, text, found] of typed) {
    it(`finds the typed move ${JSON.stringify(text)} in ${fen}`, () => {
      const move = new Game(fen).findTyped(text);
      assert.equal(move && [move.from, move.to, move.promotion].filter(Boolean).join(' '), found);
    });
  }

  // [PGN, the reason it is refused]
  const refusedPgn = [
    ['1. e4 e5 2. Ke3', 'move 2 for White, "Ke3", is not a legal move in that position.'],
    ['1. e4 e5 2. Nf3 Ke7 3. Bc4 Ke8 4. Qxh7', 'move 4 for White, "Qxh7", is not a legal move in that position.'],
    ['1. e4 Nf3', 'move 1 for Black, "Nf3", is not a legal move in that position.'],
    ['[FEN "4k3/8/8/8/8/8/8/4K2R b K - 0 30"]\n[SetUp "1"]\n\n30... Kd7 31. Kd2 Kc5', 'move 31 for Black, "Kc5", is not a legal move in that position.'],
    ['garbage { here', 'this is not a game in PGN notation: the text cannot be read from line 1, column 9 on.'],
  ];
  for (const [text, reason] of refusedPgn) {
    it(`refuses the PGN ${JSON.stringify(text)} in plain words`, () => {
      assert.throws(() => new Game().loadPgn(text), { message: reason });
    });
  }

  it('steps back without losing moves, drops later moves only when told, and keeps itself as JSON', () => {
    const game = new Game();
    for (const move of ['e2e4', 'e7e5', 'g1f3', 'b8c6']) assert.ok(game.playUci(move));
    assert.equal(game.fen(2), 'rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2');
    assert.equal(game.turn(3), 'b');
    assert.deepEqual(game.lastMove(3), ['g1', 'f3']);
    assert.deepEqual([...game.dests(2).keys()].sort().slice(0, 3), ['a2', 'b1', 'b2']);
    assert.deepEqual(game.line(2), { fen: game.startFen(), moves: ['e2e4', 'e7e5'] });
    assert.equal(game.plies(), 4, 'looking at an earlier position changes nothing');
    const copy = game.copy(3);
    assert.deepEqual(copy.line().moves, ['e2e4', 'e7e5', 'g1f3']);
    copy.playUci('g8f6');
    assert.equal(game.moves()[3].san, 'Nc6', 'a copy is a game of its own');
    game.resign('b');
    const kept = Game.fromJSON(JSON.parse(JSON.stringify(game)));
    assert.deepEqual(kept.line(), game.line());
    assert.deepEqual(kept.result(), { score: '1-0', winner: 'w', reason: 'Black resigned' });
    game.truncate(2);
    assert.deepEqual(game.line().moves, ['e2e4', 'e7e5']);
    assert.equal(game.result(), null, 'dropping moves drops the ending after them');
  });
});

describe('the clock', () => {
  const control = parseTimeControl('clock:1+2');

  it('adds the increment after a move and goes back to the times kept for a ply', () => {
    const clock = new Clock(control);
    clock.record(0);
    clock.moved('w', 1);
    assert.deepEqual(clock.times(), { w: 62000, b: 60000 });
    clock.moved('b', 2);
    assert.deepEqual(clock.times(), { w: 62000, b: 62000 });
    clock.restore(1);
    assert.deepEqual(clock.times(), { w: 62000, b: 60000 });
    clock.restore(0);
    assert.deepEqual(clock.times(), { w: 60000, b: 60000 });
  });

  it('runs one side at a time, and a paused clock keeps its time', async () => {
    const clock = new Clock(control, { w: 5000, b: 7000 });
    clock.start('w');
    assert.equal(clock.running, 'w');
    await new Promise((resolve) => setTimeout(resolve, 30));
    clock.start('b');
    const white = clock.timeLeft('w');
    assert.ok(white < 5000 && white > 4000, `White's clock ran: ${white}`);
    clock.pause();
    assert.equal(clock.running, null);
    const black = clock.timeLeft('b');
    await new Promise((resolve) => setTimeout(resolve, 30));
    assert.deepEqual(clock.times(), { w: white, b: black });
  });

  it('falls, telling which side, when a running clock reaches zero', async () => {
    const clock = new Clock(control, { w: 1, b: 60000 });
    const fallen = new Promise((resolve) => clock.addEventListener('flag', (event) => resolve(event.detail)));
    clock.start('w');
    assert.equal(await fallen, 'w');
    assert.equal(clock.timeLeft('w'), 0);
    assert.equal(clock.running, null);
  });
});

describe('what the page keeps', () => {
  // A storage that keeps strings in a map, as localStorage does.
  const memory = () => {
    const items = new Map();
    return { getItem: (key) => items.get(key) ?? null, setItem: (key, value) => items.set(key, String(value)),
      removeItem: (key) => items.delete(key) };
  };
  const state = () => {
    const game = new Game();
    game.playUci('e2e4');
    return { game: game.toJSON(), annotations: { review: { depth: 8 } }, human: 'b', controlValue: 'clock:3+2',
      times: { w: 170000, b: 181000 }, mode: 'play', line: null, hash: 64, flipped: true };
  };

  it('gives back what it saved, the game rebuilt', () => {
    const storage = memory();
    assert.equal(save(state(), storage), true);
    const { state: loaded, problem } = load(storage);
    assert.equal(problem, undefined);
    assert.deepEqual(loaded.game.line().moves, ['e2e4']);
    assert.deepEqual(loaded.game.annotations, { review: { depth: 8 } });
    assert.deepEqual([loaded.human, loaded.controlValue, loaded.times, loaded.hash], ['b', 'clock:3+2', { w: 170000, b: 181000 }, 64]);
    assert.deepEqual(load(memory()), {}, 'nothing kept, nothing to say');
  });

  // [a change to a good state, a pattern of the reason it is dropped]
  const spoiled = [
    [(kept) => ({ ...kept, version: 0 }), /another version of the page \(0\)/],
    [(kept) => ({ ...kept, game: { ...kept.game, moves: ['e2e5'] } }), /the kept move e2e5 is not legal there/],
    [(kept) => ({ ...kept, game: { ...kept.game, fen: '8/8/8/8/8/8/8/8 w - - 0 1' } }), /cannot be played through/],
  ];
  for (const [spoil, reason] of spoiled) {
    it(`drops a kept state that fails with ${reason}`, () => {
      const storage = memory();
      const kept = JSON.parse(JSON.stringify({ version: 1, ...state() }));
      storage.setItem('orlem.page', JSON.stringify(spoil(kept)));
      const { state: loaded, problem } = load(storage);
      assert.equal(loaded, undefined);
      assert.match(problem, reason);
      assert.equal(storage.getItem('orlem.page'), null, 'it is forgotten');
    });
  }

  // [a change to one part of a good state, the part as it is then read, a pattern of what is said about it]
  const partly = [
    [(kept) => ({ ...kept, human: 'x' }), ['human', 'w'], /^the side you play \(it is not White or Black\)$/],
    [(kept) => ({ ...kept, controlValue: 'clock:0+0' }), ['controlValue', 'move:1000'], /^the time control \(not a time control/],
    [(kept) => ({ ...kept, times: { w: -1, b: 5 } }), ['times', null], /^the clocks \(they are not times\)$/],
    [(kept) => ({ ...kept, mode: 'edit' }), ['mode', 'play'], /^the mode \(edit is not one of the page's\)$/],
    [(kept) => ({ ...kept, hash: '64' }), ['hash', 1], /^the hash size/],
    [(kept) => ({ ...kept, mode: 'analyse', line: { moves: ['a1a7'], ply: 1 } }), ['line', null],
      /^the analysis board \(the kept move a1a7 is not legal there\)$/],
  ];
  for (const [spoil, [key, value], said] of partly) {
    it(`keeps the game and the rest when ${key} cannot be read`, () => {
      const storage = memory();
      const kept = JSON.parse(JSON.stringify({ version: 1, ...state() }));
      storage.setItem('orlem.page', JSON.stringify(spoil(kept)));
      const { state: loaded, problems } = load(storage);
      assert.deepEqual(loaded.game.line().moves, ['e2e4']);
      assert.deepEqual(loaded[key], value);
      assert.equal(problems.length, 1);
      assert.match(problems[0], said);
    });
  }

  it('keeps the analysis board with its own start position', () => {
    const storage = memory();
    const fen = '4k3/8/8/8/8/8/8/R3K3 w Q - 0 1';
    save({ ...state(), mode: 'analyse', line: { fen, moves: ['a1a7'], ply: 1 } }, storage);
    const { state: loaded, problems } = load(storage);
    assert.deepEqual(problems, []);
    assert.deepEqual(loaded.line.game.line(), { fen, moves: ['a1a7'] });
    assert.equal(loaded.line.ply, 1);
  });

  it('drops text that is not JSON, and keeps working when the browser refuses to store', () => {
    const storage = memory();
    storage.setItem('orlem.page', '{"version": 1,');
    assert.equal(load(storage).problem, 'it is not in the form the page writes');
    assert.equal(save(state(), { setItem: () => { throw new Error('QuotaExceededError'); } }), false);
  });
});

describe('moves in words', () => {
  // [position, move in UCI, who, what a screen reader says]
  const spoken = [
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 'g1f3', 'Orlem', 'Orlem played knight to f3'],
    ['rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2', 'e4d5', 'You', 'You played pawn takes d5'],
    ['4k3/8/8/8/8/8/3q4/R3K3 w Q - 0 1', 'e1d2', 'White', 'White played king takes queen on d2'],
    ['4k3/8/8/8/8/8/8/R3K3 w Q - 0 1', 'e1c1', 'You', 'You played castled queenside'],
    ['6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1', 'a1a8', 'Orlem', 'Orlem played rook to a8, checkmate'],
    ['4k3/P7/8/8/8/8/8/4K3 w - - 0 1', 'a7a8q', 'You', 'You played pawn to a8, promoting to queen, check'],
  ];
  for (const [fen, uci, who, words] of spoken) {
    it(`says ${words}`, () => {
      const move = new Game(fen).playUci(uci);
      assert.equal(moveInWords(who, move), words);
    });
  }
});

describe('how the page was served', () => {
  // A page isolated over HTTPS, with everything the full engine needs; each case changes what it names.
  const good = {
    protocol: 'https:', host: 'orlem.example', hostname: 'orlem.example', secureContext: true, isolated: true,
    webAssembly: true, sharedMemory: true, serviceWorker: true, serviceWorkerTried: false,
  };
  // [the case, what differs from a good page, the engine it gets, the problem named, a pattern of the message]
  const cases = [
    ['isolated over HTTPS', {}, 'full', null, /^$/],
    ['isolated over plain HTTP from 127.0.0.1', { protocol: 'http:', hostname: '127.0.0.1', secureContext: false },
      'full', null, /^$/],
    ['over plain HTTP from localhost, in a browser that counts it as insecure',
      { protocol: 'http:', hostname: 'localhost', secureContext: false }, 'full', null, /^$/],
    ['opened from a file', { protocol: 'file:', host: '', hostname: '', isolated: false, sharedMemory: false },
      null, 'file', /^This page was opened from a file.* any static server, for example `python3 -m http\.server` run in the folder/],
    ['opened from a file, by a browser without WebAssembly', { protocol: 'file:', webAssembly: false },
      null, 'file', /opened from a file/],
    ['in a browser without WebAssembly', { webAssembly: false, sharedMemory: false }, null, 'no-webassembly',
      /cannot run WebAssembly/],
    ['over plain HTTP from another host', { protocol: 'http:', host: 'orlem.test:8080', hostname: 'orlem.test',
      secureContext: false, isolated: false, sharedMemory: false, serviceWorker: false }, 'reduced', 'insecure',
    /^This page came over plain HTTP from orlem\.test:8080, .*Serve it over HTTPS .*reduced mode/],
    ['without the headers, before its service worker is tried', { isolated: false, sharedMemory: false },
      null, 'isolating', /^$/],
    ['without the headers, after its service worker was tried', { isolated: false, sharedMemory: false,
      serviceWorkerTried: true }, 'reduced', 'no-headers',
    /^This page is not cross-origin isolated.*"Cross-Origin-Embedder-Policy: require-corp".*service worker.*reduced mode/],
    ['without the headers, in a browser with no service workers', { isolated: false, sharedMemory: false,
      serviceWorker: false }, 'reduced', 'no-headers', /not cross-origin isolated/],
    ['isolated, in a browser without SharedArrayBuffer', { sharedMemory: false }, 'reduced', 'no-shared-memory',
      /^This browser has no SharedArrayBuffer.*reduced mode/],
  ];
  for (const [name, changes, engine, problem, message] of cases) {
    it(`${name}: ${engine ? `the ${engine} engine` : 'no engine'}${problem ? `, ${problem}` : ''}`, () => {
      const found = assess({ ...good, ...changes });
      assert.equal(found.engine, engine);
      assert.equal(found.problem, problem);
      assert.match(found.message, message);
    });
  }

  it('has a message of its own for each problem', () => {
    const texts = Object.values(MESSAGES).map((text) => (typeof text === 'function' ? text('h') : text));
    assert.equal(new Set(texts).size, texts.length);
  });

  it('reads the facts from a window, and the try of the service worker from the session', () => {
    const stored = new Map();
    const sessionStorage = { getItem: (key) => stored.get(key) ?? null, setItem: (key, value) => stored.set(key, value) };
    const window = {
      location: new URL('https://orlem.example:8443/play/'), isSecureContext: true, crossOriginIsolated: false,
      WebAssembly, navigator: { serviceWorker: {} }, sessionStorage,
    };
    assert.deepEqual(environment(window), {
      protocol: 'https:', host: 'orlem.example:8443', hostname: 'orlem.example', secureContext: true,
      isolated: false, webAssembly: true, sharedMemory: false, serviceWorker: true, serviceWorkerTried: false,
    });
    sessionStorage.setItem('orlem-isolation-tried', '1');
    assert.equal(environment(window).serviceWorkerTried, true);
    const noStorage = { ...window, get sessionStorage() { throw new Error('denied'); } };
    assert.equal(isolationTried(noStorage), true, 'without storage a reload could loop, so none is tried');
  });
});

describe('the server', () => {
  const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
  const inWeb = (file) => path.join(web, file);
  const build = path.resolve('/tmp/no-such-build');
  const routes = developmentRoutes(build);

  it('maps the page, the engine and the two libraries, and nothing else', () => {
    assert.equal(resolve(routes, '/engine/orlem-engine.js'), path.join(build, 'orlem-engine.js'));
    assert.equal(resolve(routes, '/engine/orlem-engine-reduced.js'), path.join(build, 'orlem-engine-reduced.js'));
    assert.equal(resolve(routes, '/LICENSE'), path.resolve(web, '..', 'LICENSE'));
    assert.equal(resolve(routes, '/'), inWeb('index.html'));
    assert.equal(resolve(routes, '/src/main.js'), inWeb('src/main.js'));
    assert.equal(resolve(routes, '/isolation-worker.js'), inWeb('isolation-worker.js'));
    assert.equal(resolve(routes, '/engine/orlem-worker.js'), path.join(build, 'orlem-worker.js'));
    assert.equal(resolve(routes, '/vendor/chess.js/chess.js'), inWeb('node_modules/chess.js/dist/esm/chess.js'));
    for (const refused of ['/server.js', '/package.json', '/engine/orlem-bench.js', '/src/../server.js',
      '/src/%2e%2e/server.js', '/engine/../CMakeCache.txt', '/vendor/chessground/package.json', '/%E0%A4%A']) {
      assert.equal(resolve(routes, refused), null, refused);
    }
  });

  describe('over HTTP', () => {
    let server;
    let url;
    before(async () => ({ server, url } = await start({ port: 0, staticDir: web })));
    after(() => server.close());

    const get = (address, method = 'GET') => new Promise((done, fail) => {
      http.request(address, { method }, (response) => {
        response.resume();
        response.on('end', () => done(response));
      }).on('error', fail).end();
    });

    it('sends the isolation headers and the right types', async () => {
      for (const [file, type] of [['index.html', 'text/html'], ['src/main.js', 'text/javascript'], ['style.css', 'text/css']]) {
        const response = await get(url + file);
        assert.equal(response.statusCode, 200, file);
        assert.match(response.headers['content-type'], new RegExp(`^${type}`), file);
        assert.equal(response.headers['cross-origin-opener-policy'], 'same-origin');
        assert.equal(response.headers['cross-origin-embedder-policy'], 'require-corp');
      }
      assert.equal((await get(url + 'no-such-file.js')).statusCode, 404);
      assert.equal((await get(url + 'index.html', 'POST')).statusCode, 405);
    });
  });
});
