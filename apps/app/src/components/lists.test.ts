import fc from "fast-check";
import { describe, expect, it } from "vitest";

import { ScrollRestore, StickyMemory, scrollKey, stickyCompleted } from "./lists";

type T = { id: string; status: string };

describe("sticky completed items", () => {
  it("keeps a task completed out of a filtered list at its end, drops a deleted one", () => {
    const seen = new StickyMemory<T>();
    const a = { id: "a", status: "open" };
    const b = { id: "b", status: "open" };
    const c = { id: "c", status: "open" };
    expect(stickyCompleted<T>([a, b, c], [a, b, c], seen).map((t) => t.id)).toEqual(["a", "b", "c"]);
    const bDone = { ...b, status: "done" };
    // b completed and filtered out; c deleted from the store.
    expect(stickyCompleted<T>([a], [a, bDone], seen).map((t) => t.id)).toEqual(["a", "b"]);
    // Back in the list: shown once, in its own place.
    expect(stickyCompleted<T>([bDone, a], [a, bDone], seen).map((t) => t.id)).toEqual(["b", "a"]);
  });

  it("items that leave without being done do not stay", () => {
    const seen = new StickyMemory<T>();
    const a = { id: "a", status: "open" };
    stickyCompleted<T>([a], [a], seen);
    expect(stickyCompleted<T>([], [{ id: "a", status: "archived" }], seen)).toEqual([]);
  });

  it("follows any sequence of the store's changes as a reading of every record would", () => {
    // The reference: the records that left the list, looked up in the whole list each time.
    const reference = (list: T[], all: T[], seen: Set<string>) => {
      for (const item of list) seen.add(item.id);
      const inList = new Set(list.map((i) => i.id));
      const extra = [...seen].filter((id) => !inList.has(id)).flatMap((id) => all.filter((t) => t.id === id && t.status === "done"));
      return [...list, ...extra];
    };
    const step = fc.record({ op: fc.constantFrom("done", "open", "add", "remove", "remove-and-add", "move", "copy"), at: fc.nat() });
    fc.assert(
      fc.property(fc.array(step, { maxLength: 40 }), (steps) => {
        let all: T[] = ["a", "b", "c", "d"].map((id) => ({ id, status: "open" }));
        const memory = new StickyMemory<T>();
        const seen = new Set<string>();
        let next = 0;
        let list: T[] = [];
        let shown: T[] | null = null;
        for (const { op, at } of steps) {
          const i = all.length ? at % all.length : 0;
          if ((op === "done" || op === "open") && all.length) all = all.map((t, j) => (j === i ? { ...t, status: op } : t));
          else if (op === "add") all = [...all, { id: `n${next++}`, status: "open" }];
          else if (op === "remove") all = all.filter((_, j) => j !== i);
          // A row that sorts elsewhere after an edit, with its record replaced or not.
          else if (op === "move" && all.length) all = all.toSpliced(i, 1).toSpliced((at * 7) % all.length, 0, at % 2 ? { ...all[i] } : all[i]);
          else if (op === "remove-and-add") all = [...all.filter((_, j) => j !== i), { id: `n${next++}`, status: "done" }];
          else all = [...all];
          // As the store's sections do, a list whose rows did not change stays the same array.
          const open = all.filter((t) => t.status === "open");
          if (open.length !== list.length || open.some((t, k) => t !== list[k])) list = open;
          const before = shown;
          shown = stickyCompleted(list, all, memory);
          expect(shown).toEqual(reference(list, all, seen));
          // The same rows as last time come as the same array.
          if (before && before.length === shown.length && before.every((t, k) => t === shown![k])) expect(shown).toBe(before);
        }
      }),
    );
  });

  it.each([
    ["/tasks/new", "/tasks"],
    ["/tasks", "/tasks"],
    ["/goals/g1", "/goals/g1"],
  ])("scroll key of %s is %s", (path, key) => {
    expect(scrollKey(path)).toBe(key);
  });
});

describe("scroll restore", () => {
  it("900 on content only 500 taller than the view gives up after one second and stays at the top", () => {
    const r = new ScrollRestore(900);
    expect(r.sizes(600, 1100, 0)).toBeNull();
    expect(r.sizes(600, 1100, 1000)).toBeNull();
    expect(r.pending).toBe(true);
    expect(r.sizes(600, 1100, 1001)).toBeNull();
    expect(r.pending).toBe(false);
    // Content that grows later no longer pulls the list down.
    expect(r.sizes(600, 3000, 1200)).toBeNull();
  });

  it("waits for both heights, then scrolls once the content is tall enough (one pixel short counts)", () => {
    const r = new ScrollRestore(900);
    expect(r.sizes(0, 2000, 0)).toBeNull();
    expect(r.sizes(600, 0, 0)).toBeNull();
    expect(r.sizes(600, 1400, 5000)).toBeNull();
    expect(r.sizes(600, 1499, 5500)).toBe(900);
    expect(r.pending).toBe(false);
  });

  it("a zero offset while waiting is not the user's; any other scroll or a drag ends the wait", () => {
    const r = new ScrollRestore(900);
    expect(r.scrolled(0)).toBe(false);
    expect(r.pending).toBe(true);
    expect(r.scrolled(40)).toBe(true);
    expect(r.pending).toBe(false);
    const d = new ScrollRestore(900);
    d.drag();
    expect(d.sizes(600, 5000, 0)).toBeNull();
    expect(new ScrollRestore(0).pending).toBe(false);
  });
});
