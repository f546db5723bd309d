// The update flow as a small state machine over a platform adapter, so the
// same card and settings row serve any platform that can update itself. No
// state survives a restart: every start begins at "idle" and checks at once.
import { create } from "zustand";

export type UpdatePhase = "idle" | "checking" | "available" | "downloading" | "installing" | "ready" | "error";
export type UpdateError = "check" | "download" | "install";

export type InstallResult = "needs-restart" | "installed" | "cancelled" | "permission-pending";

/** Why this copy does not update itself: no release key in the build, or the system's packages update it. */
export type UpdateUnavailable = "not-set-up" | "system-packages";

/** An adapter's check when the platform will never offer this copy an update. */
export class UpdatesUnavailableError extends Error {
  override name = "UpdatesUnavailableError";
  constructor(readonly kind: UpdateUnavailable) {
    super(`updates are unavailable: ${kind}`);
  }
}

/** What a platform offers the flow. */
export interface UpdateAdapter {
  /** The newest release, or null when none is newer than the running version. */
  check(): Promise<{ version: string } | null>;
  /** Fetches the release the last check found; `onProgress` gets a fraction, or null while the size is unknown. */
  download(onProgress: (fraction: number | null) => void): Promise<void>;
  install(options: { openSettings: boolean }): Promise<InstallResult>;
  restart(): Promise<void>;
}

export type UpdateFields = {
  phase: UpdatePhase;
  version: string | null;
  /** Download progress 0–1; null when the size is unknown. */
  progress: number | null;
  error: UpdateError | null;
  lastCheckAt: number | null;
  lastSuccessAt: number | null;
  /** Set once a check learned that this copy is never offered updates; no check runs after that. */
  unavailable: UpdateUnavailable | null;
};

export type UpdateState = UpdateFields & {
  check(options?: { manual?: boolean }): Promise<void>;
  update(): Promise<void> | undefined;
  restart(): Promise<void>;
  onForeground(): void;
};

/** An automatic check is due when none was made or 6 hours passed since the last. */
export const CHECK_INTERVAL_MS = 21_600_000;

/** The release channel; only the phone's manifest path reads it. */
export const updateChannel = "prod" as "prod" | "test";

const INITIAL: UpdateFields = { phase: "idle", version: null, progress: null, error: null, lastCheckAt: null, lastSuccessAt: null, unavailable: null };

// Flow-private: none of this is visible state.
let adapter: UpdateAdapter | null = null;
let downloaded = false;
let waitingForPermission = false;
let inFlight: Promise<void> | null = null;
// Tells an answer of a replaced adapter from a current one.
let generation = 0;

export function shouldAutoCheck(lastCheckAt: number | null, now: number): boolean {
  return lastCheckAt === null || now - lastCheckAt >= CHECK_INTERVAL_MS;
}

const VERSION = /^(\d+)\.(\d+)\.(\d+)$/;

/** True when both are three dotted decimal numbers and `candidate` is greater. */
export function isNewerVersion(candidate: string, current: string): boolean {
  const a = VERSION.exec(candidate);
  const b = VERSION.exec(current);
  if (!a || !b) return false;
  for (let i = 1; i <= 3; i++) {
    const x = Number(a[i]);
    const y = Number(b[i]);
    if (x !== y) return x > y;
  }
  return false;
}

export const useUpdateStore = create<UpdateState>()((set, get) => {
  async function runUpdate(resumed: boolean): Promise<void> {
    const own = adapter;
    const gen = generation;
    if (!own) return;
    const stale = () => gen !== generation;
    waitingForPermission = false;
    if (!downloaded) {
      set({ phase: "downloading", progress: null, error: null });
      try {
        await own.download((fraction) => {
          if (!stale()) set({ progress: fraction });
        });
      } catch (error) {
        if (stale()) return;
        console.warn("[updates] download failed", error);
        set({ phase: "available", progress: null, error: "download" });
        return;
      }
      if (stale()) return;
      downloaded = true;
    }
    set({ phase: "installing", progress: null, error: null });
    let result: InstallResult;
    try {
      result = await own.install({ openSettings: !resumed });
    } catch (error) {
      if (stale()) return;
      console.warn("[updates] install failed", error);
      downloaded = false;
      set({ phase: "available", error: "install" });
      return;
    }
    if (stale()) return;
    if (result === "needs-restart") set({ phase: "ready" });
    else if (result === "cancelled") set({ phase: "available" });
    else if (result === "permission-pending") {
      waitingForPermission = !resumed;
      set({ phase: "available" });
    }
    // "installed": the phase stays "installing"; a return to the foreground puts it back.
  }

  function startTask(resumed: boolean): Promise<void> {
    const task = runUpdate(resumed).finally(() => {
      if (inFlight === task) inFlight = null;
    });
    inFlight = task;
    return task;
  }

  return {
    ...INITIAL,

    async check(options) {
      const manual = options?.manual === true;
      const own = adapter;
      const from = get().phase;
      if (!own || get().unavailable !== null || (from !== "idle" && from !== "error" && from !== "available")) return;
      const now = Date.now();
      if (!manual && !shouldAutoCheck(get().lastCheckAt, now)) return;
      set(manual ? { phase: "checking", lastCheckAt: now, error: null } : { phase: "checking", lastCheckAt: now });
      const gen = generation;
      let answer: { version: string } | null;
      try {
        answer = await own.check();
      } catch (error) {
        if (gen !== generation || get().phase !== "checking") return;
        if (error instanceof UpdatesUnavailableError) {
          set({ phase: "idle", error: null, unavailable: error.kind });
          return;
        }
        if (manual) {
          console.warn("[updates] check failed", error);
          set(get().version !== null ? { phase: "available", error: "check" } : { phase: "error", error: "check" });
        } else {
          set({ phase: from });
        }
        return;
      }
      if (gen !== generation || get().phase !== "checking") return;
      const s = get();
      const isNew = answer === null || answer.version !== s.version;
      if (isNew) {
        downloaded = false;
        waitingForPermission = false;
      }
      const error = !isNew && s.error !== "check" ? s.error : null;
      set(answer ? { phase: "available", version: answer.version, error, lastSuccessAt: Date.now() } : { phase: "idle", version: null, error, lastSuccessAt: Date.now() });
    },

    update() {
      if (inFlight) return inFlight;
      if (adapter && get().phase === "available") return startTask(false);
      return undefined;
    },

    async restart() {
      const own = adapter;
      if (!own || get().phase !== "ready") return;
      set({ error: null });
      try {
        await own.restart();
      } catch (error) {
        console.warn("[updates] restart failed", error);
        set({ error: "install" });
      }
    },

    onForeground() {
      if (inFlight) return;
      if (waitingForPermission) void startTask(true);
      else if (get().phase === "installing") set({ phase: "available" });
    },
  };
});

/** Installs the platform's adapter (or none) and starts over from the initial state. */
export function setUpdateAdapter(next: UpdateAdapter | null): void {
  adapter = next;
  downloaded = false;
  waitingForPermission = false;
  inFlight = null;
  generation++;
  useUpdateStore.setState(INITIAL);
}
