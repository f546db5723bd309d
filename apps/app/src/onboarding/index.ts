// The onboarding feature as the composition root loads it: the welcome, the
// tour's overlay, the help hints and the onboarding store.
import type { OnboardingPort } from "@/app/ports";

import { HelpHint, XpGuideHint } from "./HelpHint";
import { RootCoach } from "./RootCoach";
import { shouldShowWelcome } from "./rules";
import { useOnboardingStore } from "./state";
import { Welcome } from "./Welcome";

export { HelpHint, RootCoach, shouldShowWelcome, useOnboardingStore, Welcome, XpGuideHint };

export const onboardingPort = { Welcome, RootCoach, HelpHint, XpGuideHint, useOnboardingStore, shouldShowWelcome } satisfies OnboardingPort;
