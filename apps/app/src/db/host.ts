// Where the database lives when nobody chose a host: inside the desktop shell,
// the native commands; the in-browser database comes with the browser build.
import type { DbHost } from "@/db/adapter";
import type { NativeInvoke } from "@/db/runner";
import { isDesktopShell } from "@/lib/platform";
import { getCustomDataDir } from "@/lib/prefs";

type ShellInternals = { invoke: (cmd: string, args?: Record<string, unknown>) => Promise<unknown> };

// Looked up per call, as the shell's own bindings do: the internals object is
// injected before any page script runs and never replaced.
const shellInvoke: NativeInvoke = (cmd, args) =>
  (window as unknown as { __MORVANITH_INTERNALS__: ShellInternals }).__MORVANITH_INTERNALS__.invoke(cmd, args);

export function defaultDbHost(): DbHost {
  if (isDesktopShell()) return { kind: "native", invoke: shellInvoke, customDataDir: getCustomDataDir };
  throw new Error("[db] no local database in a plain browser yet");
}
