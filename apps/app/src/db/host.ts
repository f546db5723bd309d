// Where the database lives when nobody chose a host: inside the desktop shell,
// the native commands; in a plain browser, the in-browser engine, whose code
// is loaded only there.
import type { DbHost, NativeInvoke } from "@/db/runner";
import { getCustomDataDir } from "@/lib/prefs";
import { invoke, isDesktopShell } from "@/platform/shell";

export function defaultDbHost(): DbHost {
  if (isDesktopShell()) return { kind: "native", invoke: invoke as NativeInvoke, customDataDir: getCustomDataDir };
  return { kind: "browser", open: async () => (await import("@/db/web/open")).browserDbHost.open() };
}
