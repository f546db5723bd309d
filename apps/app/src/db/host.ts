// Where the database lives when nobody chose a host: inside the desktop shell,
// the native commands; in a plain browser, the in-browser engine, whose code
// is loaded only there.
import { takeEarlyOpen } from "@/db/early-open";
import type { DbHost, NativeInvoke } from "@/db/runner";
import { getCustomDataDir } from "@/lib/prefs";
import { invoke, isDesktopShell } from "@/platform/shell";

/** The shell's commands, with the open the entry already started answering the first `db_init` for its folder. */
const nativeInvoke: NativeInvoke = (cmd, args) => {
  const started = cmd === "db_init" ? takeEarlyOpen((args.customDir as string | null | undefined) ?? null) : null;
  return started ?? invoke(cmd, args);
};

export function defaultDbHost(): DbHost {
  if (isDesktopShell()) return { kind: "native", invoke: nativeInvoke, customDataDir: getCustomDataDir };
  return { kind: "browser", open: async () => (await import("@/db/web/open")).browserDbHost.open() };
}
