// What other features use of the account: the backend client, the account
// store and the identity proofs.
export { getSupabase, type BackendClient } from "@/auth/client";
export { verifyIdentity, type IdentityProof } from "@/auth/identity";
export { useAuthStore } from "@/auth/store";
export type { AuthUser } from "@/auth/user";
export { BACKEND_PUBLISHABLE_KEY, BACKEND_URL, isSyncConfigured } from "@/auth/config";
export { runLoopbackAuth } from "@/auth/loopback";
export { createOAuthState, createPkcePair } from "@/auth/pkce";
