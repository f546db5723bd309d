// The pieces of later subsystems that the root layout mounts or starts, found
// by their module paths. A subsystem joins by creating its module at the path
// below with the named export; until then its slot stays empty. Each module is
// its own lazily loaded chunk, so none of them delays the first frame.
import { lazy, Suspense, useEffect, type ComponentType } from "react";

type Loader = () => Promise<Record<string, unknown>>;

const modules = import.meta.glob([
  "/src/sync/store.ts",
  "/src/sync/push-token.ts",
  "/src/reminders/reconcile.ts",
  "/src/reminders/notifications.ts",
  "/src/updates/UpdateCard.tsx",
  "/src/updates/InstallCard.tsx",
  "/src/onboarding/RootCoach.tsx",
  "/src/onboarding/tour.ts",
  "/src/onboarding/Welcome.tsx",
  "/src/onboarding/store.ts",
  "/src/onboarding/HelpHint.tsx",
  "/src/onboarding/XpGuideHint.tsx",
  "/src/palette/CommandPalette.tsx",
  "/src/shortcuts/ShortcutsHost.tsx",
  "/src/integrations/google-calendar/GoogleAutoPull.tsx",
  "/src/chrome/MobileTopBar.tsx",
  "/src/chrome/BottomTabBar.tsx",
  "/src/chrome/tab-bar.ts",
]) as Record<string, Loader>;

export function hasModule(path: string): boolean {
  return Object.hasOwn(modules, path);
}

export function loadModule(path: string): Promise<Record<string, unknown> | null> {
  const load = modules[path];
  return load ? load() : Promise.resolve(null);
}

const components = new Map<string, ComponentType<Record<string, unknown>>>();

function lazyExport(path: string, name: string): ComponentType<Record<string, unknown>> | null {
  if (!hasModule(path)) return null;
  const key = `${path}#${name}`;
  let c = components.get(key);
  if (!c) {
    c = lazy(async () => {
      const m = (await loadModule(path)) ?? {};
      const found = m[name] as ComponentType<Record<string, unknown>> | undefined;
      return { default: found ?? (() => null) };
    });
    components.set(key, c);
  }
  return c;
}

/** Renders the named component of a later subsystem, or nothing while it does not exist. */
export function Mount({ path, name, props = {} }: { path: string; name: string; props?: Record<string, unknown> }) {
  const C = lazyExport(path, name);
  if (!C) return null;
  return (
    <Suspense fallback={null}>
      <C {...props} />
    </Suspense>
  );
}

export const MOUNT = {
  updateCard: ["/src/updates/UpdateCard.tsx", "UpdateCard"],
  installCard: ["/src/updates/InstallCard.tsx", "InstallCard"],
  rootCoach: ["/src/onboarding/RootCoach.tsx", "RootCoach"],
  welcome: ["/src/onboarding/Welcome.tsx", "Welcome"],
  commandPalette: ["/src/palette/CommandPalette.tsx", "CommandPalette"],
  shortcutsHost: ["/src/shortcuts/ShortcutsHost.tsx", "ShortcutsHost"],
  googleAutoPull: ["/src/integrations/google-calendar/GoogleAutoPull.tsx", "GoogleAutoPull"],
  mobileTopBar: ["/src/chrome/MobileTopBar.tsx", "MobileTopBar"],
  bottomTabBar: ["/src/chrome/BottomTabBar.tsx", "BottomTabBar"],
} as const satisfies Record<string, readonly [string, string]>;

type Stop = (() => void) | void;

/**
 * Runs `start` of an optional module once `enabled` holds and stops it when the
 * layout goes away. A start that fails is the service's own business: its
 * module logs it.
 */
export function useOptionalService(enabled: boolean, path: string, start: (m: Record<string, unknown>) => Stop | Promise<Stop>): void {
  useEffect(() => {
    if (!enabled || !hasModule(path)) return;
    let stopped = false;
    let stop: Stop;
    void loadModule(path)
      .then(async (m) => {
        if (!m || stopped) return;
        stop = await start(m);
        if (stopped && typeof stop === "function") stop();
      })
      .catch((error: unknown) => console.error("[app] service start failed", path, error));
    return () => {
      stopped = true;
      if (typeof stop === "function") stop();
    };
    // The start function is fixed per call site.
  }, [enabled, path]); // eslint-disable-line react-hooks/exhaustive-deps
}
