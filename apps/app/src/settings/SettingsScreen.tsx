// Everything the user can adjust, on one scrolling page of titled sections.
// The screen owns no planner data: each control writes through a store
// action, a device preference or another feature's operation.
import { useCallback } from "react";

import { useToast } from "@/chrome";
import { useBreakpoint } from "@/components/use-breakpoint";
import { useIsMobileShell } from "@/components/hooks";
import { useScrollMemory } from "@/components/lists";
import { PageHeader } from "@/components/PageHeader";
import { GoogleCalendarSections } from "@/integrations/google-calendar";
import { notificationAdapter } from "@/reminders";
import { useAppStore } from "@/store";
import { Surface } from "@/theme";

import { AppearanceSection, GamificationSection, ProfileSection } from "./parts/core-sections";
import { DataSection } from "./parts/DataSection";
import { GuideSection, LegalSection, UpdatesSection, VersionLine } from "./parts/GuideSections";
import { NotificationsSection } from "./parts/NotificationsSection";
import { SyncSection } from "./parts/SyncSection";
import { TabBarSettings } from "./parts/TabBarSettings";
import { SETTINGS_COPY } from "./texts";

/** The page column's spacing: desktop, and a narrow window. */
export function pageSpacing(isMobile: boolean) {
  return isMobile ? { top: 28, bottom: 32, side: 16, gap: 24 } : { top: 28, bottom: 64, side: 36, gap: 28 };
}

export default function SettingsScreen() {
  const locale = useAppStore((s) => s.locale);
  const { isMobile } = useBreakpoint();
  const mobileShell = useIsMobileShell();
  const scroll = useScrollMemory();
  const showToast = useToast((s) => s.showToast);
  const notify = useCallback((text: string) => showToast(text), [showToast]);
  const t = SETTINGS_COPY[locale];
  const space = pageSpacing(isMobile);

  return (
    <div
      data-settings-screen=""
      ref={scroll.ref as React.RefObject<HTMLDivElement>}
      onScroll={scroll.onScroll}
      onPointerDown={scroll.onPointerDown}
      onWheel={scroll.onWheel}
      style={{ flex: 1, minHeight: 0, overflowY: "auto", background: Surface.canvas }}
    >
      <div
        style={{
          maxWidth: 892,
          margin: "0 auto",
          padding: `${space.top}px ${space.side}px ${space.bottom}px`,
          display: "flex",
          flexDirection: "column",
          gap: space.gap,
        }}
      >
        <PageHeader title={t.title} />
        <ProfileSection />
        <SyncSection onNotice={notify} />
        {notificationAdapter.supported ? <NotificationsSection /> : null}
        <GamificationSection notify={notify} narrow={isMobile} />
        <AppearanceSection narrow={isMobile} />
        {mobileShell ? <TabBarSettings /> : null}
        <DataSection notify={notify} />
        <GoogleCalendarSections notify={notify} />
        <UpdatesSection />
        <GuideSection mobileShell={mobileShell} />
        <LegalSection />
        <VersionLine />
      </div>
    </div>
  );
}
