// The protocol alone (src/uci.js), under Node with a fake engine: the lines are the ones Orlem really writes,
// odd ones included (blank lines, two blanks after "info", "info string", Windows-1251 messages, warnings).
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { Uci, EngineLost, decodeLine, parseInfo, parseOption } from '../src/uci.js';

// The engine's answer to "uci", as it writes it.
const IDENTIFICATION = [
  'id name Orlem_m2_4_Beta_21_03_2009',
  'id author Tolvardi Pelund',
  'option name Hash type spin default 1 min 1 max 1024',
  'uciok',
];

// A fake engine: the lines the protocol sent, and a way to answer.
function connect() {
  const sent = [];
  const uci = new Uci();
  const messages = [];
  uci.addEventListener('message', (event) => messages.push(event.detail));
  const identified = uci.connected((line) => sent.push(line));
  const answer = (...lines) => lines.forEach((line) => uci.received(line));
  return { uci, sent, messages, identified, answer };
}

// Lets the protocol's queued promises run.
const settle = () => new Promise((resolve) => setImmediate(resolve));

describe('reading info lines', () => {
  // [line as the engine writes it, what is read]
  const lines = [
    ['info currmove b1a3 currmovenumber 1 depth 1', { final: false, currmove: 'b1a3', currmovenumber: 1, depth: 1 }],
    ['info  depth 6 seldepth 6 score cp 4 nodes 3981 pv b8c6  f1c4  c6e5  ',
      { final: false, depth: 6, seldepth: 6, score: { cp: 4 }, nodes: 3981, pv: ['b8c6', 'f1c4', 'c6e5'] }],
    ['info  nps 6600 depth 2 seldepth 2 score mate -2 nodes 66 pv f1e1 b3b1 ',
      { final: true, nps: 6600, depth: 2, seldepth: 2, score: { mate: -2 }, nodes: 66, pv: ['f1e1', 'b3b1'] }],
    ['info  depth 1 seldepth 1 score mate 1 nodes 3 pv a8a1  ',
      { final: false, depth: 1, seldepth: 1, score: { mate: 1 }, nodes: 3, pv: ['a8a1'] }],
    ['info string Hash 1024 MB could not be allocated; the table keeps 16 MB',
      { final: false, string: 'Hash 1024 MB could not be allocated; the table keeps 16 MB' }],
    ['bestmove e2e4', null],
    ['', null],
  ];
  for (const [line, read] of lines) {
    it(`reads ${JSON.stringify(line)}`, () => assert.deepEqual(parseInfo(line), read));
  }

  it('reads the options the engine offers', () => {
    assert.deepEqual(parseOption('option name Hash type spin default 1 min 1 max 1024'),
      { name: 'Hash', type: 'spin', default: 1, min: 1, max: 1024, vars: [] });
    assert.deepEqual(parseOption('option name Clear Hash type button'), { name: 'Clear Hash', type: 'button', vars: [] });
    assert.deepEqual(parseOption('option name Style type combo default Normal var Solid var Normal'),
      { name: 'Style', type: 'combo', default: 'Normal', vars: ['Solid', 'Normal'] });
    assert.equal(parseOption('uciok'), null);
  });

  it('decodes the table\'s messages from Windows-1251 and drops the line end', () => {
    // "памяти нет " and "ЗАСАДА! размер не вида степени двух 3", as the engine's bytes.
    const noMemory = Uint8Array.from([0xEF, 0xE0, 0xEC, 0xFF, 0xF2, 0xE8, 0x20, 0xED, 0xE5, 0xF2, 0x20, 0x0A]);
    assert.equal(decodeLine(noMemory), 'памяти нет ');
    const notPower = Uint8Array.from([0xC7, 0xC0, 0xD1, 0xC0, 0xC4, 0xC0, 0x21, 0x20, 0x33, 0x0A]);
    assert.equal(decodeLine(notPower), 'ЗАСАДА! 3');
    assert.equal(decodeLine(new TextEncoder().encode('readyok\n')), 'readyok');
    assert.equal(decodeLine(new TextEncoder().encode('\n')), '');
  });
});

