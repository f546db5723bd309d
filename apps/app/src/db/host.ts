// Where the database lives when nobody chose a host: inside the desktop shell,
// the native commands; the in-browser database comes with the browser build.
import type { DbHost, NativeInvoke } from "@/db/runner";
import { getCustomDataDir } from "@/lib/prefs";
import { invoke, isDesktopShell } from "@/platform/shell";

export function defaultDbHost(): DbHost {
  if (isDesktopShell()) return { kind: "native", invoke: invoke as NativeInvoke, customDataDir: getCustomDataDir };
  throw new Error("[db] no local database in a plain browser yet");
}
