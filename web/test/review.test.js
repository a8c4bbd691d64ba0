// The review of a game, its graph, the evaluation bar and the move sounds, without a browser: scores turned to
// White's side and written (as the analysis panel writes them too), the verdicts at their thresholds, mates, a run
// over a game with a planted blunder, the deeper searches a verdict rests on, accuracy, a cancelled run, a stored
// review read back, the graph's paths of a known series, the bar's share, and which sound plays when.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { expectedScore, scoreText, whiteScore } from '../src/score.js';
import { formatScore } from '../src/analysis.js';
import {
  BLUNDER_LOSS, INACCURACY_LOSS, MISTAKE_LOSS, countMarks, effortOf, goText, judgeMoves, markFor, moveAccuracy,
  readReview, reviewCovers, reviewGame, reviewedPosition, sideAccuracy,
} from '../src/review.js';
import { areaPath, graphPoints, linePath, positionAt } from '../src/graph.js';
import { barView } from '../src/evalbar.js';
import { SOUND_KEY, Sound, TONES, soundKind } from '../src/sound.js';

const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
// Rounding of the logistic curve's values in the tables.
const CLOSE = 1e-3;

describe('scores', () => {
  // [engine's score for the side to move, side to move, on White's side, as text, as the analysis panel shows it]
  // "mate 0" is the side to move mated: on White's side the sign cannot tell who, the panel knows from the turn.
  const cases = [
    [{ cp: 35 }, 'w', { cp: 35 }, '+0.35', '+0.35'],
    [{ cp: 35 }, 'b', { cp: -35 }, '-0.35', '-0.35'],
    [{ cp: -120 }, 'b', { cp: 120 }, '+1.20', '+1.20'],
    [{ cp: 0 }, 'b', { cp: -0 }, '0.00', '0.00'],
    [{ mate: 1 }, 'w', { mate: 1 }, '#1', '#1'],
    [{ mate: 3 }, 'w', { mate: 2 }, '#2', '#2'],
    [{ mate: 5 }, 'b', { mate: -3 }, '#-3', '#-3'],
    [{ mate: -2 }, 'w', { mate: -1 }, '#-1', '#-1'],
    [{ mate: -4 }, 'b', { mate: 2 }, '#2', '#2'],
    [{ mate: 0 }, 'w', { mate: 0 }, '#0', '#-0'],
    [{ mate: 0 }, 'b', { mate: 0 }, '#0', '#0'],
  ];
  for (const [score, turn, white, text, shown] of cases) {
    it(`${JSON.stringify(score)} with ${turn} to move is ${text} for White, shown as ${shown}`, () => {
      assert.deepEqual(whiteScore(score, turn), white);
      assert.equal(scoreText(whiteScore(score, turn)), text);
      assert.equal(formatScore(score, turn), shown);
    });
  }

  // [score on White's side, White's expected result]
  const expected = [
    [{ cp: 0 }, 0.5], [{ cp: 100 }, 0.591], [{ cp: -100 }, 0.409], [{ cp: 300 }, 0.751], [{ cp: 600 }, 0.901],
    [{ mate: 1 }, 1], [{ mate: 39 }, 1], [{ mate: -2 }, 0], [{ mate: 0 }, 0.5],
  ];
  for (const [score, result] of expected) {
    it(`${JSON.stringify(score)} gives White an expected result of ${result}`, () => {
      assert.ok(Math.abs(expectedScore(score) - result) < CLOSE, `${expectedScore(score)}`);
    });
  }
});

