// What the built page evaluates before its first frame: the entry script and
// every module it imports statically, transitively. The backend client and
// the features that use it are loaded on demand (the store reaches them
// through lazy ports), so the client's code must not sit on that path.
import { readFileSync } from "node:fs";
import path from "node:path";

import { describe, expect, it } from "vitest";

import { distDir } from "../support/website-browser";

/** Static imports only: `import … from "./x.js"` and `import "./x.js"`, not `import("./x.js")`. */
function staticImports(code: string): string[] {
  return [...code.matchAll(/(?<![.\w(])import\s*(?:[\w${},*\s]+from\s*)?["'](\.\/[^"']+)["']/g)].map((m) => m[1]!);
}

function startGraph(): Map<string, string> {
  const html = readFileSync(path.join(distDir, "index.html"), "utf8");
  const entry = /<script type="module"[^>]*\ssrc="\/(assets\/[^"]+)"/.exec(html)?.[1];
  if (!entry) throw new Error("no entry script in the built page");
  const seen = new Map<string, string>();
  const queue = [entry];
  while (queue.length > 0) {
    const file = queue.pop()!;
    if (seen.has(file)) continue;
    const code = readFileSync(path.join(distDir, file), "utf8");
    seen.set(file, code);
    for (const target of staticImports(code)) queue.push(path.posix.join(path.posix.dirname(file), target));
  }
  return seen;
}

describe("the code evaluated before the first frame", () => {
  it("follows static imports and not lazy ones", () => {
    expect(staticImports(`import{a as b}from"./one.js";import"./two.js";const c=()=>import("./three.js");x.import("./four.js")`)).toEqual(["./one.js", "./two.js"]);
  });

  it("leaves out the backend client", () => {
    const graph = startGraph();
    expect(graph.size).toBeGreaterThan(5);
    const carrying = (marker: string) => [...graph].filter(([, code]) => code.includes(marker)).map(([file]) => file);
    // Names the client library carries in its own code.
    expect(carrying("supabase-js")).toEqual([]);
    expect(carrying("GoTrueClient")).toEqual([]);
  });
});
