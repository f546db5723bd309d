import { fileURLToPath, URL } from "node:url";
import { defineConfig } from "vitest/config";

const alias = { "@": fileURLToPath(new URL("./src", import.meta.url)) };

// Projects:
// - unit: every test next to its module (node, or jsdom where a file asks for it)
// - zones: the rules that must hold in every time zone; the test script runs
//   this project once per zone with TZ set
// - browser: the built app in headless Chromium (playwright-core)
// - desktop: the real program under Xvfb through WebKitWebDriver
// - backend: the backend's SQL and the account flows, through the real client
//   library against the local stand-in; PostgreSQL is started by the setup
//   and stopped after
// - bench: benchmarks that print figures (make bench only)
export default defineConfig({
  resolve: { alias },
  test: {
    projects: [
      {
        resolve: { alias },
        // Many unit files start their own database process; on a machine whose
        // cores are all busy one case can take longer than the default 5 s.
        test: { name: "unit", include: ["src/**/*.test.{ts,tsx}"], environment: "node", setupFiles: ["tests/support/node-websocket.ts"], testTimeout: 30_000, hookTimeout: 30_000 },
      },
      { resolve: { alias }, test: { name: "zones", include: ["src/**/*.zones.test.ts"], environment: "node" } },
      {
        resolve: { alias },
        test: { name: "browser", include: ["tests/browser/**/*.test.ts"], environment: "node", fileParallelism: false, testTimeout: 60_000, hookTimeout: 120_000 },
      },
      {
        resolve: { alias },
        test: { name: "desktop", include: ["tests/desktop/**/*.test.ts"], environment: "node", fileParallelism: false, testTimeout: 60_000, hookTimeout: 120_000 },
      },
      {
        resolve: { alias },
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
        resolve: { alias },
        test: { name: "bench", include: ["bench/**/*.bench.ts"], environment: "node", fileParallelism: false, testTimeout: 600_000 },
      },
    ],
  },
});
