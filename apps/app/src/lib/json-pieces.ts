/**
 * The text of `JSON.stringify(value)` for an object, in pieces of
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
  const text = JSON.stringify(outline);
  let at = 0;
  for (let i = 0; i < arrays.length; i++) {
    const placeholder = JSON.stringify(mark + i);
    const found = text.indexOf(placeholder, at);
    yield text.slice(at, found) + "[";
    yield* rowPieces(value[arrays[i]] as unknown[], pieceChars);
    yield "]";
    at = found + placeholder.length;
  }
  yield text.slice(at);
}

// The rows of an array as JSON.stringify writes them, without the brackets.
function* rowPieces(rows: unknown[], pieceChars: number): Generator<string> {
  let count = 64;
  for (let from = 0; from < rows.length;) {
    const to = Math.min(rows.length, from + count);
    const wrapped = JSON.stringify(rows.slice(from, to));
    const piece = wrapped.slice(1, wrapped.length - 1);
    yield from === 0 ? piece : "," + piece;
    // Aim the next slice at the piece size from what this one came to.
    count = Math.max(1, Math.min(100_000, Math.round(((to - from) * pieceChars) / Math.max(1, piece.length))));
    from = to;
  }
}
