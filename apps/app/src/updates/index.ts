// The updates feature: the update flow with its card and settings status,
// the browser build's install offer, and the dormant phone adapters.
import type { UpdatesPort } from "@/app/ports";

import { InstallCard } from "./InstallCard";
import { UpdateCard } from "./UpdateCard";

export { InstallCard, UpdateCard };
export {
  CHECK_INTERVAL_MS,
  isNewerVersion,
  setUpdateAdapter,
  shouldAutoCheck,
  updateChannel,
  UpdatesUnavailableError,
  useUpdateStore,
  type UpdateAdapter,
  type UpdatePhase,
  type UpdateUnavailable,
} from "./state";
export { createPlatformAdapter, updatesSupported } from "./desktop-adapter";
export { useUpdateChecks } from "./checks";
export { cardContent, installingLabel, settingsStatus, unavailableLabel } from "./presentation";
export { browserInstallTarget, DOWNLOAD_URLS, getInstallPromptState, installOptions, installTarget, promptInstall, subscribeInstallPrompt } from "./install-offer";
export {
  androidManifestUrl,
  canScheduleExactAlarms,
  createAndroidAdapter,
  isIgnoringBatteryOptimizations,
  openExactAlarmSettings,
  parseAndroidManifest,
  requestIgnoreBatteryOptimizations,
  scheduleTimes,
  syncWebPush,
  webPushSupported,
} from "./mobile";

export const updatesPort = { UpdateCard, InstallCard } satisfies UpdatesPort;
