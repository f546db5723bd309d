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

/**
 * The sum of `weight` over a list, kept up to date from the change: the
 * store replaces the records it changes at their places and adds new ones at
 * the end, so after a change only the replaced and added records are weighed
 * again; the rest cost a comparison each. Any other change (a record
 * removed, a shorter list) and a new `key` (the other inputs the weights
 * depend on) weigh the whole list. A few keys are remembered at once, since
 * several figures of one list can be asked for in turns.
 */
export function summedFromChanges<T>(weight: (item: T, key: string) => number, keys = 4): (list: readonly T[], key: string) => number {
  const last = new Map<string, { list: readonly T[]; sum: number }>();
  return (list, key) => {
    const hit = last.get(key);
    let sum: number;
    if (hit && hit.list === list) return hit.sum;
    if (hit && hit.list.length <= list.length) {
      const prev = hit.list;
      sum = hit.sum;
      for (let i = 0; i < prev.length; i++) if (prev[i] !== list[i]) sum += weight(list[i], key) - weight(prev[i], key);
      for (let i = prev.length; i < list.length; i++) sum += weight(list[i], key);
    } else {
      sum = 0;
      for (const item of list) sum += weight(item, key);
    }
    last.delete(key);
    if (last.size >= keys) last.delete(last.keys().next().value as string);
    last.set(key, { list, sum });
    return sum;
  };
}
