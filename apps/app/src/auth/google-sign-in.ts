// Google account sign-in is not part of this build: no client id is built in,
// so no form offers it and every entry point answers at once.

export class GoogleSignInCancelledError extends Error {
  constructor(message = "Google sign-in was cancelled") {
    super(message);
    this.name = "GoogleSignInCancelledError";
  }
}

export const GOOGLE_SIGN_IN_NOT_CONFIGURED = "Google sign-in is not configured on this build";

export function googleWebClientId(): string | null {
  return null;
}

export function isGoogleSignInEnabled(): boolean {
  return googleWebClientId() !== null;
}

export async function signInWithGoogle(): Promise<never> {
  throw new Error(GOOGLE_SIGN_IN_NOT_CONFIGURED);
}

/** The message of a failed redirect sign-in to show at start-up; none in this build. */
export async function completeGoogleRedirect(): Promise<string | null> {
  return null;
}