describe('verdicts', () => {
  // [expected result given away, verdict]
  const cases = [
    [0, null], [INACCURACY_LOSS - 0.001, null], [INACCURACY_LOSS, 'inaccuracy'], [MISTAKE_LOSS - 0.001, 'inaccuracy'],
    [MISTAKE_LOSS, 'mistake'], [BLUNDER_LOSS - 0.001, 'mistake'], [BLUNDER_LOSS, 'blunder'], [1, 'blunder'],
  ];
  for (const [loss, mark] of cases) {
    it(`a loss of ${loss} is ${mark ?? 'no mark'}`, () => assert.equal(markFor(loss), mark));
  }

  it('names an effort from its value, and falls back to the default for one it does not know', () => {
    assert.equal(effortOf('depth:10').go, 'depth 10');
    assert.equal(effortOf('normal').go, 'nodes 300000');
    assert.equal(effortOf('depth:99'), effortOf(undefined));
    assert.equal(goText(effortOf('normal').confirm), '1,200,000 nodes');
    assert.equal(goText(effortOf('depth:8').confirm), 'depth 10');
  });

  it('gives every effort a bound the machine\'s speed cannot change, and a deeper one to confirm verdicts', async () => {
    const { EFFORTS } = await import('../src/review.js');
    for (const { value, go, confirm } of EFFORTS) {
      const [kind, amount] = go.split(' ');
      const [confirmKind, confirmAmount] = confirm.split(' ');
      assert.ok(['nodes', 'depth'].includes(kind) && go.split(' ').length === 2, `${value}: ${go}`);
      assert.equal(confirmKind, kind, value);
      assert.ok(Number(confirmAmount) > Number(amount), `${value}: ${confirm} is deeper than ${go}`);
    }
  });

  // [winning chances given away (0 to 1), the move's accuracy in percent]: lichess's formula, worked by hand.
  const accuracies = [[0, 99.9999], [0.05, 79.817], [0.1, 63.5826], [0.3, 24.7756], [0.8, 0.0012], [0.9, 0], [1, 0]];
  for (const [loss, accuracy] of accuracies) {
    it(`a move giving away ${loss} of the winning chances is ${accuracy}% accurate`, () => {
      assert.ok(Math.abs(moveAccuracy(loss) - accuracy) < CLOSE, `${moveAccuracy(loss)}`);
    });
  }
});

// A score on White's side (a mate in moves) as the engine gives it for the side to move (a mate in plies).
function engineScore(white, turn) {
  const sign = turn === 'w' ? 1 : -1;
  if (white.cp !== undefined) return { cp: white.cp * sign };
  const whiteMates = white.mate > 0;
  const plies = 2 * Math.abs(white.mate) - (whiteMates === (turn === 'w') ? 1 : 0);
  return { mate: whiteMates === (turn === 'w') ? plies : -plies };
}

// An engine stand-in: each position's score on White's side and best move, by ply, given back for the side to move;
// the deeper searches (the effort's "confirm") read the second table, the same one unless another is given.
function fakeEngine(table, deeperTable = table, effort = effortOf()) {
  const calls = [];
  const analyse = async ({ fen, moves, turn }, go) => {
    calls.push({ fen, moves: [...moves], turn, go });
    const { white, best } = (go === effort.confirm ? deeperTable : table)[moves.length];
    return { score: engineScore(white, turn), best, depth: go === effort.confirm ? DEEPER_DEPTH : DEPTH };
  };
  return { analyse, calls };
}
const DEPTH = 9;
const DEEPER_DEPTH = 11;

// 1. e4 e5 2. Nf3 Qh4?? 3. Nxh4: Black puts its queen where the knight takes it.
const HANGED_QUEEN = { fen: START, moves: ['e2e4', 'e7e5', 'g1f3', 'd8h4', 'f3h4'] };
const HANGED_QUEEN_SCORES = [
  { white: { cp: 30 }, best: 'e2e4' },
  { white: { cp: 35 }, best: 'e7e5' },
  { white: { cp: 30 }, best: 'g1f3' },
  { white: { cp: 40 }, best: 'b8c6' },
  { white: { cp: 920 }, best: 'f3h4' },
  { white: { cp: 950 }, best: 'b8c6' },
];

