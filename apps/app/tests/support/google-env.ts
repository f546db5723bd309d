// The Calendar integration's environment for tests on the real database:
// Google and the token broker are the stand-in, the account is a fixed
// signed-in session (or none), and the loopback consent runs for real — a
// listener on 127.0.0.1, the consent page's redirect followed as a browser
// would, the state checked by the program's own code.
import { createServer } from "node:http";
import type { AddressInfo } from "node:net";

import { runLoopbackAuth, type LoopbackPlatform } from "@/auth/loopback";
import type { GoogleEnvironment } from "@/integrations/google-calendar/config";

import type { GoogleStandIn } from "./google-stand-in";

/** A loopback listener and a "browser" that opens the consent address and follows its redirect. */
export function loopbackPlatform(): LoopbackPlatform & { opened: string[] } {
  const servers = new Map<number, ReturnType<typeof createServer>>();
  const handlers = new Set<(url: string) => void>();
  const opened: string[] = [];
  return {
    opened,
    async start() {
      const server = createServer((req, res) => {
        res.end("You can close this tab.");
        for (const h of handlers) h(`http://127.0.0.1:${(server.address() as AddressInfo).port}${req.url}`);
      });
      await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
      const port = (server.address() as AddressInfo).port;
      servers.set(port, server);
      return port;
    },
    async cancel(port) {
      const server = servers.get(port);
      servers.delete(port);
      await new Promise<void>((resolve) => (server ? server.close(() => resolve()) : resolve()));
    },
    async onUrl(handler) {
      handlers.add(handler);
      return () => handlers.delete(handler);
    },
    async openUrl(url) {
      opened.push(url);
      const consent = await fetch(url, { redirect: "manual" });
      const location = consent.headers.get("location");
      if (location) await fetch(location);
    },
  };
}

export interface TestGoogleEnvironment extends GoogleEnvironment {
  signedIn: boolean;
  syncRequests: number;
  platform: ReturnType<typeof loopbackPlatform>;
  clock: { offsetMs: number };
}

export function standInEnvironment(g: GoogleStandIn): TestGoogleEnvironment {
  const platform = loopbackPlatform();
  const env: TestGoogleEnvironment = {
    signedIn: true,
    syncRequests: 0,
    platform,
    clock: { offsetMs: 0 },
    fetch: (...args) => fetch(...args),
    origins: { accounts: g.origin, oauth: g.origin, api: g.origin },
    backend: { url: g.origin, key: "sb_publishable_test" },
    desktopShell: () => true,
    plainWeb: () => false,
    backendAccessToken: async () => (env.signedIn ? "backend-session-token" : null),
    reconciledOnce: async () => true,
    syncNow: async () => {
      env.syncRequests++;
    },
    runLoopback: (prepare) => runLoopbackAuth(prepare, platform, 10_000),
    now: () => Date.now() + env.clock.offsetMs,
  };
  return env;
}
