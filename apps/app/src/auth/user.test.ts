import { describe, expect, it } from "vitest";

import { toAuthUser } from "@/auth/user";

describe("toAuthUser", () => {
  const base = { id: "u1", email: "a@b.c" };
  it.each([
    ["providers [google]", { app_metadata: { providers: ["google"] }, identities: [] }, true],
    ["providers with email", { app_metadata: { providers: ["google", "email"] }, identities: [] }, false],
    ["no providers, google identities only", { app_metadata: {}, identities: [{ provider: "google" }] }, true],
    ["no providers, an email identity", { app_metadata: {}, identities: [{ provider: "google" }, { provider: "email" }] }, false],
    ["no providers, no identities", { app_metadata: {}, identities: [] }, false],
  ])("%s", (_case, extra, passwordless) => {
    const user = toAuthUser({ ...base, ...extra } as never);
    expect(user).toEqual(passwordless ? { ...base, passwordless: true } : base);
  });

  it("a user without an e-mail address counts as signed out", () => {
    expect(toAuthUser({ id: "u1", email: undefined, app_metadata: {}, identities: [] } as never)).toBeNull();
    expect(toAuthUser(null)).toBeNull();
  });
});
