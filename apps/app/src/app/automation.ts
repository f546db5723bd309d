// A small hook for automated tests of the running program (Chromium through
// Playwright, the desktop program through WebKitWebDriver). Both set
// navigator.webdriver; an ordinary start never gets the hook. It offers only
// what the user can do anyway: the in-memory interface scale, the data folder
// choice and the JSON export and import (the files the user picks, or files
// inside the data folder the file plugin already allows), and a count of the
// planner's rows to check them by.
import { clampUiScale } from "@/theme/tokens";
import type { ThemeId } from "@/types/records";

type Summary = { ready: boolean; name: string; tasks: number; ledger: number; habits: number };

type AutomationHooks = {
  setUiScale: (scale: number) => Promise<void>;
  /** Starts collecting the timings hot paths report (see lib/timing); returns nothing. */
  collectTimings: () => Promise<void>;
  /** The timings collected since, by name; collecting stops. */
  takeTimings: () => Promise<Record<string, number[]>>;
  summary: () => Promise<Summary>;
  setProfileName: (name: string) => Promise<void>;
  /** The appearance setting, as the settings screen sets it. */
  setTheme: (theme: string) => Promise<void>;
  /** The palette and the penalties switch, as the settings screen sets them. */
  setPreferences: (prefs: { theme?: string; penaltiesEnabled?: boolean }) => Promise<void>;
  chooseDataDir: () => Promise<string | null>;
  /** Export through the save dialog; true when saved. */
  exportToFile: (fileName: string) => Promise<boolean>;
  /** Import through the open dialog; null when nothing was chosen. */
  importFromFile: () => Promise<string | null>;
  /** Export to a path the file plugin allows, with the time it took from building the text to the file on disk. */
  exportToPath: (path: string) => Promise<{ ms: number; chars: number }>;
  /** The text `exportState` gives now. */
  exportText: () => Promise<string>;
  /** Import a file the file plugin allows, read as the settings screen reads one; `ms` counts from the file parsed to the result. */
  importFromPath: (path: string) => Promise<{ result: string; ms: number; readMs: number }>;
  /** The same import, the file read whole as the text of one reply and parsed at once: the benchmarks' baseline. */
  importFromPathAsText: (path: string) => Promise<{ result: string; ms: number; readMs: number }>;
};

async function store() {
  const { useAppStore } = await import("@/store");
  const state = useAppStore.getState();
  if (!state.ready) throw new Error("[automation] the store is not ready");
  return useAppStore;
}

let timings: Record<string, number[]> = {};

export function exposeAutomationHooks(): void {
  if (typeof window === "undefined" || typeof navigator === "undefined" || !navigator.webdriver) return;
  const hooks: AutomationHooks = {
    setUiScale: async (scale) => {
      const { useAppStore } = await import("@/store");
      useAppStore.setState((s) => ({ settings: { ...s.settings, uiScale: clampUiScale(scale) } }));
    },
    collectTimings: async () => {
      const { setTimingSink } = await import("@/lib/timing");
      timings = {};
      setTimingSink((name, ms) => (timings[name] ??= []).push(ms));
    },
    takeTimings: async () => {
      const { setTimingSink } = await import("@/lib/timing");
      setTimingSink(null);
      const out = timings;
      timings = {};
      return out;
    },
    summary: async () => {
      const { useAppStore } = await import("@/store");
      const s = useAppStore.getState();
      return { ready: s.ready, name: s.profile.name, tasks: s.tasks.length, ledger: s.ledger.length, habits: s.habits.length };
    },
    setProfileName: async (name) => {
      (await store()).getState().setProfileName(name);
    },
    setTheme: async (theme) => {
      (await store()).getState().updateSettings({ theme: theme as ThemeId });
    },
    setPreferences: async ({ theme, penaltiesEnabled }) => {
      const patch: { theme?: ThemeId; penaltiesEnabled?: boolean } = {};
      if (typeof theme === "string") patch.theme = theme as ThemeId;
      if (typeof penaltiesEnabled === "boolean") patch.penaltiesEnabled = penaltiesEnabled;
      (await store()).getState().updateSettings(patch);
    },
    chooseDataDir: async () => (await import("@/db/data-dir")).chooseDataDir(),
    exportToFile: async (fileName) => {
      const pieces = (await store()).getState().exportPieces();
      return (await import("@/db/json-files")).exportToJsonFile(pieces, fileName);
    },
    importFromFile: async () => {
      const file = await (await import("@/db/json-files")).importFromJsonFile();
      if (file === null) return null;
      return file.json ? (await store()).getState().importDocument(file.value) : "invalid";
    },
    exportToPath: async (path) => {
      const { replaceTextFile } = await import("@/platform/plugins/fs");
      const s = await store();
      let chars = 0;
      const start = performance.now();
      // As the settings screen saves it: built piece by piece while the first pieces are written.
      const pieces = s.getState().exportPieces();
      await replaceTextFile(
        path,
        (function* () {
          for (const piece of pieces) {
            chars += piece.length;
            yield piece;
          }
        })(),
      );
      return { ms: performance.now() - start, chars };
    },
    exportText: async () => (await store()).getState().exportState(),
    importFromPath: async (path) => {
      const { readFileStream } = await import("@/platform/plugins/fs");
      const { parseImportFile } = await import("@/db/json-files");
      const s = await store();
      const read = performance.now();
      // As the settings screen reads a chosen file: parsed while its bytes arrive.
      const file = await parseImportFile(await readFileStream(path));
      const start = performance.now();
      const result = file.json ? await s.getState().importDocument(file.value) : "invalid";
      return { result, ms: performance.now() - start, readMs: start - read };
    },
    importFromPathAsText: async (path) => {
      const { readTextFile } = await import("@/platform/plugins/fs");
      const s = await store();
      const read = performance.now();
      const text = await readTextFile(path);
      const start = performance.now();
      const result = await s.getState().importState(text);
      return { result, ms: performance.now() - start, readMs: start - read };
    },
  };
  (window as unknown as { __MORVANITH_AUTOMATION__?: AutomationHooks }).__MORVANITH_AUTOMATION__ = hooks;
}
