import { defineConfig } from "vitest/config";

import { alias, define } from "./build-settings.ts";

// The property tests take one to two seconds on an idle machine and ten times
// that on a build machine shared with compilers; a hang still fails.
const PROPERTY_TIMEOUT_MS = 30_000;

// Each project extends this file's own settings (alias and build constants).
const base = { extends: true } as const;

// Projects, one per kind of test (scripts/test.sh runs them all, `make test`
// builds first):
// - unit: every test next to its module, in node (or jsdom where a file asks
//   for it); never starts the native database harness
// - db: tests next to the store and the data layer that run against the real
//   encrypted database through the native harness (`*.db.test.ts`)
// - zones: the rules that must hold in every time zone (`*.zones.test.ts`);
//   the test script runs this project once per zone with TZ set
// - browser: the built app in headless Chromium (playwright-core), and the
//   service worker's own file in a Node context with browser stand-ins
// - desktop: the real program under Xvfb through WebKitWebDriver
// - backend: the backend's SQL and the account flows, through the real client
//   library against the local stand-in; PostgreSQL is started by the setup
//   and stopped after
// - bench: benchmarks that print figures (make bench only)
// Helpers for all of them live in tests/support.
export default defineConfig({
  resolve: { alias },
  define,
  test: {
    projects: [
      {
        ...base,
        test: {
          name: "unit",
          include: ["src/**/*.test.{ts,tsx}"],
          exclude: ["src/**/*.db.test.ts", "src/**/*.zones.test.ts"],
          environment: "node",
          setupFiles: ["tests/support/node-websocket.ts"],
          testTimeout: PROPERTY_TIMEOUT_MS,
        },
      },
      {
        ...base,
        test: { name: "db", include: ["src/**/*.db.test.ts"], environment: "node", globalSetup: ["tests/support/db-setup.ts"], testTimeout: 30_000, hookTimeout: 60_000 },
      },
      { ...base, test: { name: "zones", include: ["src/**/*.zones.test.ts"], environment: "node", testTimeout: PROPERTY_TIMEOUT_MS } },
      {
        ...base,
        test: { name: "browser", include: ["tests/browser/**/*.test.ts"], environment: "node", fileParallelism: false, testTimeout: 60_000, hookTimeout: 120_000 },
      },
      {
        ...base,
        test: { name: "desktop", include: ["tests/desktop/**/*.test.ts"], environment: "node", fileParallelism: false, testTimeout: 60_000, hookTimeout: 120_000 },
      },
      {
        ...base,
        test: {
          name: "backend",
          include: ["tests/backend/**/*.test.ts"],
          environment: "node",
          globalSetup: ["tests/backend/global-setup.ts"],
          setupFiles: ["tests/support/node-websocket.ts"],
          testTimeout: 60_000,
          hookTimeout: 120_000,
        },
      },
      {
        ...base,
        test: { name: "bench", include: ["bench/**/*.bench.ts"], environment: "node", fileParallelism: false, testTimeout: 600_000 },
      },
    ],
  },
});