describe('a review', () => {
  it('searches every position from the game\'s start, turns the scores to White\'s side, and marks the blunder', async () => {
    const { analyse, calls } = fakeEngine(HANGED_QUEEN_SCORES);
    const progress = [];
    const review = await reviewGame(HANGED_QUEEN, analyse, { onProgress: (done, total) => progress.push([done, total]) });
    // Every position at the effort, then the two around the blunder again, deeper.
    const { go, confirm } = effortOf();
    assert.deepEqual(calls.map((call) => [call.moves.length, call.go]), [
      [0, go], [1, go], [2, go], [3, go], [4, go], [5, go], [3, confirm], [4, confirm],
    ]);
    assert.deepEqual(calls.map((call) => call.turn), ['w', 'b', 'w', 'b', 'w', 'b', 'b', 'w']);
    assert.ok(calls.every((call) => call.fen === START));
    assert.deepEqual(progress, [[1, 6], [2, 6], [3, 6], [4, 6], [5, 6], [6, 6], [7, 8], [8, 8]]);
    assert.deepEqual(review.positions.map((position) => position.score), HANGED_QUEEN_SCORES.map((entry) => entry.white));
    assert.deepEqual(review.positions.map((position) => position.deep?.depth), [undefined, undefined, undefined, DEEPER_DEPTH, DEEPER_DEPTH, undefined]);

    const judged = judgeMoves(review);
    assert.deepEqual(judged.map((move) => [move.number, move.mover, move.san, move.mark]), [
      [1, 'w', 'e4', null], [1, 'b', 'e5', null], [2, 'w', 'Nf3', null], [2, 'b', 'Qh4', 'blunder'], [3, 'w', 'Nxh4', null],
    ]);
    const blunder = judged[3];
    assert.deepEqual([blunder.confirmed.before.depth, blunder.confirmed.after.depth], [DEEPER_DEPTH, DEEPER_DEPTH]);
    assert.equal(blunder.best, 'b8c6');
    assert.equal(blunder.bestSan, 'Nc6');
    assert.ok(Math.abs(blunder.loss - (expectedScore({ cp: 920 }) - expectedScore({ cp: 40 }))) < 1e-9);
    assert.deepEqual(countMarks(judged), {
      w: { blunder: 0, mistake: 0, inaccuracy: 0 }, b: { blunder: 1, mistake: 0, inaccuracy: 0 },
    });
  });

  it('judges by the mover\'s side, counts the engine\'s own choice as no loss, and handles mates', () => {
    const line = { fen: START, moves: ['e2e4', 'e7e5', 'g1f3', 'b8c6'] };
    // Each position searched again deeper with the same finding, so every verdict is confirmed.
    const review = (scores) => ({ ...line, positions: scores.map(([score, best]) => ({ score, best, deep: { score, best } })) });
    // [scores of the five positions, each with the engine's best move; verdicts of the four moves]
    const cases = [
      // White's move gives away 0.135, Black's next gives 0.089 back, White's holds, Black's gives 0.222 away.
      [[[{ cp: 0 }], [{ cp: -150 }], [{ cp: -50 }], [{ cp: -50 }], [{ cp: 200 }]], ['mistake', 'inaccuracy', null, 'blunder']],
      // A move that walks into a mate is a blunder; once lost, a longer or shorter mate loses nothing more.
      [[[{ cp: 50 }], [{ mate: -5 }], [{ mate: -3 }], [{ mate: -7 }], [{ mate: -5 }]], ['blunder', null, null, null]],
      // Letting a forced mate go for a won ending loses part of a sure win: a mistake.
      [[[{ mate: 3 }], [{ cp: 500 }], [{ cp: 500 }], [{ cp: 500 }], [{ cp: 500 }]], ['mistake', null, null, null]],
      // The engine's choice, whatever the next search makes of it.
      [[[{ cp: 0 }, 'e2e4'], [{ cp: -300 }], [{ cp: 0 }], [{ cp: 0 }], [{ cp: 0 }]], [null, 'blunder', null, null]],
    ];
    for (const [scores, marks] of cases) {
      const judged = judgeMoves(review(scores));
      assert.deepEqual(judged.map((move) => move.mark), marks, JSON.stringify(scores));
    }
  });

  it('marks a costly move only when the deeper searches around it find the loss too, with the milder verdict', () => {
    // One move, 1. e4, with White's scores before and after it at the effort and searched again deeper.
    const judge = ([before, after], deeper) => judgeMoves({
      fen: START, moves: ['e2e4'],
      positions: [{ score: { cp: before }, best: 'd2d4', deep: deeper && { score: { cp: deeper[0] }, best: deeper[2] ?? 'd2d4' } },
        { score: { cp: after }, best: 'e7e5', deep: deeper && { score: { cp: deeper[1] }, best: 'e7e5' } }],
    })[0];
    // [first scores, deeper scores (and the deeper search's choice), verdict]
    const cases = [
      // A sacrifice the short search misjudges (8. Bh6 in Kasparov-Topalov at 100,000 nodes: +0.18 to -0.37; at
      // 400,000: +0.13 to -0.19): not marked.
      [[18, -37], [13, -19], null],
      [[30, -400], [30, 20], null],
      [[30, -400], [30, -420], 'blunder'],
      [[30, -400], [30, -100], 'mistake'],
      [[30, -30], [30, -400], 'inaccuracy'],
      [[30, -400], [30, -400, 'e2e4'], null],
      // Not searched again (yet): no verdict.
      [[30, -400], null, null],
    ];
    for (const [first, deeper, mark] of cases) {
      const move = judge(first, deeper);
      assert.equal(move.mark, mark, `${first} then ${deeper}`);
      assert.equal(move.candidate, true);
    }
    const unmarked = judge([18, -37], [13, -19]);
    assert.ok(Math.abs(unmarked.loss - (expectedScore({ cp: 13 }) - expectedScore({ cp: -19 }))) < 1e-9, 'the deeper loss counts');
    assert.equal(unmarked.accuracy, moveAccuracy(unmarked.loss));
    assert.equal(judge([30, 20], [30, -400]).candidate, false, 'a move the first search finds cheap is not searched again');
  });

  it('gives each side the mean of its moves\' accuracies', () => {
    const judged = [{ mover: 'w', accuracy: 100 }, { mover: 'b', accuracy: 50 }, { mover: 'w', accuracy: 70 }];
    assert.deepEqual(sideAccuracy(judged), { w: 85, b: 50 });
    assert.deepEqual(sideAccuracy(judged.slice(0, 1)), { w: 100, b: null });
  });

  it('searches again only around the costly moves, and a loss the deeper searches do not find is not marked', async () => {
    const { go, confirm } = effortOf('quick');
    // The deeper searches see the queen taken back: 2... Qh4 loses nothing at that effort.
    const deeper = HANGED_QUEEN_SCORES.map((entry, ply) => (ply === 4 ? { white: { cp: 40 }, best: 'h4e4' } : entry));
    const { analyse, calls } = fakeEngine(HANGED_QUEEN_SCORES, deeper, effortOf('quick'));
    const review = await reviewGame(HANGED_QUEEN, analyse, { effort: 'quick' });
    assert.deepEqual(calls.filter((call) => call.go !== go).map((call) => [call.moves.length, call.go]), [[3, confirm], [4, confirm]]);
    const judged = judgeMoves(review);
    assert.deepEqual(judged.map((move) => move.mark), [null, null, null, null, null]);
    assert.equal(judged[3].candidate, true);
  });

  it('scores a checkmate from the rules, without a search', async () => {
    const foolsMate = { fen: START, moves: ['f2f3', 'e7e5', 'g2g4', 'd8h4'] };
    const { analyse, calls } = fakeEngine([
      { white: { cp: 20 }, best: 'e2e4' }, { white: { cp: -20 }, best: 'e7e5' }, { white: { cp: -30 }, best: 'b1c3' },
      { white: { mate: -1 }, best: 'd8h4' },
    ]);
    const review = await reviewGame(foolsMate, analyse);
    // The four positions before the mate, and the two around 3. g4 again, deeper; never the mate.
    assert.deepEqual(calls.map((call) => call.moves.length), [0, 1, 2, 3, 2, 3]);
    assert.deepEqual(review.positions[4], { over: 0 });
    const judged = judgeMoves(review);
    assert.equal(judged[2].mark, 'blunder', 'g4 lets the mate in');
    assert.equal(judged[3].mark, null, 'the mate itself');
  });

  it('stops when cancelled, keeping nothing of the position being searched', async () => {
    const controller = new AbortController();
    const { analyse: search, calls } = fakeEngine(HANGED_QUEEN_SCORES);
    const analyse = async (position) => {
      const answer = await search(position);
      if (calls.length === 3) controller.abort();
      return answer;
    };
    const review = await reviewGame(HANGED_QUEEN, analyse, { signal: controller.signal });
    assert.equal(review, null);
    assert.equal(calls.length, 3);
  });

  it('belongs to its game and to the same game played on, not to another', () => {
    const review = { fen: START, moves: ['e2e4', 'e7e5'] };
    const cases = [
      [{ fen: START, moves: ['e2e4', 'e7e5'] }, true],
      [{ fen: START, moves: ['e2e4', 'e7e5', 'g1f3'] }, true],
      [{ fen: START, moves: ['e2e4'] }, false],
      [{ fen: START, moves: ['d2d4', 'e7e5'] }, false],
      [{ fen: '8/8/8/8/8/8/8/K6k w - - 0 1', moves: ['e2e4', 'e7e5'] }, false],
    ];
    for (const [line, covered] of cases) assert.equal(reviewCovers(review, line), covered, JSON.stringify(line));
    assert.equal(reviewCovers(null, cases[0][0]), false);
  });

  it('gives the reviewed position at the end of a line that follows the game, and none off it', () => {
    const review = { fen: START, moves: ['e2e4', 'e7e5'], positions: ['start', 'after e4', 'after e5'] };
    // [line from the start, the position found]
    const cases = [
      [[], 'start'], [['e2e4'], 'after e4'], [['e2e4', 'e7e5'], 'after e5'],
      [['e2e4', 'e7e5', 'g1f3'], null], [['d2d4'], null], [['e2e4', 'c7c5'], null],
    ];
    for (const [moves, position] of cases) {
      assert.equal(reviewedPosition(review, { fen: START, moves }), position, moves.join(' '));
    }
    assert.equal(reviewedPosition(review, { fen: '8/8/8/8/8/8/8/K6k w - - 0 1', moves: [] }), null);
    assert.equal(reviewedPosition(null, { fen: START, moves: [] }), null);
  });

  it('is read back from storage as it was written, and refused when it is not one', async () => {
    const deepBroken = { score: { cp: 'x' }, best: null };
    const review = await reviewGame(HANGED_QUEEN, fakeEngine(HANGED_QUEEN_SCORES).analyse, { effort: 'depth:10' });
    assert.deepEqual(readReview(JSON.parse(JSON.stringify(review))), review);
    const broken = [
      null, 'review', {}, { ...review, fen: 'not a position' }, { ...review, moves: ['e2e4', 'e2e4'], positions: review.positions.slice(0, 3) },
      { ...review, positions: review.positions.slice(1) }, { ...review, positions: [...review.positions.slice(1), { score: { cp: 'x' } }] },
      { ...review, positions: [...review.positions.slice(1), { over: 2 }] }, { ...review, moves: [...review.moves.slice(1), 7] },
      { ...review, positions: [...review.positions.slice(0, -1), { ...review.positions.at(-1), deep: deepBroken }] },
    ];
    for (const data of broken) assert.equal(readReview(data), null, JSON.stringify(data));
  });
});

