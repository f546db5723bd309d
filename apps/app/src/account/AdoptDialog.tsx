// The first-sync choice: what this device does with the data it holds before
// it first syncs with the account.
import { useEffect, useRef, useState } from "react";

import { Dialog } from "@/components/Dialog";
import { Spinner } from "@/components/settings-rows";
import { plural } from "@/lib/texts";
import { useAppStore } from "@/store";
import { applyFirstSyncChoice, localRowCounts, remoteRowCount, unsyncedAuthoredRowCount, type AdoptChoice } from "@/sync";
import { Border, Functional, Radius, Surface, TextColor, Typography, withAlpha } from "@/theme";
import { accentTint, onDanger, themeAccent } from "@/theme/palettes";

import { deviceSummary } from "./rules";
import { ADOPT_TEXT } from "./texts";

export interface AdoptDialogProps {
  visible: boolean;
  userId: string;
  onDone: () => void;
}

export function AdoptDialog({ visible, userId, onDone }: AdoptDialogProps) {
  return (
    <Dialog visible={visible} maxWidth={440} onDismiss={() => {}}>
      {visible ? <AdoptContent key={userId} userId={userId} onDone={onDone} /> : null}
    </Dialog>
  );
}

function AdoptContent({ userId, onDone }: { userId: string; onDone: () => void }) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const t = ADOPT_TEXT[locale];
  const accent = themeAccent(theme).primary;
  const [local, setLocal] = useState<Record<string, number> | null>(null);
  const [remote, setRemote] = useState<number | null>(null);
  const [unsynced, setUnsynced] = useState(0);
  const [confirming, setConfirming] = useState(false);
  const [busy, setBusy] = useState(false);
  const [failed, setFailed] = useState(false);
  const busyRef = useRef(false);

  useEffect(() => {
    let open = true;
    localRowCounts().then(
      (counts) => open && setLocal(counts),
      (error: unknown) => console.warn("[sync] could not count this device's rows", error),
    );
    unsyncedAuthoredRowCount().then(
      (n) => open && setUnsynced(n),
      (error: unknown) => console.warn("[sync] could not count this device's unsynced rows", error),
    );
    remoteRowCount().then(
      (n) => open && setRemote(n),
      () => {
        // The account side stays "unknown".
      },
    );
    return () => {
      open = false;
    };
  }, []);

  const device = local ? deviceSummary(local, (table, n) => plural(n, locale, t.nouns[table]), t.nothing) : "...";
  const account = remote === null ? t.accountUnknown : `${remote} ${plural(remote, locale, t.nouns.items)}`;

  const apply = async (choice: AdoptChoice) => {
    if (busyRef.current) return;
    busyRef.current = true;
    setBusy(true);
    setFailed(false);
    try {
      await applyFirstSyncChoice(choice, userId);
      // Stays busy until the owner closes the dialog.
      onDone();
    } catch (error) {
      console.warn("[sync] the first-sync choice failed", error);
      busyRef.current = false;
      setBusy(false);
      setFailed(true);
    }
  };

  const card = (id: AdoptChoice, title: string, desc: string, tone: "accent" | "plain" | "danger", onPress: () => void) => (
    <button
      type="button"
      data-adopt-choice={id}
      disabled={busy}
      onClick={onPress}
      style={{
        textAlign: "left",
        display: "flex",
        flexDirection: "column",
        gap: 4,
        padding: 14,
        borderRadius: Radius.card,
        border: `1px solid ${tone === "accent" ? withAlpha(accent, 0.35) : Border.hairline}`,
        background: tone === "accent" ? accentTint(theme) : Surface.card,
        opacity: busy ? 0.5 : 1,
        cursor: busy ? "default" : "pointer",
      }}
    >
      <span style={{ ...Typography.h3, color: tone === "accent" ? accent : tone === "danger" ? Functional.danger : TextColor.primary }}>{title}</span>
      <span style={{ fontSize: 13, lineHeight: "18px", color: TextColor.secondary }}>{desc}</span>
    </button>
  );

  return (
    <div data-adopt-dialog="" style={{ display: "flex", flexDirection: "column", gap: 12 }}>
      <h2 style={{ ...Typography.h1, margin: 0, color: TextColor.primary }}>{t.title}</h2>
      <p data-adopt-summary="" style={{ margin: 0, fontSize: 14, lineHeight: "20px", color: TextColor.secondary }}>
        {t.desc(device, account)}
      </p>
      {confirming ? (
        <>
          <p style={{ margin: 0, fontSize: 14, lineHeight: "20px", color: Functional.danger }}>
            {t.discardConfirm(device)}
            {unsynced > 0 ? <span data-adopt-unsynced={unsynced}> {t.discardUnsynced(unsynced)}</span> : null}
          </p>
          <div style={{ display: "flex", justifyContent: "space-between", gap: 8 }}>
            <button
              type="button"
              disabled={busy}
              onClick={() => setConfirming(false)}
              style={{
                height: 44,
                padding: "0 20px",
                borderRadius: 10,
                border: 0,
                background: accentTint(theme),
                color: accent,
                fontSize: 15,
                fontWeight: 600,
                cursor: busy ? "default" : "pointer",
              }}
            >
              {t.cancel}
            </button>
            <button
              type="button"
              data-adopt-erase=""
              disabled={busy}
              onClick={() => void apply("discard")}
              style={{
                height: 44,
                padding: "0 20px",
                borderRadius: 10,
                border: 0,
                background: Functional.danger,
                color: onDanger(theme),
                fontSize: 15,
                fontWeight: 600,
                display: "inline-flex",
                alignItems: "center",
                opacity: busy ? 0.5 : 1,
                cursor: busy ? "default" : "pointer",
              }}
            >
              {busy ? <Spinner colour={onDanger(theme)} /> : t.discardConfirmButton}
            </button>
          </div>
        </>
      ) : (
        <>
          {card("merge", t.mergeTitle, t.mergeDesc, "accent", () => void apply("merge"))}
          {card("upload", t.uploadTitle, t.uploadDesc, "plain", () => void apply("upload"))}
          {card("discard", t.discardTitle, t.discardDesc, "danger", () => setConfirming(true))}
          {busy ? (
            <div style={{ display: "flex", alignItems: "center", gap: 8, color: TextColor.secondary, fontSize: 13 }}>
              <Spinner colour={TextColor.secondary} />
              {t.busy}
            </div>
          ) : null}
        </>
      )}
      {failed ? <span style={{ fontSize: 13, lineHeight: "18px", color: Functional.danger }}>{t.failed}</span> : null}
    </div>
  );
}
