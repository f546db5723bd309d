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

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

/** Whether the window is still shown, waiting up to `ms` for it to go. */
async function stillShown(pid: number, window: string, ms: number): Promise<boolean> {
  const until = Date.now() + ms;
  while (windowsOf(pid).includes(window)) {
    if (Date.now() > until) return true;
    await sleep(200);
  }
  return false;
}

/**
 * Waits for a window the program did not show before, types into it, and
 * waits for it to close. On a busy machine the dialog's inline completion can
 * still overwrite a typed character; a dialog left open that way gets its
 * field selected and the keys typed again.
 */
export async function answerDialog(pid: number, before: string[], keys: string[][]): Promise<void> {
  const until = Date.now() + 15_000;
  let dialog: string | undefined;
  while (!dialog) {
    dialog = windowsOf(pid).find((w) => !before.includes(w));
    if (!dialog) {
      if (Date.now() > until) throw new Error("no dialog appeared");
      await sleep(100);
    }
  }
  await sleep(500);
  for (let attempt = 0; attempt < 3; attempt++) {
    const steps = attempt === 0 || keys[0]?.[1] === "ctrl+a" ? keys : [["key", "ctrl+a"], ...keys];
    for (const step of steps) {
      if (step[0] === "sleep") {
        await sleep(1000 * Number(step[1]));
        continue;
      }
      execFileSync("xdotool", ["windowfocus", "--sync", dialog, ...step]);
      await sleep(300);
    }
    if (!(await stillShown(pid, dialog, 10_000))) return;
  }
  throw new Error("the dialog stayed open after three answers");
}
