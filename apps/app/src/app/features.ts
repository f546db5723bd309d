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
import { registerStorePorts } from "@/store/seams";

import type { Features } from "./ports";

export const FEATURES: Features = {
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
  onboarding: () => import("@/onboarding"),
  tour: async () => (await import("@/onboarding/tour")).tourPort,
  palette: () => import("@/palette"),
  shortcuts: () => import("@/shortcuts"),
  mobileChrome: () => import("@/mobile-chrome"),
  googleCalendar: () => import("@/integrations/google-calendar"),
  dbRecovery: {
    dbRecovery: (error, enabled) => dbRecovery(error, enabled, autoRetries()),
    requestStartFresh: () => requestStartFresh(),
    retryWhenFree: (reload) => retryWhenFree(reload),
    storagePersistence: () => storagePersistence(),
  },
};

/** Hands the features to the layers below that cannot import them: the store's ports and the field hints. */
export function installFeatures(features: Features = FEATURES): void {
  registerStorePorts({ account: features.account, syncState: features.syncState });
  // Not lazy: screens register tour targets from the first frame, and a
  // stored run restores when the page starts.
  installCoachRegistry(useTourStore, CoachLayer);
  const onboarding = features.onboarding;
  registerHints(onboarding ? { HelpHint: async () => (await onboarding()).HelpHint, XpGuideHint: async () => (await onboarding()).XpGuideHint } : null);
}
