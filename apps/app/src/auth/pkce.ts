// PKCE (RFC 7636, method S256) for the loopback flow's caller. The challenge
// is hashed with our own SHA-256 rather than crypto.subtle, which a page may
// lack outside a secure context.
import { sha256 } from "@noble/hashes/sha2.js";

import { randomBytes } from "@/auth/random";

function base64url(bytes: Uint8Array): string {
  let bin = "";
  for (const b of bytes) bin += String.fromCharCode(b);
  return btoa(bin).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

/** The S256 challenge of a verifier. */
export function pkceChallenge(verifier: string): string {
  return base64url(sha256(new TextEncoder().encode(verifier)));
}

/** A fresh verifier (43 characters from 32 random bytes) and its challenge. */
export function createPkcePair(): { verifier: string; challenge: string; method: "S256" } {
  const verifier = base64url(randomBytes(32));
  return { verifier, challenge: pkceChallenge(verifier), method: "S256" };
}

/** An opaque state value for one authorisation. */
export function createOAuthState(): string {
  return base64url(randomBytes(16));
}