describe('evaluation graph', () => {
  it('places a known series and draws its line and White\'s area', () => {
    const points = graphPoints([0.5, 1, 0, 0.75], 600, 120);
    assert.deepEqual(points, [[0, 60], [200, 0], [400, 120], [600, 30]]);
    assert.equal(linePath(points), 'M0,60 L200,0 L400,120 L600,30');
    assert.equal(areaPath(points, 120), 'M0,120 L0,60 L200,0 L400,120 L600,30 L600,120 Z');
    assert.deepEqual(graphPoints([0.5], 600, 120), [[0, 60]]);
    assert.equal(areaPath([]), '');
    assert.deepEqual(graphPoints([1 / 3, 2 / 3], 100, 100), [[0, 66.7], [100, 33.3]]);
  });

  it('picks the position nearest a click', () => {
    // [place across a graph of 600 units, positions, position picked]
    const cases = [[0, 11, 0], [29, 11, 0], [31, 11, 1], [600, 11, 10], [-5, 11, 0], [700, 11, 10], [300, 1, 0]];
    for (const [x, count, position] of cases) assert.equal(positionAt(x, count, 600), position, `${x} of ${count}`);
  });
});

describe('evaluation bar', () => {
  // [score on White's side, White's share in percent, text, side ahead]
  const cases = [
    [null, 50, '', null],
    [{ cp: 0 }, 50, '0.00', null],
    [{ cp: 100 }, 59.1, '+1.00', 'w'],
    [{ cp: -300 }, 24.9, '-3.00', 'b'],
    [{ mate: 3 }, 100, '#3', 'w'],
    [{ mate: -1 }, 0, '#-1', 'b'],
  ];
  for (const [score, white, text, leader] of cases) {
    it(`shows ${JSON.stringify(score)} as ${white}% white, "${text}"`, () => {
      assert.deepEqual(barView(score), { white, text, leader });
    });
  }
});

