// Identity proofs for destructive account operations, run on throw-away
// clients so the signed-in session is never replaced: a password, or a
// one-time code e-mailed to the account.
import { getCaptchaToken } from "@/auth/captcha";
import { createRecoveryClient, endClient, type BackendClient } from "@/auth/client";
import { normalizeResetCode, toResetError } from "@/auth/rules";
import type { AuthUser } from "@/auth/user";

export class WrongPasswordError extends Error {
  constructor() {
    super("wrong password");
    this.name = "WrongPasswordError";
  }
}

export class WrongCodeError extends Error {
  constructor() {
    super("wrong or expired code");
    this.name = "WrongCodeError";
  }
}

export type IdentityProof = { password: string } | { code: string };

/** E-mails a one-time code to an existing account; never creates one. */
export async function sendReauthCode(email: string): Promise<void> {
  const captchaToken = await getCaptchaToken();
  const client = createRecoveryClient();
  try {
    const { error } = await client.auth.signInWithOtp({ email, options: { shouldCreateUser: false, captchaToken } });
    if (error) throw toResetError(error);
  } finally {
    await endClient(client);
  }
}

export async function verifyPassword<T>(user: AuthUser, password: string, onVerified?: (client: BackendClient) => Promise<T>): Promise<T | undefined> {
  const captchaToken = await getCaptchaToken();
  const client = createRecoveryClient();
  try {
    const { data, error } = await client.auth.signInWithPassword({ email: user.email, password, options: { captchaToken } });
    if (error) {
      if (error.code === "invalid_credentials" || /invalid login credentials/i.test(error.message)) throw new WrongPasswordError();
      throw new Error(error.message);
    }
    if (data.user?.id !== user.id) throw new Error("the password proved a different account");
    return onVerified ? await onVerified(client) : undefined;
  } finally {
    await endClient(client);
  }
}

async function verifyCode<T>(user: AuthUser, code: string, onVerified: (client: BackendClient) => Promise<T>): Promise<T> {
  const client = createRecoveryClient();
  try {
    const { data, error } = await client.auth.verifyOtp({ email: user.email, token: normalizeResetCode(code), type: "email" });
    if (error) {
      const mapped = toResetError(error);
      if (mapped.kind === "invalid-code") throw new WrongCodeError();
      throw mapped;
    }
    if (data.user?.id !== user.id) throw new Error("the code proved a different account");
    return await onVerified(client);
  } finally {
    await endClient(client);
  }
}

export async function verifyIdentity<T>(user: AuthUser, proof: IdentityProof, onVerified: (client: BackendClient) => Promise<T>): Promise<T> {
  if ("password" in proof) return (await verifyPassword(user, proof.password, onVerified)) as T;
  return verifyCode(user, proof.code, onVerified);
}
