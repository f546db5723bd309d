// The database open that the page's entry starts before the bulk of its code
// is evaluated. Inside the desktop shell the open runs in the native process,
// so it can proceed while this page is still busy evaluating its modules;
// the data layer's own open, which comes once they have run, then takes this
// same request instead of sending a second one.
import { getCustomDataDir } from "@/lib/prefs";
import { invoke, isDesktopShell } from "@/platform/shell";

type EarlyOpen = { customDir: string | null; reply: Promise<unknown> };

let early: EarlyOpen | null = null;

/** Sends the shell's `db_init` now, once per page, inside the desktop shell only. */
export function openDatabaseEarly(): void {
  if (early || !isDesktopShell()) return;
  // As the data layer sends it: an empty remembered folder is the default one.
  const customDir = getCustomDataDir() || null;
  const reply = invoke("db_init", { customDir });
  // Its outcome is read later by the data layer's open; until then a failure
  // is not an unhandled rejection (which would drop the launch screen).
  reply.catch(() => undefined);
  early = { customDir, reply };
}

/**
 * The reply of the early open for the same folder, handed out once; null when
 * none was sent or it was for another folder (then the caller sends its own).
 */
export function takeEarlyOpen(customDir: string | null): Promise<unknown> | null {
  const taken = early;
  early = null;
  return taken && taken.customDir === customDir ? taken.reply : null;
}

/** Forgets an early open that was not taken (tests). */
export function forgetEarlyOpen(): void {
  early = null;
}
