// The in-app updater, a feature above the settings, handed in by the
// composition root and loaded on first use. A build without it has no
// updates section: the row exists only where the program can update itself.
import { useEffect, useState, useSyncExternalStore } from "react";

import type { Locale } from "@/lib/languages";

import { SETTINGS_COPY } from "./texts";

export type UpdatePhase = "idle" | "checking" | "available" | "downloading" | "installing" | "ready" | "error";

export type UpdateState = {
  phase: UpdatePhase;
  version: string | null;
  error: null | "check" | "download" | "install";
  lastSuccessAt: number | null;
  unavailable: null | "not-set-up" | "system-packages";
};

export type SettingsStatus = "checking" | "failed" | "found" | "downloading" | "installing" | "ready" | "upToDate" | null;

/** What the settings screen expects of the updates feature's index. */
export interface UpdatesModule {
  updatesSupported(): boolean;
  useUpdateStore: {
    getState(): UpdateState & { check(options: { manual: boolean }): unknown; restart(): unknown };
    subscribe(listener: () => void): () => void;
  };
  settingsStatus(state: UpdateState): SettingsStatus;
  installingLabel(locale: Locale): string;
  unavailableLabel(state: UpdateState, locale: Locale): string | null;
}

let loader: (() => Promise<UpdatesModule>) | null = null;
let loaded: UpdatesModule | null = null;
let loading: Promise<UpdatesModule | null> | null = null;

/** Called once by the composition root at start. */
export function registerUpdates(load: (() => Promise<UpdatesModule>) | null): void {
  loader = load;
}

function load(): Promise<UpdatesModule | null> {
  if (!loader) return Promise.resolve(null);
  loading ??= loader().then(
    (m) => (loaded = m),
    () => null,
  );
  return loading;
}

export type Updates = {
  supported: boolean;
  module: UpdatesModule;
  state: UpdateState;
  check: (options: { manual: boolean }) => void;
  restart: () => void;
};

const noop = () => () => {};

/** The updater's state, or null while it loads or when the build has none. */
export function useUpdates(): Updates | null {
  const [module, setModule] = useState<UpdatesModule | null>(loaded);
  useEffect(() => {
    if (module) return;
    let live = true;
    void load().then((m) => live && setModule(m));
    return () => {
      live = false;
    };
  }, [module]);
  const state = useSyncExternalStore(module ? module.useUpdateStore.subscribe : noop, () => module?.useUpdateStore.getState() ?? null);
  if (!module || !state) return null;
  return {
    supported: module.updatesSupported(),
    module,
    state,
    check: (options) => void module.useUpdateStore.getState().check(options),
    restart: () => void module.useUpdateStore.getState().restart(),
  };
}

/** The updates row's description for the updater's state. */
export function updateStatusText(updates: Pick<Updates, "module" | "state">, locale: Locale): string {
  const t = SETTINGS_COPY[locale];
  const unavailable = updates.module.unavailableLabel(updates.state, locale);
  if (unavailable) return unavailable;
  switch (updates.module.settingsStatus(updates.state)) {
    case "checking":
      return t.checking;
    case "upToDate":
      return t.upToDate;
    case "found":
      return t.updateFound(updates.state.version ?? "");
    case "downloading":
      return t.downloading;
    case "installing":
      return updates.module.installingLabel(locale);
    case "ready":
      return t.restartToApply;
    case "failed":
      return t.updateFailed;
    default:
      return "";
  }
}