// A stand-in for the browser's AudioContext that records the notes started.
function fakeAudio() {
  const notes = [];
  const param = () => ({ value: 0, setValueAtTime() {}, linearRampToValueAtTime() {}, exponentialRampToValueAtTime() {} });
  const context = {
    state: 'suspended', currentTime: 2, destination: {}, resumed: 0,
    resume() { this.resumed++; this.state = 'running'; return Promise.resolve(); },
    createGain: () => ({ gain: param(), connect: (next) => next }),
    createOscillator() {
      const oscillator = { frequency: param(), connect: (next) => next, start: (at) => notes.push([oscillator.frequency.value, at]), stop() {} };
      return oscillator;
    },
  };
  return { context, notes };
}

function memoryStorage() {
  const items = new Map();
  return { getItem: (key) => items.get(key) ?? null, setItem: (key, value) => items.set(key, value), removeItem: (key) => items.delete(key) };
}

describe('move sounds', () => {
  // [move as chess.js gives it, whether it ended the game, sound]
  const cases = [
    [{ san: 'e4', flags: 'b' }, false, 'move'],
    [{ san: 'Nxe5', flags: 'c' }, false, 'capture'],
    [{ san: 'exd6', flags: 'e' }, false, 'capture'],
    [{ san: 'Bxf7+', flags: 'c' }, false, 'check'],
    [{ san: 'O-O', flags: 'k' }, false, 'move'],
    [{ san: 'Qh4#', flags: 'n' }, false, 'end'],
    [{ san: 'Kg2', flags: 'n' }, true, 'end'],
  ];
  for (const [move, over, kind] of cases) {
    it(`${move.san}${over ? ' ending the game' : ''} sounds as ${kind}`, () => assert.equal(soundKind(move, over), kind));
  }

  it('are off until turned on, play each kind\'s notes, and the choice is kept', () => {
    const storage = memoryStorage();
    const { context, notes } = fakeAudio();
    let made = 0;
    const sound = new Sound({ storage, createContext: () => { made++; return context; } });
    assert.equal(sound.enabled, false);
    sound.play('move');
    assert.equal(made, 0, 'no audio at all while off');

    sound.setEnabled(true);
    assert.equal(storage.getItem(SOUND_KEY), 'on');
    assert.equal(context.resumed, 1, 'turning sounds on wakes the audio up');
    sound.play('capture');
    sound.play('unknown');
    assert.deepEqual(notes, TONES.capture.map(([frequency, start]) => [frequency, context.currentTime + start]));
    assert.equal(made, 1);
    assert.equal(new Sound({ storage, createContext: () => context }).enabled, true, 'kept for the next visit');

    sound.setEnabled(false);
    sound.play('check');
    assert.equal(notes.length, TONES.capture.length);
    assert.equal(new Sound({ storage }).enabled, false);
  });

  it('still plays for the visit where nothing can be stored, and stays quiet where there is no Web Audio', () => {
    const refusing = { getItem() { throw new Error('denied'); }, setItem() { throw new Error('denied'); }, removeItem() {} };
    const { context, notes } = fakeAudio();
    const sound = new Sound({ storage: refusing, createContext: () => context });
    assert.equal(sound.enabled, false);
    sound.setEnabled(true);
    sound.play('move');
    assert.equal(notes.length, TONES.move.length);
    const silent = new Sound({ storage: memoryStorage(), createContext: () => { throw new Error('no audio'); } });
    silent.setEnabled(true);
    assert.doesNotThrow(() => silent.play('move'));
  });
});
