// What the update card and the settings row show for a state of the flow.
import type { Locale } from "@/lib/languages";

import type { UpdateFields } from "./state";
import { UPDATE_COPY, UPDATE_ROW_COPY } from "./texts";

export type CardAction = { kind: "update" | "restart"; label: string };

export type CardContent = {
  title: string;
  subtitle: string | null;
  action: CardAction | null;
  /** The bar's fill in whole percent, and its label (none while the size is unknown). */
  progress: { percent: number; label: string | null } | null;
};

type CardInput = Pick<UpdateFields, "phase" | "version" | "progress" | "error">;

/** The card for a state, or null when no card shows. */
export function cardContent(state: CardInput, locale: Locale): CardContent | null {
  const t = UPDATE_COPY[locale];
  const card = (title: string, subtitle: string | null = null, action: CardAction | null = null, progress: CardContent["progress"] = null): CardContent => ({
    title,
    subtitle,
    action,
    progress,
  });
  switch (state.phase) {
    case "available":
      if (state.error === "download") return card(t.failed, null, { kind: "update", label: t.retry });
      if (state.error === "install") return card(t.installFailed, null, { kind: "update", label: t.retry });
      return state.version === null ? null : card(t.ready(state.version), t.subtitle, { kind: "update", label: t.update });
    case "checking":
      return state.version === null ? null : card(t.ready(state.version), t.subtitle);
    case "downloading": {
      if (state.progress === null) return card(t.downloading, null, null, { percent: 0, label: null });
      const percent = Math.round(100 * Math.min(1, Math.max(0, state.progress)));
      return card(t.downloading, null, null, { percent, label: `${percent}%` });
    }
    case "installing":
      return card(t.installing);
    case "ready":
      return card(state.version === null ? t.restartHint : t.ready(state.version), state.error === "install" ? t.restartFailed : t.restartHint, {
        kind: "restart",
        label: t.restart,
      });
    default:
      return null;
  }
}

export type SettingsStatus = "checking" | "failed" | "found" | "downloading" | "installing" | "ready" | "upToDate" | null;

/** The settings row's status for a state. */
export function settingsStatus(state: Pick<UpdateFields, "phase" | "error" | "lastSuccessAt">): SettingsStatus {
  switch (state.phase) {
    case "checking":
      return "checking";
    case "error":
      return state.error === "check" ? "failed" : null;
    case "available":
      return state.error === "check" ? "failed" : "found";
    case "downloading":
      return "downloading";
    case "installing":
      return "installing";
    case "ready":
      return "ready";
    case "idle":
      return state.lastSuccessAt !== null ? "upToDate" : null;
  }
}

export function installingLabel(locale: Locale): string {
  return UPDATE_COPY[locale].installing;
}

/** The settings row's text for a copy that does not update itself, else null (the row then shows the flow's status). */
export function unavailableLabel(state: Pick<UpdateFields, "unavailable">, locale: Locale): string | null {
  const t = UPDATE_ROW_COPY[locale];
  if (state.unavailable === "not-set-up") return t.notSetUp;
  if (state.unavailable === "system-packages") return t.systemPackages;
  return null;
}
