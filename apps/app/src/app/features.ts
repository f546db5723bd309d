// The features of this build, by name. A feature joins by exporting what its
// port in `ports.ts` asks for from its folder's `index.ts` and replacing its
// `null` here with `() => import("@/<folder>")`; the type check then proves
// every export the root layout uses is there. Lazy entries become chunks of
// their own, so none of them delays the first frame.
import { installCoachRegistry } from "@/components/coach";
import { registerHints } from "@/components/hint-slot";
import { autoRetries, dbRecovery, requestStartFresh, retryWhenFree, storagePersistence } from "@/db/web/recovery";
import { CoachLayer } from "@/onboarding/tour/CoachLayer";
import { useTourStore } from "@/onboarding/tour/store";
import { registerDeletionNeighbours, type GoogleDeletionPort } from "@/account/deletion-neighbours";
import { registerAuthNeighbours, type GoogleSignOutPort, type SyncSignOutPort } from "@/auth/neighbours";
import { registerUpdates, type UpdatesModule } from "@/settings/updates-seam";
import { registerStorePorts, type GoogleCalendarStorePort } from "@/store/seams";
import { registerSyncNeighbours, type GoogleSyncPort } from "@/sync/neighbours";

import type { Features, Lazy } from "./ports";

/**
 * What layers below the features ask of them, each through a port of its own
 * (the store, sign-out, account deletion, sync, the settings screen): this
 * build's answer to each, checked here against every port that takes it.
 */
export interface NeighbourFeatures {
  googleCalendarData: Lazy<GoogleCalendarStorePort & GoogleSignOutPort & GoogleDeletionPort & GoogleSyncPort> | null;
  syncData: Lazy<SyncSignOutPort> | null;
  updatesState: Lazy<UpdatesModule> | null;
}

export const FEATURES: Features & NeighbourFeatures = {
  account: async () => {
    const auth = await import("@/auth/store");
    return {
      signedInUserId: () => auth.useAuthStore.getState().user?.id ?? null,
      restoreIfConfigured: auth.restoreIfConfigured,
      subscribeAuth: auth.subscribeAuth,
    };
  },
  accountForm: async () => (await import("@/account")).welcomeAccount,
  syncState: () => import("@/sync"),
  sync: () => import("@/sync"),
  reminders: () => import("@/reminders"),
  updates: () => import("@/updates"),
  updatesState: () => import("@/updates"),
  onboarding: () => import("@/onboarding"),
  tour: async () => (await import("@/onboarding/tour")).tourPort,
  palette: () => import("@/palette"),
  shortcuts: () => import("@/shortcuts"),
  mobileChrome: () => import("@/mobile-chrome"),
  googleCalendar: () => import("@/integrations/google-calendar"),
  googleCalendarData: async () => {
    const [sync, auth, pull] = await Promise.all([
      import("@/integrations/google-calendar/sync"),
      import("@/integrations/google-calendar/auth"),
      import("@/integrations/google-calendar/gated-pull"),
    ]);
    return {
      pushBlockToGoogle: sync.pushBlockToGoogle,
      pushBlockDeletedToGoogle: sync.pushBlockDeletedToGoogle,
      googlePullIdle: pull.googlePullIdle,
      wipeGoogleCalendarState: auth.wipeGoogleCalendarState,
      forgetGoogleCalendarOnSignOut: auth.forgetGoogleCalendarOnSignOut,
      forgetGoogleCalendarOnSwitch: auth.forgetGoogleCalendarOnSwitch,
      revokeGoogleOnAccountDeletion: auth.revokeGoogleOnAccountDeletion,
    };
  },
  syncData: async () => {
    const [engine, state] = await Promise.all([import("@/sync/engine"), import("@/sync/state")]);
    return {
      withSyncPaused: engine.withSyncPaused,
      setCachedDek: (dek) => state.setCachedDek(dek),
      setCachedGeneration: (generation) => state.setCachedGeneration(generation),
    };
  },
  dbRecovery: {
    dbRecovery: (error, enabled) => dbRecovery(error, enabled, autoRetries()),
    requestStartFresh: () => requestStartFresh(),
    retryWhenFree: (reload) => retryWhenFree(reload),
    storagePersistence: () => storagePersistence(),
  },
};

/** Hands the features to the layers below that cannot import them: the store's ports, the neighbours of sign-out, deletion and sync, the updater, and the field hints. */
export function installFeatures(features: Features & NeighbourFeatures = FEATURES): void {
  const tour = features.tour;
  registerStorePorts({
    account: features.account,
    syncState: features.syncState,
    googleCalendar: features.googleCalendarData,
    tour: tour
      ? async () => {
          const port = await tour();
          return { endTour: () => port.useTourStore.getState().end() };
        }
      : null,
  });
  registerAuthNeighbours({ sync: features.syncData, googleCalendar: features.googleCalendarData });
  registerDeletionNeighbours({ googleCalendar: features.googleCalendarData });
  registerSyncNeighbours({ googleCalendar: features.googleCalendarData });
  registerUpdates(features.updatesState);
  // Not lazy: screens register tour targets from the first frame, and a
  // stored run restores when the page starts.
  installCoachRegistry(useTourStore, CoachLayer);
  const onboarding = features.onboarding;
  registerHints(onboarding ? { HelpHint: async () => (await onboarding()).HelpHint, XpGuideHint: async () => (await onboarding()).XpGuideHint } : null);
}
