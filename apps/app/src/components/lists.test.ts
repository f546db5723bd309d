import { describe, expect, it } from "vitest";

import { scrollKey, stickyCompleted } from "./lists";

type T = { id: string; status: string };

describe("sticky completed items", () => {
  it("keeps a task completed out of a filtered list at its end, drops a deleted one", () => {
    const seen = new Set<string>();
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
    const seen = new Set<string>();
    const a = { id: "a", status: "open" };
    stickyCompleted<T>([a], [a], seen);
    expect(stickyCompleted<T>([], [{ id: "a", status: "archived" }], seen)).toEqual([]);
  });

  it.each([
    ["/tasks/new", "/tasks"],
    ["/tasks", "/tasks"],
    ["/goals/g1", "/goals/g1"],
  ])("scroll key of %s is %s", (path, key) => {
    expect(scrollKey(path)).toBe(key);
  });
});
