/**
 * The text of `JSON.stringify(value, null, 2)` for an object, in pieces of
 * about `pieceChars` characters whose concatenation is exactly that text. The
 * long arrays directly under the object are written a slice of rows at a
 * time, so the first pieces can be on their way while the rest is built.
 *
 * A row's own `toJSON` is called with its index within the slice, not
 * within the whole array: a difference only for a `toJSON` that reads its
 * key, which plain records and dates do not.
 */
export function* jsonPieces(value: Record<string, unknown>, pieceChars: number): Generator<string> {
  const arrays: string[] = [];
  const outline: Record<string, unknown> = {};
  // Stands in for each long array in the outline; a value of the document
  // itself never equals it.
  const mark = `\u0000piece-${Math.random().toString(36).slice(2)}-${Date.now()}:`;
  for (const key of Object.keys(value)) {
    const field = value[key];
    if (Array.isArray(field) && field.length > 0) {
      outline[key] = mark + arrays.length;
      arrays.push(key);
    } else {
      outline[key] = field;
    }
  }
  const text = JSON.stringify(outline, null, 2);
  let at = 0;
  for (let i = 0; i < arrays.length; i++) {
    const placeholder = JSON.stringify(mark + i);
    const found = text.indexOf(placeholder, at);
    yield text.slice(at, found) + "[\n";
    yield* rowPieces(value[arrays[i]] as unknown[], pieceChars);
    yield "\n  ]";
    at = found + placeholder.length;
  }
  yield text.slice(at);
}

// The rows of an array one level down, as JSON.stringify indents them there:
// "    {…},\n    {…}", without the brackets.
const HEAD = '{\n  "r": [\n';
const TAIL = "\n  ]\n}";

function* rowPieces(rows: unknown[], pieceChars: number): Generator<string> {
  let count = 64;
  for (let from = 0; from < rows.length;) {
    const to = Math.min(rows.length, from + count);
    const wrapped = JSON.stringify({ r: rows.slice(from, to) }, null, 2);
    const piece = wrapped.slice(HEAD.length, wrapped.length - TAIL.length);
    yield from === 0 ? piece : ",\n" + piece;
    // Aim the next slice at the piece size from what this one came to.
    count = Math.max(1, Math.min(100_000, Math.round(((to - from) * pieceChars) / Math.max(1, piece.length))));
    from = to;
  }
}
