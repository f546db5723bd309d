// The frame around every screen, and what the window shows at each moment of
// a start: nothing (the launch screen stays) while the store loads, the
// database error screen, the first-run welcome, or the application frame.
import { lazy, Suspense, useCallback, useEffect, useLayoutEffect, useState, type CSSProperties } from "react";
import { useLocation, useNavigate } from "react-router";

import { CreateMenuSheet } from "@/chrome/CreateMenuSheet";
import { OverlaySlot } from "@/chrome/OverlaySlot";
import { RouteTransition } from "@/chrome/RouteTransition";
import { Sidebar } from "@/chrome/Sidebar";
import { TitleBar, TitleBarHeight, TRAFFIC_LIGHT_GUTTER } from "@/chrome/TitleBar";
import { floatingGap, floatingStrip, useFloatingRoom } from "@/chrome/floating-room";
import { Toast, useToast } from "@/chrome/Toast";
import { UnsavedNotice } from "@/chrome/UnsavedNotice";
import { TourStart } from "@/onboarding/TourStart";
import { MOBILE_BAR_OVERLAP } from "@/components/top-bar-title";
import { useBreakpoint } from "@/components/use-breakpoint";
import { initCrashReports } from "@/lib/crash-reports";
import { hasDom } from "@/lib/platform";
import { isProgressSection } from "@/lib/tab-config";
import { isDesktopShell } from "@/platform/shell";
import { getOnboardingSeen, readLocal, StorageKey, useDevicePrefs, writeLocal } from "@/lib/prefs";
import { DRAG_REGION_ATTR } from "@/platform/plugins/window";
import { useAppStore } from "@/store";
import { Scrim, themeAccent, useOsDark } from "@/theme/palettes";
import { clampSidebarWidth, SidebarWidth, Surface } from "@/theme/tokens";

import { useStartSettled } from "./after-start";
import { BootSplash } from "./BootSplash";
import { installChunkReloadGuard, keepBuildForOffline } from "./boot";
import { DbErrorScreen } from "./DbErrorScreen";
import { StorageNotice } from "./StorageNotice";
import { APP_VERSION } from "./manifest";
import { FEATURES } from "./features";
import { featureSlot, useFeatureService } from "./mounts";
import { useFontVariables, useScrollGuards, useStillRescale, useThemeVariables, useWindowTitle } from "./root-effects";

void initCrashReports(APP_VERSION).catch(() => {
  /* crash reporting is optional and reports its own set-up problems */
});
installChunkReloadGuard();

/** A performance mark set on the first frame painted with the store ready. */
export const FIRST_FRAME_MARK = "morvanith:first-frame";

export function readSidebarCollapsed(): boolean {
  return readLocal(StorageKey.sidebarCollapsed) === "1";
}

export function readSidebarWidth(): number {
  const raw = readLocal(StorageKey.sidebarWidth);
  const n = raw === null ? Number.NaN : Number(raw);
  return Number.isFinite(n) && raw !== "" ? clampSidebarWidth(n) : SidebarWidth.expanded;
}

// Not a feature slot: the launch screen must go with the welcome's first
// frame, so both wait in one boundary (a slot's own boundary would let the
// launch screen fade while the welcome's module is still on its way).
const onboardingFeature = FEATURES.onboarding;
const Welcome = onboardingFeature ? lazy(async () => ({ default: (await onboardingFeature()).Welcome })) : () => null;
const RootCoach = featureSlot(FEATURES.onboarding, (m) => m.RootCoach);
const UpdateCard = featureSlot(FEATURES.updates, (m) => m.UpdateCard);
const InstallCard = featureSlot(FEATURES.updates, (m) => m.InstallCard);
const CommandPalette = featureSlot(FEATURES.palette, (m) => m.CommandPalette);
const ShortcutsHost = featureSlot(FEATURES.shortcuts, (m) => m.ShortcutsHost);
const GoogleAutoPull = featureSlot(FEATURES.googleCalendar, (m) => m.GoogleAutoPull);
const MobileTopBar = featureSlot(FEATURES.mobileChrome, (m) => m.MobileTopBar);
const BottomTabBar = featureSlot(FEATURES.mobileChrome, (m) => m.BottomTabBar);

/**
 * Whether the first-run welcome shows, and whether that is decided yet: the
 * onboarding module loads on its own, and until it has answered the layout
 * draws nothing (the launch screen stays) so the frame never flashes up
 * before a welcome that replaces it.
 */
