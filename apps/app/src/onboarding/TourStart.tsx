// The dialog that offers the guided tour, shown while the onboarding store
// asks for it. The tour itself (its store, texts, sections and the snapshot it
// checks steps against) belongs to onboarding; until those modules exist the
// dialog never opens.
import { useEffect, useRef, useState } from "react";

import type { Lazy, OnboardingPort, TourCopy, TourPort } from "@/app/ports";
import { useAppStore } from "@/store";
import { themeAccent } from "@/theme/palettes";
import { Border, TextColor, Typography } from "@/theme";

import { Toggle } from "@/components/controls";
import { Dialog } from "@/components/Dialog";
import { useIsMobileShell } from "@/components/hooks";
import { toggleSection } from "./tour-selection";

type OnboardingStore = OnboardingPort["useOnboardingStore"];

export type TourStartDialogProps = {
  open: boolean;
  copy: TourCopy;
  sections: readonly string[];
  onClose: () => void;
  onStart: (selected: string[]) => void;
};

export function TourStartDialog({ open, copy, sections, onClose, onStart }: TourStartDialogProps) {
  const [selected, setSelected] = useState<string[]>(() => [...sections]);
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme);
  // Every section again each time the dialog opens, and only then: a redraw
  // of the host while it is open (a language or layout change) keeps what the
  // user has switched.
  const wasOpen = useRef(open);
  useEffect(() => {
    if (open && !wasOpen.current) setSelected([...sections]);
    wasOpen.current = open;
  }, [open, sections]);
  const none = selected.length === 0;
  return (
    <Dialog visible={open} onDismiss={onClose} maxWidth={420} label={copy.ui.startTitle}>
      <div style={{ ...Typography.h2, color: TextColor.primary }}>{copy.ui.startTitle}</div>
      <div style={{ ...Typography.small, color: TextColor.secondary }}>{copy.ui.startBody}</div>
      <div style={{ display: "flex", flexDirection: "column" }}>
        {sections.map((id) => (
          <div key={id} style={{ display: "flex", alignItems: "center", justifyContent: "space-between", minHeight: 40, borderBottom: `0.5px solid ${Border.hairline}` }}>
            <span style={{ ...Typography.body, color: TextColor.primary }}>{copy.sections[id] ?? id}</span>
            <Toggle value={selected.includes(id)} label={copy.sections[id] ?? id} onValueChange={() => setSelected((s) => toggleSection(s, id, sections))} />
          </div>
        ))}
      </div>
      <div style={{ display: "flex", justifyContent: "flex-end", gap: 12 }}>
        <button
          type="button"
          data-tour-start-not-now=""
          onClick={onClose}
          style={{ border: 0, background: "none", cursor: "pointer", color: TextColor.secondary, fontSize: 15, padding: "8px 12px" }}
        >
          {copy.ui.notNow}
        </button>
        <button
          type="button"
          data-tour-start-start=""
          disabled={none}
          onClick={() => onStart(selected)}
          style={{
            border: 0,
            borderRadius: 10,
            padding: "8px 16px",
            background: accent.primary,
            color: accent.onPrimary,
            fontSize: 15,
            fontWeight: 600,
            cursor: none ? "default" : "pointer",
            opacity: none ? 0.4 : 1,
          }}
        >
          {copy.ui.start}
        </button>
      </div>
    </Dialog>
  );
}

/** Mounted once by the root layout. */
export function TourStart({ load, onboarding: loadOnboarding }: { load: Lazy<TourPort> | null; onboarding: Lazy<OnboardingPort> | null }) {
  const locale = useAppStore((s) => s.locale);
  const mobile = useIsMobileShell();
  const [onboarding, setOnboarding] = useState<OnboardingStore | null>(null);
  const [tour, setTour] = useState<TourPort | null>(null);
  const [open, setOpen] = useState(false);
  useEffect(() => {
    let unsubscribe: (() => void) | undefined;
    let gone = false;
    if (!load || !loadOnboarding) return;
    void Promise.all([loadOnboarding(), load()]).then(([store, tourModule]) => {
      const s = store.useOnboardingStore;
      if (gone) return;
      // Both values are callable (a store hook, a module): a bare setter would
      // have React call them as updaters.
      setOnboarding(() => s);
      setTour(() => tourModule);
      setOpen(s.getState().tourStartOpen);
      unsubscribe = s.subscribe((st) => setOpen(st.tourStartOpen));
    });
    return () => {
      gone = true;
      unsubscribe?.();
    };
  }, [load, loadOnboarding]);
  const copy = tour?.TOUR_COPY[locale];
  const sections = tour?.tourSections();
  if (!onboarding || !tour || !copy || !sections) return null;
  const close = () => onboarding.getState().closeTourStart();
  return (
    <TourStartDialog
      open={open}
      copy={copy}
      sections={sections}
      onClose={close}
      onStart={(selected) => {
        tour.useTourStore.getState().start([...selected, "finish"], tour.snapshotOf(useAppStore.getState()), mobile ? "mobile" : "desktop");
        close();
      }}
    />
  );
}
