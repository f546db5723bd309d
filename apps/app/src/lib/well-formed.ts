/**
 * The text with each lone surrogate (half of a broken emoji) replaced by
 * U+FFFD. The native side reads commands as strict UTF-8 JSON and refuses a
 * whole statement over one such half, so a write holding one would be lost.
 */
export function wellFormed(text: string): string {
  const native = (text as { toWellFormed?: () => string }).toWellFormed;
  if (native) return native.call(text);
  return text.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g, "\uFFFD");
}

/** `wellFormed` for a value that may be text. */
export function wellFormedValue<V>(value: V): V {
  return (typeof value === "string" ? wellFormed(value) : value) as V;
}
