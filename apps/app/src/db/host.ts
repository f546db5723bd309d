// Where the database lives when nobody chose a host: the desktop shell's
// native commands. The in-browser database comes with the browser build.
import type { DbHost } from "@/db/adapter";

export function defaultDbHost(): DbHost {
  throw new Error("[db] no database host for this page");
}
