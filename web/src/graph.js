// The evaluation graph of a reviewed game, drawn as SVG: White's expected result after each move, White's share
// filled from below as on the evaluation bar, the moves judged as mistakes marked as dots, the position on the
// board as an upright line. A click picks the position under the pointer.
import { MARKS, positionExpected } from './review.js';

const SVG = 'http://www.w3.org/2000/svg';
// The drawing's own units; the SVG scales as a whole with the page, so dots stay round.
export const GRAPH_WIDTH = 600;
export const GRAPH_HEIGHT = 120;
const DOT_RADIUS = 6;
// Room around the drawing, so that a dot at the top or bottom edge is seen whole.
const MARGIN = DOT_RADIUS + 1;
// Coordinates are written to a tenth of a unit, finer than any screen shows the graph.
const DECIMALS = 1;

const round = (value) => Number(value.toFixed(DECIMALS));

// The point of each position: x spread evenly over the width, y from White's expected result (a win at the top).
export function graphPoints(expected, width = GRAPH_WIDTH, height = GRAPH_HEIGHT) {
  const step = expected.length > 1 ? width / (expected.length - 1) : 0;
  return expected.map((value, index) => [round(index * step), round(height * (1 - value))]);
}

// The line through the points, as an SVG path.
export function linePath(points) {
  return points.map(([x, y], index) => `${index === 0 ? 'M' : 'L'}${x},${y}`).join(' ');
}

// The area under the line down to the bottom edge: White's share of the game at each move.
export function areaPath(points, height = GRAPH_HEIGHT) {
  if (points.length === 0) return '';
  const first = points[0][0];
  const last = points[points.length - 1][0];
  return `M${first},${height} ${linePath(points).replace(/^M/, 'L')} L${last},${height} Z`;
}

// The position whose point is nearest to a place across the graph (0 at its left edge, width at its right).
export function positionAt(x, count, width = GRAPH_WIDTH) {
  if (count <= 1) return 0;
  return Math.min(count - 1, Math.max(0, Math.round((x / width) * (count - 1))));
}

function element(name, attributes = {}) {
  const node = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
  return node;
}

// An SVG in the container. onPick(ply) gets the position clicked: 0 the start, n the one after the n-th move.
export function createGraph(container, { onPick }) {
  const svg = element('svg', {
    viewBox: `${-MARGIN} ${-MARGIN} ${GRAPH_WIDTH + 2 * MARGIN} ${GRAPH_HEIGHT + 2 * MARGIN}`, class: 'eval-graph', role: 'img',
    'aria-label': 'Evaluation graph of the game from White\'s side',
  });
  // The part not reviewed yet is grey; the reviewed part is Black's colour under White's share.
  const pending = element('rect', { class: 'graph-pending', width: GRAPH_WIDTH, height: GRAPH_HEIGHT });
  const black = element('rect', { class: 'graph-black', width: 0, height: GRAPH_HEIGHT });
  const area = element('path', { class: 'graph-white' });
  const middle = element('line', { class: 'graph-middle', x1: 0, x2: GRAPH_WIDTH, y1: GRAPH_HEIGHT / 2, y2: GRAPH_HEIGHT / 2 });
  const line = element('path', { class: 'graph-line' });
  const cursor = element('line', { class: 'graph-cursor', y1: 0, y2: GRAPH_HEIGHT });
  const dots = element('g', { class: 'graph-dots' });
  svg.append(pending, black, area, middle, line, cursor, dots);
  container.replaceChildren(svg);
  let count = 0;

  svg.addEventListener('click', (event) => {
    if (count === 0) return;
    const box = svg.getBoundingClientRect();
    const x = ((event.clientX - box.left) / box.width) * (GRAPH_WIDTH + 2 * MARGIN) - MARGIN;
    onPick(positionAt(x, count));
  });

  // review: {positions}; total: the positions the finished review will have (the graph fills from the left while
  // it runs); judged: the moves judged so far; current: the position on the board, or null.
  function show({ positions, total, judged, current }) {
    count = total;
    const step = total > 1 ? GRAPH_WIDTH / (total - 1) : 0;
    const points = graphPoints(positions.map(positionExpected), step * Math.max(0, positions.length - 1));
    black.setAttribute('width', points.length > 0 ? points[points.length - 1][0] : 0);
    area.setAttribute('d', areaPath(points));
    line.setAttribute('d', linePath(points));
    const shown = current !== null && current < positions.length;
    cursor.setAttribute('visibility', shown ? 'visible' : 'hidden');
    if (shown) {
      cursor.setAttribute('x1', points[current][0]);
      cursor.setAttribute('x2', points[current][0]);
    }
    dots.replaceChildren(...judged.filter((move) => move.mark).map((move) => {
      const [x, y] = points[move.ply];
      const dot = element('circle', { cx: x, cy: y, r: DOT_RADIUS, class: `graph-dot ${move.mark}` });
      const title = element('title');
      title.textContent = `${MARKS.find((entry) => entry.mark === move.mark).word}: ${move.san}`;
      dot.append(title);
      return dot;
    }));
  }

  return { show };
}
