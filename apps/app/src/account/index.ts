// What other features use of the account screens: the sign-in form for the
// welcome, and the deletion dialog with its identity field for the settings.
import { isSyncConfigured, useAuthStore } from "@/auth";
import type { WelcomeAccountPort } from "@/app/ports";

import { AuthForm } from "./AuthForm";

export { AuthForm } from "./AuthForm";
export { DeleteAccountDialog } from "./DeleteAccountDialog";
export { ReauthField } from "./ReauthField";
export { resolveReturnTo } from "./rules";

export const welcomeAccount: WelcomeAccountPort = {
  isSyncConfigured,
  signedInEmail: () => useAuthStore.getState().user?.email ?? null,
  subscribe: (listener) => useAuthStore.subscribe(listener),
  AuthForm,
};
