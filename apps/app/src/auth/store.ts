// The account store: who is signed in, the start-up restore, the session
// subscription, and the sign-up, sign-in, password-reset and sign-out flows.
import { create } from "zustand";

import { getCaptchaToken } from "@/auth/captcha";
import { createRecoveryClient, endClient, forgetStoredSession, getSupabase, type BackendClient } from "@/auth/client";
import { isSyncConfigured } from "@/auth/config";
import { completeGoogleRedirect, signInWithGoogle as googleSignIn } from "@/auth/google-sign-in";
import { forgetCachedDataKey, googleSignOutCleanup } from "@/auth/neighbours";
import { PasswordResetError, toAuthServiceError, toResetError } from "@/auth/rules";
import { toAuthUser, type AuthUser } from "@/auth/user";

export type { AuthUser } from "@/auth/user";
export { isSyncConfigured } from "@/auth/config";

export type AuthStatus = "unknown" | "signed-in" | "signed-out";

export interface SignUpResult {
  needsConfirmation: boolean;
}

export interface AuthState {
  user: AuthUser | null;
  status: AuthStatus;
  googleError: string | null;
  /** Set when this device was signed out because its account no longer exists; cleared by the next sign-in. */
  accountDeleted: boolean;
  signUp(email: string, password: string): Promise<SignUpResult>;
  signIn(email: string, password: string): Promise<void>;
  signInWithGoogle(): Promise<void>;
  requestPasswordReset(email: string): Promise<void>;
  resetPassword(email: string, code: string, newPassword: string): Promise<void>;
  cancelPasswordReset(): Promise<void>;
  signOut(): Promise<void>;
  /** Signs out of an account deleted elsewhere; the local planner stays. */
  signOutDeletedAccount(): Promise<void>;
  restore(): Promise<void>;
}

/** The push-token service of the sync engine: nothing to unregister in this build. */
async function unregisterPushToken(): Promise<void> {}

// The one cached recovery session: the client on which a reset code was
// verified, keyed by address and code so a second attempt with another
// password does not spend the code again.
let recovery: { key: string; client: BackendClient } | null = null;
let cancellations = 0;

async function endRecovery(): Promise<void> {
  const held = recovery;
  recovery = null;
  if (held) await endClient(held.client);
}

const signedIn = (user: AuthUser | null) => ({ user, status: (user ? "signed-in" : "signed-out") as AuthStatus });

function forgetKeyLogged(): void {
  forgetCachedDataKey().catch((error: unknown) => console.error("[auth] could not forget the cached key", error));
}

export const useAuthStore = create<AuthState>()((set, get) => ({
  user: null,
  status: "unknown",
  googleError: null,
  accountDeleted: false,

  async signUp(email, password) {
    const captchaToken = await getCaptchaToken();
    const { data, error } = await getSupabase().auth.signUp({ email: email.trim(), password, options: { captchaToken } });
    if (error) {
      set(signedIn(null));
      throw toAuthServiceError(error);
    }
    if (!data.session) {
      set(signedIn(null));
      return { needsConfirmation: true };
    }
    set({ ...signedIn(toAuthUser(data.user)), accountDeleted: false });
    return { needsConfirmation: false };
  },

  async signIn(email, password) {
    const captchaToken = await getCaptchaToken();
    const { data, error } = await getSupabase().auth.signInWithPassword({ email: email.trim(), password, options: { captchaToken } });
    if (error) {
      set(signedIn(null));
      throw toAuthServiceError(error);
    }
    set({ ...signedIn(toAuthUser(data.user)), accountDeleted: false });
  },

  async signInWithGoogle() {
    await googleSignIn();
  },

  async requestPasswordReset(email) {
    const captchaToken = await getCaptchaToken();
    const { error } = await getSupabase().auth.resetPasswordForEmail(email.trim(), { captchaToken });
    if (error) throw toResetError(error);
  },

  async resetPassword(email, code, newPassword) {
    const address = email.trim();
    const key = `${address}\n${code}`;
    if (recovery?.key !== key) {
      await endRecovery();
      const noted = cancellations;
      const client = createRecoveryClient();
      const { error } = await client.auth.verifyOtp({ email: address, token: code, type: "recovery" });
      if (error || cancellations !== noted) {
        await endClient(client);
        if (error) throw toResetError(error);
        throw new Error("password reset cancelled");
      }
      recovery = { key, client };
    }
    const { error } = await recovery.client.auth.updateUser({ password: newPassword });
    if (error) throw toResetError(error);
    await endRecovery();
    try {
      await get().signIn(address, newPassword);
    } catch (error) {
      throw new PasswordResetError("signin-failed", error instanceof Error ? error.message : String(error));
    }
  },

  async cancelPasswordReset() {
    cancellations += 1;
    await endRecovery();
  },

  async signOut() {
    await unregisterPushToken().catch(() => {});
    let failure: unknown = null;
    try {
      const { error } = await getSupabase().auth.signOut({ scope: "local" });
      failure = error;
    } catch (error) {
      failure = error;
    }
    if (failure) await forgetStoredSession();
    set(signedIn(null));
    await forgetCachedDataKey();
    await googleSignOutCleanup();
    if (failure) throw new Error(failure instanceof Error ? failure.message : String((failure as { message?: unknown }).message ?? failure));
  },

  async signOutDeletedAccount() {
    try {
      await get().signOut();
    } catch {
      // The backend may refuse to end a session of an account it no longer has; this device is signed out all the same.
    }
    set({ accountDeleted: true });
  },

  async restore() {
    const { data } = await getSupabase().auth.getSession();
    set(signedIn(toAuthUser(data.session?.user)));
  },
}));

export async function restoreIfConfigured(): Promise<void> {
  if (!isSyncConfigured()) return;
  const message = await completeGoogleRedirect();
  if (message) useAuthStore.setState({ googleError: message });
  await useAuthStore.getState().restore();
}

let unsubscribe: (() => void) | null = null;

export function subscribeAuth(): () => void {
  if (!isSyncConfigured()) return () => {};
  if (unsubscribe) return unsubscribe;
  const { data } = getSupabase().auth.onAuthStateChange((_event, session) => {
    const user = toAuthUser(session?.user);
    const losing = user === null && useAuthStore.getState().user !== null;
    useAuthStore.setState(signedIn(user));
    if (losing) {
      forgetKeyLogged();
      void googleSignOutCleanup();
    }
  });
  const stop = () => {
    data.subscription.unsubscribe();
    if (unsubscribe === stop) unsubscribe = null;
  };
  unsubscribe = stop;
  return stop;
}