function useWelcome(ready: boolean, path: string, goalCount: number, taskCount: number): { open: boolean; decided: boolean } {
  const [open, setOpen] = useState(false);
  const [decided, setDecided] = useState(FEATURES.onboarding === null);
  const [checked, setChecked] = useState(false);
  useLayoutEffect(() => {
    if (!ready || checked) return;
    setChecked(true);
    const load = FEATURES.onboarding;
    if (!load || path === "/delete-account") {
      setDecided(true);
      return;
    }
    void load()
      .then((mod) => {
        const store = mod.useOnboardingStore;
        if (mod.shouldShowWelcome({ seen: getOnboardingSeen(), goalCount, taskCount })) store.getState().openWelcome();
        setOpen(store.getState().welcomeOpen);
      })
      .catch((error: unknown) => console.error("[onboarding] the welcome could not load", error))
      .finally(() => setDecided(true));
  }, [ready, checked, path, goalCount, taskCount]);
  useEffect(() => {
    let unsubscribe: (() => void) | undefined;
    let gone = false;
    void FEATURES.onboarding?.().then((m) => {
      const store = m.useOnboardingStore;
      if (gone) return;
      setOpen(store.getState().welcomeOpen);
      unsubscribe = store.subscribe((s) => setOpen(s.welcomeOpen));
    });
    return () => {
      gone = true;
      unsubscribe?.();
    };
  }, []);
  return { open, decided };
}

