// Figures derived from the store's arrays are asked for by every screen that
// opens and by the chrome around it. The store replaces an array whenever it
// changes and never edits one in place, so the arguments themselves are a
// sound key: the last result is handed out again while every argument is the
// same value (the same array, the same number or text). Results are shared,
// so callers treat them as read only.

/** `fn` that remembers its last arguments and result. */
export function memoLast<A extends readonly unknown[], R>(fn: (...args: A) => R): (...args: A) => R {
  let lastArgs: A | null = null;
  let lastResult: R;
  return (...args: A): R => {
    if (lastArgs !== null && lastArgs.length === args.length && lastArgs.every((a, i) => Object.is(a, args[i]))) return lastResult;
    lastResult = fn(...args);
    lastArgs = args;
    return lastResult;
  };
}

/**
 * `fn` of one object and further arguments, remembered per object: a long
 * list whose rows each derive a figure from their own record (a habit's
 * streak) recomputes only the rows whose record was replaced.
 */
export function memoPerRecord<O extends object, A extends readonly unknown[], R>(fn: (record: O, ...args: A) => R): (record: O, ...args: A) => R {
  const cache = new WeakMap<O, { args: A; result: R }>();
  return (record: O, ...args: A): R => {
    const hit = cache.get(record);
    if (hit && hit.args.length === args.length && hit.args.every((a, i) => Object.is(a, args[i]))) return hit.result;
    const result = fn(record, ...args);
    cache.set(record, { args, result });
    return result;
  };
}
