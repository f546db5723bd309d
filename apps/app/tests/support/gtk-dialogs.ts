// Answering the real GTK file dialogs of a program under test: find the
// window the program opened, then type into it through xdotool.
import { execFileSync } from "node:child_process";

/** The visible windows of a process on the X server. */
export function windowsOf(pid: number): string[] {
  try {
    return execFileSync("xdotool", ["search", "--onlyvisible", "--pid", String(pid)], { encoding: "utf8" })
      .trim()
      .split(/\s+/)
      .filter(Boolean);
  } catch {
    return [];
  }
}

const KEY_NAMES: Record<string, string> = { "/": "slash", "-": "minus", ".": "period", _: "underscore" };

/** A text as key names, one per character (typing through key names avoids keymap remapping). */
function keysOf(text: string): string[] {
  return [...text].map((c) => KEY_NAMES[c] ?? c);
}

/**
 * Steps that type a path into a file dialog one folder at a time, waiting
 * after each "/" until the dialog has listed that folder: its inline
 * completion, computed late on a busy machine, would otherwise overwrite
 * characters typed meanwhile.
 */
export function typePath(text: string): string[][] {
  const steps: string[][] = [];
  for (const part of text.split(/(?<=\/)/)) {
    steps.push(["key", "--delay", "40", ...keysOf(part)]);
    if (part.endsWith("/")) steps.push(["sleep", "0.7"]);
  }
  return steps;
}

/** Waits for a window the program did not show before, and types into it. */
export async function answerDialog(pid: number, before: string[], keys: string[][]): Promise<void> {
  const until = Date.now() + 15_000;
  let dialog: string | undefined;
  while (!dialog) {
    dialog = windowsOf(pid).find((w) => !before.includes(w));
    if (!dialog) {
      if (Date.now() > until) throw new Error("no dialog appeared");
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  await new Promise((r) => setTimeout(r, 500));
  for (const step of keys) {
    if (step[0] === "sleep") {
      await new Promise((r) => setTimeout(r, 1000 * Number(step[1])));
      continue;
    }
    execFileSync("xdotool", ["windowfocus", "--sync", dialog, ...step]);
    await new Promise((r) => setTimeout(r, 300));
  }
}