export default function RootLayout() {
  const ready = useAppStore((s) => s.ready);
  const dbError = useAppStore((s) => s.dbError);
  const dbErrorDetail = useAppStore((s) => s.dbErrorDetail);
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const rawScale = useAppStore((s) => s.settings.uiScale);
  const goalCount = useAppStore((s) => s.goals.length);
  const taskCount = useAppStore((s) => s.tasks.length);
  const font = useDevicePrefs((s) => s.font);
  const tabs = useDevicePrefs((s) => s.tabBar.tabs);
  const osDark = useOsDark();
  const { tier } = useBreakpoint();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const toast = useToast((s) => s.toast);
  const floating = useFloatingRoom((s) => s.room);
  const uiScale = typeof rawScale === "number" && rawScale > 0 ? rawScale : 1;
  useStillRescale(uiScale);

  const [collapsed, setCollapsed] = useState(readSidebarCollapsed);
  const [width, setWidth] = useState(readSidebarWidth);
  const [drawerPath, setDrawerPath] = useState<string | null>(null);
  const [reserve, setReserve] = useState<[number, number]>([0, 0]);

  const { open: welcomeOpen, decided: welcomeDecided } = useWelcome(ready, pathname, goalCount, taskCount);
  useThemeVariables(theme, osDark);
  useFontVariables(font);
  useWindowTitle(pathname, locale, ready);
  useScrollGuards();

  // What can wait starts once the start has settled, so that the first
  // presses find the page's thread and the database free. The reminder plan
  // cannot wait: it takes a millisecond or two even for a large planner, and
  // a reminder due in those seconds would be past before it was armed. A tap
  // on a reminder is a person's own press.
  const settled = useStartSettled(ready && !dbError);
  useFeatureService(settled, "auto sync", FEATURES.sync, (m) => m.startAutoSync());
  useFeatureService(ready, "notification reconcile", FEATURES.reminders, (m) => m.startNotificationReconcile());
  useFeatureService(ready, "notification taps", FEATURES.reminders, async (m) => await m.listenForTaps((url) => void navigate(url)));
  useFeatureService(settled, "push token", FEATURES.sync, (m) => m.startPushTokenSync());

  useEffect(() => {
    if (ready && !dbError) keepBuildForOffline();
  }, [ready, dbError]);

  useEffect(() => {
    if (!ready || dbError || !hasDom || typeof performance?.mark !== "function") return;
    // The start-up figure: the first painted frame with the store ready.
    requestAnimationFrame(() => {
      if (performance.getEntriesByName(FIRST_FRAME_MARK).length === 0) performance.mark(FIRST_FRAME_MARK);
    });
  }, [ready, dbError]);

  const mobile = !hasDom || tier === "mobile";
  // Sections under the Progress tab slide by their own swipe, not the route's rise.
  const sectionTest = useCallback((path: string) => mobile && isProgressSection(path, tabs), [mobile, tabs]);
  const railCollapsed = tier === "tablet" || collapsed;
  const drawerOpen = tier === "tablet" && drawerPath === pathname;

  const onToggle = useCallback(() => {
    if (tier === "tablet") {
      setDrawerPath((p) => (p === pathname ? null : pathname));
      return;
    }
    setCollapsed((c) => {
      writeLocal(StorageKey.sidebarCollapsed, c ? "0" : "1");
      return !c;
    });
  }, [tier, pathname]);

  const onResize = useCallback((next: number) => {
    const clamped = clampSidebarWidth(next);
    writeLocal(StorageKey.sidebarWidth, String(clamped));
    setWidth(clamped);
  }, []);

  useEffect(() => useFloatingRoom.getState().setRoom("cards", reserve[0] + reserve[1]), [reserve]);

  const onReserveUpdate = useCallback((h: number) => setReserve((r) => (r[0] === h ? r : [h, r[1]])), []);
  const onReserveInstall = useCallback((h: number) => setReserve((r) => (r[1] === h ? r : [r[0], h])), []);

  // Pinned to all four window edges instead of sized in viewport units: under
  // `zoom` WebKitGTK (2.50) does not scale vw/vh while Chromium does, so a
  // 100/scale vw compensation is right in one engine and doubled in the other.
  // Offsets of 0 are 0 under any zoom, and the box fills the window in both.
  const zoomRoot: CSSProperties = {
    position: "fixed",
    inset: 0,
    zoom: uiScale,
    display: "flex",
    flexDirection: "column",
    background: Surface.canvas,
    overflow: "hidden",
  };

  // The launch screen is dismissed in every branch that draws something:
  // mounted only with the frame, it would sit over the error screen for good.
  if (dbError) {
    return (
      <div data-root="" style={zoomRoot}>
        <DbErrorScreen error={dbError} detail={dbErrorDetail} />
        <BootSplash />
      </div>
    );
  }
  if (!ready || !welcomeDecided) return null;

  if (welcomeOpen) {
    return (
      <div data-root="" style={zoomRoot}>
        {isDesktopShell() ? <div {...{ [DRAG_REGION_ATTR]: "" }} style={{ height: TitleBarHeight, paddingLeft: TRAFFIC_LIGHT_GUTTER, flexShrink: 0 }} /> : null}
        <Suspense fallback={null}>
          <div style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: "column" }}>
            <Welcome account={FEATURES.accountForm} />
          </div>
          <BootSplash />
        </Suspense>
      </div>
    );
  }

  const content = (
    <RouteTransition isProgressSection={sectionTest}>
      <OverlaySlot />
    </RouteTransition>
  );
  // The cards, the toast and the notice float over the bottom of the page; it keeps their strip free.
  const bottomPadding = floatingStrip({ ...floating, cards: reserve[0] + reserve[1] }, floatingGap(mobile));

  return (
    <div data-root="" data-shell={mobile ? "mobile" : "wide"} style={zoomRoot}>
      {mobile ? (
        <>
          <MobileTopBar />
          <CreateMenuSheet />
          <main style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: "column", marginTop: -MOBILE_BAR_OVERLAP, paddingBottom: bottomPadding }}>{content}</main>
          <BottomTabBar />
        </>
      ) : (
        <div style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: "row", position: "relative" }}>
          <Sidebar collapsed={railCollapsed} width={width} onResize={tier === "desktop" ? onResize : undefined} />
          <div data-main-column="" style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column", background: Surface.canvas, paddingBottom: bottomPadding }}>
            <TitleBar onToggle={onToggle} railCollapsed={railCollapsed} />
            <main style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: "column", overflow: "hidden" }}>{content}</main>
          </div>
          {drawerOpen ? (
            <>
              <div data-drawer-backdrop="" onClick={() => setDrawerPath(null)} style={{ position: "absolute", inset: 0, background: Scrim, zIndex: 70 }} />
              <DrawerSidebar onClose={() => setDrawerPath(null)} width={width} />
            </>
          ) : null}
        </div>
      )}
      {/* Their chunks, the update check and the calendar pull can wait: nothing of them shows until they have news. */}
      {settled ? <UpdateCard mobileShell={mobile} onReserve={onReserveUpdate} /> : null}
      {settled ? <InstallCard mobileShell={mobile} onReserve={onReserveInstall} /> : null}
      <RootCoach />
      <TourStart load={FEATURES.tour} onboarding={FEATURES.onboarding} />
      <CommandPalette />
      <ShortcutsHost {...(mobile ? {} : { onToggleSidebar: onToggle })} />
      {settled ? <GoogleAutoPull /> : null}
      <Toast toast={toast} locale={locale} accent={themeAccent(theme).primary} mobileShell={mobile} />
      <UnsavedNotice locale={locale} accent={themeAccent(theme).primary} mobileShell={mobile} />
      <StorageNotice />
      <BootSplash />
    </div>
  );
}

function DrawerSidebar({ onClose, width }: { onClose: () => void; width: number }) {
  return (
    <div data-drawer="" style={{ position: "absolute", left: 0, top: 0, bottom: 0, zIndex: 71, animation: "morvanith-drawer-in 290ms cubic-bezier(0.4, 0, 0.2, 1)" }}>
      <style>{"@keyframes morvanith-drawer-in { from { transform: translateX(-24px); opacity: 0 } to { transform: none; opacity: 1 } }"}</style>
      <Sidebar overlay width={width} onNavigate={onClose} />
    </div>
  );
}
