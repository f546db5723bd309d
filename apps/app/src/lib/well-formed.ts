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

/**
 * `wellFormed` for every text inside a value (a record and the lists and
 * objects of its JSON fields); what holds no broken text comes back as it was.
 */
export function wellFormedDeep<V>(value: V): V {
  if (typeof value === "string") return wellFormed(value) as V;
  if (Array.isArray(value)) {
    let out: unknown[] | null = null;
    for (let i = 0; i < value.length; i++) {
      const fixed = wellFormedDeep(value[i]);
      if (fixed !== value[i]) (out ??= value.slice())[i] = fixed;
    }
    return (out ?? value) as V;
  }
  if (value !== null && typeof value === "object") {
    let out: Record<string, unknown> | null = null;
    for (const [key, field] of Object.entries(value)) {
      const fixed = wellFormedDeep(field);
      if (fixed !== field) (out ??= { ...(value as Record<string, unknown>) })[key] = fixed;
    }
    return (out ?? value) as V;
  }
  return value;
}
