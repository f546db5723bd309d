// What the composition root expects of each feature it mounts or starts: one
// interface per feature, checked against the feature's own module where
// `features.ts` names it. A renamed file or export then fails the build
// instead of quietly leaving a slot empty.
import type { ComponentType } from "react";

import type { Locale } from "@/lib/languages";
import type { AppState } from "@/store/state";

export type { AccountPort, SyncStatePort } from "@/store/seams";

/** A service's stop function, when it has one. */
export type Stop = (() => void) | void;

/** A subscribable store the root layout reads one flag of. */
export interface FlagStore<S> {
  getState(): S;
  subscribe(listener: (state: S) => void): () => void;
}

export interface UpdatesPort {
  UpdateCard: ComponentType<{ mobileShell: boolean; onReserve: (height: number) => void }>;
  InstallCard: ComponentType<{ mobileShell: boolean; onReserve: (height: number) => void }>;
}

/**
 * The account step of the welcome: who is signed in and the sign-in form.
 * Without it the welcome offers no account step.
 */
export interface WelcomeAccountPort {
  /** Whether this build has a backend, so an account can be offered at all. */
  isSyncConfigured(): boolean;
  /** The signed-in account's e-mail, or null while nobody is signed in. */
  signedInEmail(): string | null;
  /** Calls `listener` whenever the signed-in account changes. */
  subscribe(listener: () => void): () => void;
  AuthForm: ComponentType<{ onSignedIn?: () => void; onSignedUp?: (result: { needsConfirmation: boolean }) => void }>;
}

export interface OnboardingPort {
  Welcome: ComponentType<{ account?: Lazy<WelcomeAccountPort> | null }>;
  RootCoach: ComponentType;
  HelpHint: ComponentType<{ id: string }>;
  XpGuideHint: ComponentType;
  useOnboardingStore: FlagStore<{ welcomeOpen: boolean; openWelcome: () => void; tourStartOpen: boolean; closeTourStart: () => void }>;
  shouldShowWelcome(input: { seen: boolean; goalCount: number; taskCount: number }): boolean;
}

export type TourCopy = { ui: { startTitle: string; startBody: string; notNow: string; start: string }; sections: Record<string, string> };

export interface TourPort {
  useTourStore: { getState(): { start(sections: string[], snapshot: unknown, shell: "desktop" | "mobile"): void; end(): void } };
  TOUR_COPY: Record<Locale, TourCopy>;
  tourSections(): string[];
  snapshotOf(state: AppState): unknown;
}

export interface PalettePort {
  CommandPalette: ComponentType;
}

export interface ShortcutsPort {
  ShortcutsHost: ComponentType<{ onToggleSidebar?: () => void }>;
}

export interface MobileChromePort {
  MobileTopBar: ComponentType;
  BottomTabBar: ComponentType;
}

export interface GoogleCalendarPort {
  GoogleAutoPull: ComponentType;
}

export interface SyncPort {
  startAutoSync(): Stop;
  startPushTokenSync(): Stop;
}

export interface RemindersPort {
  startNotificationReconcile(): Stop;
  /** Calls `onTap` with the path a tapped notification opens. */
  listenForTaps(onTap: (url: string) => void): Promise<() => void> | (() => void);
}

export type RecoveryChoice = { tryAgain: boolean; startFresh: boolean; waitForOtherTab: boolean };

/** The web-storage recovery of the browser build's data layer. */
export interface DbRecoveryPort {
  dbRecovery(error: string, enabled: boolean): RecoveryChoice;
  requestStartFresh(): void;
  /** Waits for the other tab to let go of the database, then calls `reload`; returns a cancel. */
  retryWhenFree(reload: () => void): () => void;
  /** Whether the browser keeps the site's storage: false when it may delete it, null when unknown or never asked. */
  storagePersistence(): Promise<boolean | null> | null;
}

/** A feature loaded on first use from a chunk of its own. */
export type Lazy<T> = () => Promise<T>;

export interface Features {
  account: Lazy<import("@/store/seams").AccountPort> | null;
  /** The welcome's account step; null leaves the step out. */
  accountForm: Lazy<WelcomeAccountPort> | null;
  syncState: Lazy<import("@/store/seams").SyncStatePort> | null;
  sync: Lazy<SyncPort> | null;
  reminders: Lazy<RemindersPort> | null;
  updates: Lazy<UpdatesPort> | null;
  onboarding: Lazy<OnboardingPort> | null;
  tour: Lazy<TourPort> | null;
  palette: Lazy<PalettePort> | null;
  shortcuts: Lazy<ShortcutsPort> | null;
  mobileChrome: Lazy<MobileChromePort> | null;
  googleCalendar: Lazy<GoogleCalendarPort> | null;
  /** Loaded with the page: the error screen decides its buttons while it draws. */
  dbRecovery: DbRecoveryPort | null;
}
