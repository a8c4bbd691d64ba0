#!/usr/bin/env node
// Builds the index of opening names the page looks positions up in: each line of the lichess chess-openings data
// set beside this script (its *.tsv files: ECO code, name, moves in SAN) played out, and its name filed under the
// position it reaches, so a game that gets there by another move order still finds the name.
//
//   node openings/build.js     writes openings/index.json when it is missing or older than the data
//
// The index maps a position's key (positionKey) to [ECO, name]. Where two lines reach the same position the one
// listed first in the data (by ECO code, then as the data orders them) keeps it.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Chess } from 'chess.js';
import { positionKey } from '../src/openings.js';

const HERE = path.dirname(fileURLToPath(import.meta.url));
export const INDEX_FILE = path.join(HERE, 'index.json');
const COLUMNS = ['eco', 'name', 'pgn'];

function dataFiles() {
  return fs.readdirSync(HERE).filter((name) => name.endsWith('.tsv')).sort().map((name) => path.join(HERE, name));
}

// The index of the data's lines: {key: [eco, name]}. Throws on a line whose moves are not legal, naming it.
export function buildIndex(files = dataFiles()) {
  const index = {};
  for (const file of files) {
    const [head, ...rows] = fs.readFileSync(file, 'utf8').split('\n').filter((row) => row.trim() !== '');
    if (head.split('\t').join() !== COLUMNS.join()) throw new Error(`${file}: the columns are not ${COLUMNS.join(', ')}`);
    for (const row of rows) {
      const [eco, name, moves] = row.split('\t');
      const chess = new Chess();
      try {
        chess.loadPgn(moves);
      } catch (error) {
        throw new Error(`${file}: ${eco} ${name}: ${error.message}`);
      }
      index[positionKey(chess.fen())] ??= [eco, name];
    }
  }
  return index;
}

// Writes the index unless it is there and newer than every data file; returns its path.
export function ensureIndex() {
  const files = dataFiles();
  const built = fs.existsSync(INDEX_FILE) ? fs.statSync(INDEX_FILE).mtimeMs : -Infinity;
  if (files.some((file) => fs.statSync(file).mtimeMs > built)) {
    const temporary = `${INDEX_FILE}.${process.pid}`;
    fs.writeFileSync(temporary, JSON.stringify(buildIndex(files)));
    fs.renameSync(temporary, INDEX_FILE);
  }
  return INDEX_FILE;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  console.log(ensureIndex());
}