describe('the conversation', () => {
  it('asks who the engine is and learns its name, author and options', async () => {
    const { uci, sent, identified, answer } = connect();
    assert.deepEqual(sent, ['uci']);
    answer(...IDENTIFICATION);
    await identified;
    assert.equal(uci.name, 'Orlem_m2_4_Beta_21_03_2009');
    assert.equal(uci.author, 'Tolvardi Pelund');
    assert.deepEqual(uci.options.get('Hash'), { name: 'Hash', type: 'spin', default: 1, min: 1, max: 1024, vars: [] });
  });

  it('searches a position, passing on each info line, blank lines ignored, to its best move', async () => {
    const { uci, sent, messages, answer } = connect();
    answer(...IDENTIFICATION);
    const infos = [];
    const busy = [];
    uci.addEventListener('busy', () => busy.push(uci.searching));
    const best = uci.search({ fen: '6k1/8/8/8/8/8/8/R5K1 w - - 0 1', moves: ['a1a7'], go: 'depth 2', onInfo: (info) => infos.push(info) });
    await settle();
    assert.deepEqual(sent.slice(1), ['position fen 6k1/8/8/8/8/8/8/R5K1 w - - 0 1 moves a1a7', 'go depth 2']);
    assert.equal(uci.searching, true);
    answer('info currmove f1e1 currmovenumber 1 depth 1', '', 'info  depth 1 seldepth 1 score cp -1214 nodes 1 pv f1e1  ',
      '', 'info  nps 200 depth 1 seldepth 1 score cp -1214 nodes 2 pv f1e1 ', 'bestmove f1e1');
    assert.equal(await best, 'f1e1');
    assert.deepEqual(infos.map((info) => [info.depth, info.nodes, info.final]), [[1, undefined, false], [1, 1, false], [1, 2, true]]);
    assert.deepEqual(busy, [true, false]);
    assert.deepEqual(messages, [], 'blank lines are no message');
  });

  it('runs one search at a time: the next position is sent after the best move of the one before', async () => {
    const { uci, sent, answer } = connect();
    answer(...IDENTIFICATION);
    const first = uci.search({ fen: 'startpos-fen', go: 'movetime 100' });
    const second = uci.search({ fen: 'other-fen', go: 'movetime 100' });
    await settle();
    assert.deepEqual(sent.slice(1), ['position fen startpos-fen', 'go movetime 100']);
    answer('bestmove e2e4');
    assert.equal(await first, 'e2e4');
    await settle();
    assert.deepEqual(sent.slice(3), ['position fen other-fen', 'go movetime 100']);
    answer('bestmove (none)');
    assert.equal(await second, '(none)');
  });

  it('stops a search once, and is free when the best move has come', async () => {
    const { uci, sent, answer } = connect();
    answer(...IDENTIFICATION);
    const best = uci.search({ fen: 'f', go: 'infinite' });
    await settle();
    const stopped = uci.stop();
    const again = uci.stop();
    assert.deepEqual(sent.filter((line) => line === 'stop'), ['stop']);
    let free = false;
    Promise.all([stopped, again]).then(() => { free = true; });
    await settle();
    assert.equal(free, false, 'not free before the best move');
    answer('bestmove a2a3');
    await best;
    await settle();
    assert.equal(free, true);
  });

  it('stops a search that was still waiting its turn as soon as it begins, and not one asked for after', async () => {
    const { uci, sent, answer } = connect();
    answer(...IDENTIFICATION);
    const first = uci.search({ fen: 'one', go: 'infinite' });
    const waiting = uci.search({ fen: 'two', go: 'infinite' });
    uci.stop();
    const after = uci.search({ fen: 'three', go: 'infinite' });
    await settle();
    answer('bestmove e2e4');
    await first;
    await settle();
    assert.deepEqual(sent.slice(-3), ['position fen two', 'go infinite', 'stop']);
    answer('bestmove d2d4');
    assert.equal(await waiting, 'd2d4');
    await settle();
    assert.deepEqual(sent.slice(-2), ['position fen three', 'go infinite'], 'a later search runs until stopped');
    answer('bestmove c2c4');
    assert.equal(await after, 'c2c4');
  });

  it('answers "readyok" in order, even during a search, and its blank line after it is nothing', async () => {
    const { uci, sent, answer } = connect();
    answer(...IDENTIFICATION);
    uci.search({ fen: 'f', go: 'infinite' });
    await settle();
    const order = [];
    uci.isReady().then(() => order.push(1));
    uci.isReady().then(() => order.push(2));
    assert.deepEqual(sent.filter((line) => line === 'isready'), ['isready', 'isready']);
    answer('readyok', '');
    await settle();
    assert.deepEqual(order, [1]);
    answer('readyok', '');
    await settle();
    assert.deepEqual(order, [1, 2]);
  });

  it('collects what the engine says about an option, and says nothing when it took it', async () => {
    const { uci, sent, messages, answer } = connect();
    answer(...IDENTIFICATION);
    const refused = uci.setOption('Hash', 1024);
    await settle();
    assert.deepEqual(sent.slice(1), ['setoption name Hash value 1024', 'isready']);
    assert.equal(uci.settingOption, true);
    answer('info string Hash 1024 MB could not be allocated; the table keeps 16 MB', 'readyok');
    assert.deepEqual(await refused, ['Hash 1024 MB could not be allocated; the table keeps 16 MB']);
    assert.equal(uci.settingOption, false);
    const taken = uci.setOption('Hash', 16);
    await settle();
    answer('readyok', '');
    assert.deepEqual(await taken, []);
    assert.deepEqual(messages, []);
  });

  it('passes on the lines that are no part of the protocol as messages', async () => {
    const { uci, messages, answer } = connect();
    answer(...IDENTIFICATION);
    const oddLines = ['WARNING ! Unknown command', 'WARNING ! moves error', decodeLine(Uint8Array.from([0xEF, 0xE0, 0xEC, 0xFF, 0xF2, 0xE8, 0x0A])),
      'info string an answer nobody asked for'];
    answer(...oddLines);
    assert.deepEqual(messages, oddLines);
    assert.equal(uci.searching, false);
  });

  it('fails everything that waits when the engine is gone, and what is asked after', async () => {
    const { uci, identified, answer } = connect();
    uci.closed('The engine ended (exit status 1).');
    await assert.rejects(identified, EngineLost);
    const { uci: searching, answer: answerSearching } = connect();
    answerSearching(...IDENTIFICATION);
    const best = searching.search({ fen: 'f', go: 'infinite' });
    const ready = searching.isReady();
    await settle();
    searching.closed('The engine stopped responding.');
    await assert.rejects(best, { name: 'Error', message: 'The engine stopped responding.' });
    await assert.rejects(ready, EngineLost);
    assert.equal(searching.searching, false);
    await assert.rejects(searching.search({ fen: 'f', go: 'depth 1' }), EngineLost);
    await assert.rejects(searching.isReady(), EngineLost);
    answer('bestmove e2e4');
    assert.equal(uci.searching, false, 'a late line changes nothing');
  });
});
