// What other features use of the account: the backend client, the account
// store and the identity proofs.
export { getSupabase, type BackendClient } from "@/auth/client";
export { verifyIdentity, type IdentityProof } from "@/auth/identity";
export { useAuthStore } from "@/auth/store";
export type { AuthUser } from "@/auth/user";
export { Captcha } from "@/auth/turnstile-widget";
export { CaptchaError } from "@/auth/captcha";
export { sendReauthCode, WrongCodeError, WrongPasswordError } from "@/auth/identity";
export {
  AuthServiceError,
  checkNewPassword,
  isPlausibleResetCode,
  MAX_EMAIL_LENGTH,
  MAX_PASSWORD_LENGTH,
  MIN_PASSWORD_LENGTH,
  normalizeResetCode,
  PasswordResetError,
  RESEND_COOLDOWN_SECONDS,
  type AuthFailureKind,
} from "@/auth/rules";
export { checkSignupEmail, isPlausibleEmail } from "@/auth/email-checks";
export { BACKEND_PUBLISHABLE_KEY, BACKEND_URL, isSyncConfigured } from "@/auth/config";
export { runLoopbackAuth } from "@/auth/loopback";
export { createOAuthState, createPkcePair } from "@/auth/pkce";
