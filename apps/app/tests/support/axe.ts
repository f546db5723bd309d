// The accessibility checker (axe-core) as the screen sweeps run it, in
// Chromium and in the real program: the same rules, the same findings kept.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";

export const AXE_SOURCE = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

// Rules left off, each with its reason (the rest, colour contrast among them,
// run on every screen):
// - "label-content-name-mismatch": the week strip shows "Mon 14" and is named
//   by the full date ("Monday, 14 December"), which is what a listener needs.
// - "nested-interactive": a settings row that opens an editor carries its own
//   switch (spheres); both are named and reachable by keyboard, and splitting
//   the row changes its layout for every settings screen.
export const AXE_RULES_OFF = ["label-content-name-mismatch", "nested-interactive"];

export type AxeFinding = { id: string; impact: string; nodes: string[] };

/**
 * A function body for an asynchronous page script: `arguments[0]` the rules
 * left off, the last argument the callback. Loads axe once per page (the
 * source must have been evaluated first) and answers the critical and
 * serious findings.
 */
export const AXE_RUN_SCRIPT = `
const off = arguments[0];
const done = arguments[arguments.length - 1];
window.axe
  .run(document, { resultTypes: ["violations"], rules: Object.fromEntries(off.map((id) => [id, { enabled: false }])) })
  .then((result) =>
    done(
      result.violations
        .filter((v) => v.impact === "critical" || v.impact === "serious")
        .map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.slice(0, 4).map((n) => n.target.join(" ")) })),
    ),
  )
  .catch((e) => done([{ id: "axe failed", impact: "critical", nodes: [String(e)] }]));
`;
