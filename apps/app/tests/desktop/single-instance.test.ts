// Two copies of the program on one data folder: the second start hands over
// to the running window and exits, so two memories never write one database.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, describe, expect, it } from "vitest";

import { programPath } from "../support/webdriver";

const homes: string[] = [];
afterAll(() => {
  for (const home of homes) rmSync(home, { recursive: true, force: true });
});

// Run inside a private session bus: the first copy starts, the script waits
// until it has registered, starts a second copy on the same folder and on
// another, and reports how each ended.
const SCENARIO = `
  set -u
  "$PROGRAM" 2>/dev/null & first=$!
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \\
      org.freedesktop.DBus.ListNames 2>/dev/null | grep -q "\\.d[0-9a-f]\\{16\\}" && break
    sleep 0.2
  done
  timeout 20 "$PROGRAM" 2>/dev/null; echo "second:$?"
  XDG_DATA_HOME="$OTHER_HOME" HOME="$OTHER_HOME" timeout 5 "$PROGRAM" 2>/dev/null; echo "other-folder:$?"
  kill -0 "$first" 2>/dev/null && echo "first:running"
  kill "$first"; wait "$first" 2>/dev/null
  true
`;

describe("a second start on the same data folder", () => {
  it("exits at once and leaves the running copy alone; a copy on another folder starts", () => {
    if (!existsSync(programPath)) throw new Error(`program not built: ${programPath}`);
    const home = mkdtempSync(path.join(tmpdir(), "morvanith-single-"));
    const other = mkdtempSync(path.join(tmpdir(), "morvanith-single-other-"));
    homes.push(home, other);
    const out = execFileSync("dbus-run-session", ["--", "bash", "-c", SCENARIO], {
      env: { ...process.env, PROGRAM: programPath, XDG_DATA_HOME: home, HOME: home, OTHER_HOME: other },
      encoding: "utf8",
      timeout: 60_000,
    });
    expect(out).toContain("second:0");
    // `timeout` ends the copy on the other folder: it was running, not handing over.
    expect(out).toContain("other-folder:124");
    expect(out).toContain("first:running");
  });
});
