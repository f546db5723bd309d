import { createHash } from "node:crypto";

import { describe, expect, it } from "vitest";

import { createPkcePair, pkceChallenge } from "@/auth/pkce";

describe("PKCE", () => {
  it("hashes with SHA-256 and encodes as unpadded base64url", () => {
    // SHA-256("abc") = ba7816bf…f20015ad (FIPS 180-2, appendix B.1)
    expect(pkceChallenge("abc")).toBe("ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0");
  });

  it("makes 43-character verifiers whose challenge is their SHA-256 in base64url", () => {
    const pair = createPkcePair();
    expect(pair.verifier).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(pair.method).toBe("S256");
    expect(pair.challenge).toBe(createHash("sha256").update(pair.verifier).digest("base64url"));
    expect(createPkcePair().verifier).not.toBe(pair.verifier);
  });
});
