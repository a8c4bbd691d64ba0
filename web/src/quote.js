// What a person typed, quoted back in a message: a paste of a whole file must not fill (or widen) the page, so the
// quote keeps the first few dozen characters and says that it was cut.
export const MAX_QUOTED = 40;
const CUT = '…';

export function quoted(text) {
  const clean = text.trim().replace(/\s+/g, ' ');
  const shown = clean.length > MAX_QUOTED ? `${clean.slice(0, MAX_QUOTED - CUT.length)}${CUT}` : clean;
  return `"${shown}"`;
}
