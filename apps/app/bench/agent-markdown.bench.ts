// Parsing one long agent answer, the work a bubble does on every frame while
// it streams and again when a conversation is reopened: 200 KB of
// pathological emphasis and 200 KB of ordinary markdown (a bubble draws at
// most the first 20 KB; the parse stops reading markup once it has what one
// bubble draws). Budget: well under 100 ms each.
import { loadavg } from "node:os";
import { describe, it } from "vitest";

import { parseMarkdown } from "@/agent/markdown";

import { median } from "./support";

const RUNS = 9;
const SIZE = 200_000;

function fill(unit: string): string {
  return unit.repeat(Math.ceil(SIZE / unit.length)).slice(0, SIZE);
}

const CASES: [string, string][] = [
  ["openers without closers", fill("*a ")],
  ["underscores without closers", fill("_a ")],
  ["bold pairs around openers", fill("**a *")],
  ["space-less markup", fill("**a*")],
  ["ordinary answer", fill("## Week plan\n- **Mon**: run 5 km, then *stretch*\n- Tue: `review` the budget\n\nSome plain words to read.\n")],
];

describe("agent markdown", () => {
  it("parses 200 KB answers", () => {
    for (const [name, text] of CASES) {
      parseMarkdown(text);
      const times: number[] = [];
      for (let i = 0; i < RUNS; i++) {
        const started = performance.now();
        parseMarkdown(text);
        times.push(performance.now() - started);
      }
      console.log(
        `[bench] agent markdown, ${name}: ${median(times).toFixed(1)} ms for ${SIZE / 1000} KB (budget 100 ms; median of ${RUNS}; load average ${loadavg()[0].toFixed(1)})`,
      );
    }
  });
});
