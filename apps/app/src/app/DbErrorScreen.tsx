// The screen shown instead of the app when the local database cannot be opened.
import { useEffect, useState } from "react";

import { Dialog } from "@/components/Dialog";
import type { DbErrorReason } from "@/db/errors";
import { hasDom } from "@/lib/platform";
import { useAppStore } from "@/store";
import { Border, Functional, Surface, TextColor, Typography } from "@/theme";

import { DB_ERROR_TEXT } from "./db-error-texts";
import { FEATURES } from "./features";
import type { RecoveryChoice } from "./ports";

export type { RecoveryChoice };

// The web-storage recovery lives with the data layer's browser build; in the
// desktop shell the only error is "unknown", for which it offers Try again
// alone, as the screen does when no recovery is installed.
const recovery = FEATURES.dbRecovery;

export function recoveryChoice(error: string, enabled: boolean): RecoveryChoice {
  if (recovery) return recovery.dbRecovery(error, enabled);
  return { tryAgain: true, startFresh: false, waitForOtherTab: false };
}

function isReason(value: string): value is DbErrorReason {
  return Object.hasOwn(DB_ERROR_TEXT.en, value) && !["tryAgain", "startFresh", "confirmTitle", "confirmBody", "cancel"].includes(value);
}

const buttonStyle = {
  padding: "12px 20px",
  borderRadius: 14,
  border: `1px solid ${Border.hover}`,
  background: Surface.elevated,
  ...Typography.body,
  color: TextColor.primary,
  cursor: "pointer",
} as const;

export function DbErrorScreen({ error, detail }: { error: string; detail: string | null }) {
  const locale = useAppStore((s) => s.locale);
  const text = DB_ERROR_TEXT[locale];
  const reason: DbErrorReason = isReason(error) ? error : "unknown";
  const choice = recoveryChoice(reason, hasDom);
  const [confirm, setConfirm] = useState(false);
  const waitForOtherTab = choice.waitForOtherTab;
  useEffect(() => {
    if (!waitForOtherTab || !recovery) return;
    return recovery.retryWhenFree(() => window.location.reload());
  }, [waitForOtherTab]);
  return (
    <div
      data-db-error={reason}
      style={{ flex: 1, display: "flex", flexDirection: "column", alignItems: "center", justifyContent: "center", padding: 32, background: Surface.canvas }}
    >
      <p style={{ ...Typography.body, color: TextColor.secondary, textAlign: "center", maxWidth: 480, margin: 0 }}>{text[reason]}</p>
      {(reason === "unknown" || reason === "read-only" || reason === "storage-full") && detail ? (
        <p data-db-error-detail="" style={{ ...Typography.small, color: TextColor.muted, textAlign: "center", maxWidth: 480, margin: "12px 0 0", overflowWrap: "anywhere" }}>
          {detail}
        </p>
      ) : null}
      <div style={{ display: "flex", flexWrap: "wrap", justifyContent: "center", gap: 12, marginTop: 24 }}>
        {choice.tryAgain ? (
          <button type="button" style={buttonStyle} onClick={() => window.location.reload()}>
            {text.tryAgain}
          </button>
        ) : null}
        {choice.startFresh ? (
          <button type="button" style={buttonStyle} onClick={() => setConfirm(true)}>
            {text.startFresh}
          </button>
        ) : null}
      </div>
      <Dialog visible={confirm} onDismiss={() => setConfirm(false)} label={text.confirmTitle}>
        <div style={{ ...Typography.h2, color: TextColor.primary }}>{text.confirmTitle}</div>
        <div style={{ ...Typography.small, color: TextColor.secondary }}>{text.confirmBody}</div>
        <div style={{ display: "flex", justifyContent: "flex-end", gap: 12 }}>
          <button type="button" style={buttonStyle} onClick={() => setConfirm(false)}>
            {text.cancel}
          </button>
          <button
            type="button"
            style={{ ...buttonStyle, color: Functional.danger }}
            onClick={() => {
              recovery?.requestStartFresh();
              window.location.reload();
            }}
          >
            {text.startFresh}
          </button>
        </div>
      </Dialog>
    </div>
  );
}
