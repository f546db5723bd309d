// A stand-in of the hosted backend for one test file: its own database,
// cloned from the migrated template of the backend project's global setup.
import { randomBytes } from "node:crypto";

import { inject } from "vitest";

import { createDatabase, dropDatabase, startStandIn, type StandIn, type StandInSettings } from "../../../../backend/stand-in/server.mjs";

export type { StandIn } from "../../../../backend/stand-in/server.mjs";

export interface StandInHandle extends StandIn {
  /** The test file's own database, for a second stand-in over the same accounts. */
  databaseUrl: string;
  /** Every request line the stand-in answered, "METHOD path status". */
  requests: string[];
  stop(): Promise<void>;
}

export async function startTestStandIn(settings: Partial<StandInSettings> = {}): Promise<StandInHandle> {
  const adminUrl = inject("postgresAdminUrl");
  const name = `t_${randomBytes(6).toString("hex")}`;
  const databaseUrl = await createDatabase(adminUrl, name, "morvanith_template");
  const requests: string[] = [];
  const standIn = await startStandIn({ databaseUrl, settings, log: (line) => requests.push(line) });
  return Object.assign(standIn, {
    databaseUrl,
    requests,
    async stop() {
      await standIn.close();
      await dropDatabase(adminUrl, name);
    },
  });
}
