// Run once before the `db` project: every file there talks to the real
// encrypted database through the native harness, so without the native build
// the whole project fails here with one message instead of once per file.
import { dbcliAvailable, dbcliPath } from "./dbcli";

export default function setup(): void {
  if (!dbcliAvailable()) {
    throw new Error(`[db] the native build is missing: ${dbcliPath()} does not exist. Run \`make build\` first, or set MORVANITH_BUILD_DIR to a native build folder.`);
  }
}
