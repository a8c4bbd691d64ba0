// A PGN text of many games (a player's file, a tournament) cut into its games, each with the headers a list of them
// shows. A game begins with its tag pairs: a tag line that comes after moves starts the next game.
const TAG = /^\s*\[(\w+)\s+"((?:[^"\\]|\\.)*)"\s*\]/;

// [{text, headers}] in the order of the text; a text with no tags is one game.
export function splitGames(text) {
  const games = [];
  let lines = [];
  let headers = {};
  let moved = false;
  const close = () => {
    if (lines.some((line) => line.trim() !== '')) games.push({ text: lines.join('\n'), headers });
    lines = [];
    headers = {};
    moved = false;
  };
  for (const line of text.split(/\r?\n/)) {
    const tag = line.match(TAG);
    if (tag && moved) close();
    if (tag) headers[tag[1]] = tag[2].replace(/\\(.)/g, '$1');
    else if (line.trim() !== '') moved = true;
    lines.push(line);
  }
  close();
  return games;
}

// A game of the list in a line: its players, result and date ("Kasparov – Topalov, 1-0, 1999.01.20").
export function gameLabel({ headers }) {
  const known = (value) => (value && value !== '?' ? value : null);
  const players = `${known(headers.White) ?? '?'} – ${known(headers.Black) ?? '?'}`;
  return [players, known(headers.Result) ?? '*', known(headers.Date)].filter(Boolean).join(', ');
}
