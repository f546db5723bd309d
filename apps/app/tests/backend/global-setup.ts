// One throw-away PostgreSQL cluster for the whole run, with the project's
// migrations applied to a template database; each test file clones its own
// database from it (see tests/support/stand-in.ts).
import type { TestProject } from "vitest/node";

import { startCluster } from "../../../../backend/stand-in/cluster.mjs";
import { createDatabase, migrate } from "../../../../backend/stand-in/server.mjs";

export const TEMPLATE_DATABASE = "morvanith_template";

export default async function setup(project: TestProject) {
  const cluster = await startCluster();
  try {
    await migrate(await createDatabase(cluster.url(), TEMPLATE_DATABASE));
  } catch (error) {
    cluster.stop();
    throw error;
  }
  project.provide("postgresAdminUrl", cluster.url());
  return () => cluster.stop();
}

declare module "vitest" {
  export interface ProvidedContext {
    postgresAdminUrl: string;
  }
}
