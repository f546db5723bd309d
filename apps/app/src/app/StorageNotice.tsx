// Said once, in a browser, when the browser will not promise to keep the
// site's data (a private window, a temporary origin): the data may vanish
// with the window, and an export is the user's own copy.
import { useEffect, useState } from "react";

import { Dialog } from "@/components/Dialog";
import { readLocal, StorageKey, writeLocal } from "@/lib/prefs";
import { useAppStore } from "@/store";
import { Border, Surface, TextColor, Typography } from "@/theme";

import { FEATURES } from "./features";
import { STORAGE_NOTICE_TEXT } from "./storage-notice-texts";

export function StorageNotice() {
  const locale = useAppStore((s) => s.locale);
  const [open, setOpen] = useState(false);
  useEffect(() => {
    const answer = FEATURES.dbRecovery?.storagePersistence();
    if (!answer || readLocal(StorageKey.storageNoticeShown) === "1") return;
    let live = true;
    let unsubscribe: (() => void) | undefined;
    void Promise.all([answer, FEATURES.onboarding?.().catch(() => null) ?? null]).then(([persistent, onboarding]) => {
      if (!live || persistent !== false) return;
      const tell = () => {
        if (readLocal(StorageKey.storageNoticeShown) === "1") return;
        writeLocal(StorageKey.storageNoticeShown, "1");
        setOpen(true);
      };
      // Not over the welcome's last word or the tour's offer: after them.
      const store = onboarding?.useOnboardingStore;
      const busy = () => {
        const s = store?.getState();
        return !!s && (s.welcomeOpen || s.tourStartOpen);
      };
      if (!busy()) return tell();
      unsubscribe = store?.subscribe(() => {
        if (busy()) return;
        unsubscribe?.();
        tell();
      });
    });
    return () => {
      live = false;
      unsubscribe?.();
    };
  }, []);
  const t = STORAGE_NOTICE_TEXT[locale] ?? STORAGE_NOTICE_TEXT.en;
  return (
    <Dialog visible={open} onDismiss={() => setOpen(false)} label={t.title}>
      <div data-storage-notice="" style={{ display: "flex", flexDirection: "column", gap: 12 }}>
        <div style={{ ...Typography.h2, color: TextColor.primary }}>{t.title}</div>
        <div style={{ ...Typography.small, color: TextColor.secondary }}>{t.body}</div>
        <div style={{ display: "flex", justifyContent: "flex-end" }}>
          <button
            type="button"
            onClick={() => setOpen(false)}
            style={{
              padding: "12px 20px",
              borderRadius: 14,
              border: `1px solid ${Border.hover}`,
              background: Surface.elevated,
              ...Typography.body,
              color: TextColor.primary,
              cursor: "pointer",
            }}
          >
            {t.ok}
          </button>
        </div>
      </div>
    </Dialog>
  );
}
