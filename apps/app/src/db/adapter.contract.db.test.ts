// The data layer against the real SQLCipher database, through the command
// harness. `make test` builds the harness first; a plain `vitest run` on a
// machine without a native build skips this file.
import { describe, it } from "vitest";

import { defineDataLayerContract } from "../../tests/support/data-layer-contract";
import { dbcliAvailable, dbcliPath, startDbCli } from "../../tests/support/dbcli";

if (dbcliAvailable() || process.env.MORVANITH_BUILD_DIR) {
  defineDataLayerContract("morvanith-dbcli", async () => {
    const cli = startDbCli();
    return { invoke: cli.invoke, close: cli.close };
  });
} else {
  describe.skip(`data layer against the real database (no ${dbcliPath()})`, () => {
    it("needs the native build", () => {});
  });
}
