// Opening names without a browser: the index built from the lichess data set beside the page, names found by the
// position a line reaches (another move order finds the same name), the last name a game reached kept once it
// leaves the book, and a data file with a line that is not legal refused with its name.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';
import { Chess } from 'chess.js';
import { buildIndex } from '../openings/build.js';
import { openingOf, openingText, positionKey } from '../src/openings.js';

const START = new Chess().fen();
// The openings the data set lists, one a line after each file's header.
const DATA_LINES = 3807;

// A line from the start in UCI, from its moves in SAN.
function line(san) {
  const chess = new Chess();
  chess.loadPgn(san);
  return { fen: START, moves: chess.history({ verbose: true }).map((move) => move.lan) };
}

describe('opening names', () => {
  const index = buildIndex();

  it('files every line of the data under its own position', () => {
    assert.equal(Object.keys(index).length, DATA_LINES);
    assert.deepEqual(index[positionKey(new Chess('rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1').fen())],
      ['B00', 'King\'s Pawn Game']);
  });

  it('keys a position without its move counters', () => {
    assert.equal(positionKey('8/8/8/8/8/8/8/K6k w - - 12 40'), '8/8/8/8/8/8/8/K6k w - -');
  });

  // [moves, ECO and name, moves it takes to reach the named position]
  const cases = [
    ['1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6', 'B90 Sicilian Defense: Najdorf Variation', 10],
    // Another move order to the same position.
    ['1. Nf3 d6 2. e4 c5 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6', 'B90 Sicilian Defense: Najdorf Variation', 10],
    ['1. d4 Nf6 2. c4 e6 3. Nf3', 'E10 Indian Defense: Anti-Nimzo-Indian', 5],
    ['1. Nf3 Nf6 2. c4 e6 3. d4', 'E10 Indian Defense: Anti-Nimzo-Indian', 5],
    // Kasparov-Topalov, 1999: the game leaves the book after 3... g6 and keeps the name it had there.
    ['1. e4 d6 2. d4 Nf6 3. Nc3 g6 4. Be3 Bg7 5. Qd2 c6 6. f3 b5 7. Nge2 Nbd7 8. Bh6 Bxh6 9. Qxh6', 'B07 Pirc Defense', 6],
    ['', '', null],
  ];
  for (const [moves, name, ply] of cases) {
    it(`names ${moves || 'the starting position'} ${name || 'nothing'}`, () => {
      const opening = openingOf(index, line(moves));
      assert.equal(openingText(opening), name);
      assert.equal(opening?.ply ?? null, ply);
    });
  }

  it('names nothing without an index, or in a position off the book', () => {
    assert.equal(openingOf(null, line('1. e4')), null);
    assert.equal(openingOf(index, { fen: '8/8/8/8/8/8/8/K6k w - - 0 1', moves: ['a1a2'] }), null);
  });

  it('refuses a data file whose line is not legal, naming the line', () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'openings-'));
    try {
      const file = path.join(dir, 'x.tsv');
      fs.writeFileSync(file, 'eco\tname\tpgn\nA00\tGood\t1. e4\nA01\tBad Line\t1. e4 e4\n');
      assert.throws(() => buildIndex([file]), /A01 Bad Line/);
    } finally {
      fs.rmSync(dir, { recursive: true });
    }
  });
});
