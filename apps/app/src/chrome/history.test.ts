import { describe, expect, it } from "vitest";

import { resolveNavStep, type NavKind } from "./history";

type Step = [path: string, kind: NavKind];

function run(start: string, steps: Step[]) {
  let state = { stack: [start], position: 0 };
  for (const [path, kind] of steps) state = resolveNavStep(state.stack, state.position, path, kind);
  return { ...state, canGoBack: state.position > 0, canGoForward: state.position < state.stack.length - 1 };
}

describe("resolveNavStep", () => {
  it.each<[string, string, Step[], { stack: string[]; position: number; canGoBack: boolean; canGoForward: boolean }]>([
    [
      "A, B, C, Back, Back, D keeps A, D",
      "/a",
      [
        ["/b", "push"],
        ["/c", "push"],
        ["/b", "none"],
        ["/a", "none"],
        ["/d", "push"],
      ],
      { stack: ["/a", "/d"], position: 1, canGoBack: true, canGoForward: false },
    ],
    ["a redirect replacing / leaves one entry", "/", [["/today", "replace"]], { stack: ["/today"], position: 0, canGoBack: false, canGoForward: false }],
    [
      "a link back to the previous path is a new entry",
      "/a",
      [
        ["/b", "push"],
        ["/a", "push"],
      ],
      { stack: ["/a", "/b", "/a"], position: 2, canGoBack: true, canGoForward: false },
    ],
    [
      "browser Back from B enables Forward",
      "/a",
      [
        ["/b", "push"],
        ["/a", "none"],
      ],
      { stack: ["/a", "/b"], position: 0, canGoBack: false, canGoForward: true },
    ],
    [
      "browser Forward moves forward",
      "/a",
      [
        ["/b", "push"],
        ["/a", "none"],
        ["/b", "none"],
      ],
      { stack: ["/a", "/b"], position: 1, canGoBack: true, canGoForward: false },
    ],
    ["the same path again changes nothing", "/a", [["/a", "push"]], { stack: ["/a"], position: 0, canGoBack: false, canGoForward: false }],
    [
      "a traversal to an unknown path appends it",
      "/a",
      [
        ["/b", "push"],
        ["/z", "none"],
      ],
      { stack: ["/a", "/b", "/z"], position: 2, canGoBack: true, canGoForward: false },
    ],
    [
      "replace in the middle keeps the forward entries",
      "/a",
      [
        ["/b", "push"],
        ["/a", "none"],
        ["/x", "replace"],
      ],
      { stack: ["/x", "/b"], position: 0, canGoBack: false, canGoForward: true },
    ],
  ])("%s", (_name, start, steps, expected) => {
    expect(run(start, steps)).toEqual(expected);
  });

  it("never changes the stack it was given", () => {
    const stack = ["/a", "/b"];
    resolveNavStep(stack, 1, "/c", "push");
    resolveNavStep(stack, 1, "/x", "replace");
    expect(stack).toEqual(["/a", "/b"]);
  });
});
