// The signed-in user as the rest of the program sees it.
import type { User } from "@supabase/supabase-js";

export interface AuthUser {
  id: string;
  email: string;
  /** Present only when the account has no e-mail-and-password identity. */
  passwordless?: true;
}

type UserLike = Pick<User, "id" | "email" | "app_metadata" | "identities">;

export function isPasswordless(user: UserLike): boolean {
  const providers = (user.app_metadata as { providers?: unknown } | undefined)?.providers;
  if (Array.isArray(providers)) return !providers.includes("email");
  const identities = user.identities ?? [];
  return identities.length > 0 && !identities.some((i) => i.provider === "email");
}

/** No user, or one without an e-mail address, counts as signed out. */
export function toAuthUser(user: UserLike | null | undefined): AuthUser | null {
  if (!user || !user.email) return null;
  return isPasswordless(user) ? { id: user.id, email: user.email, passwordless: true } : { id: user.id, email: user.email };
}
