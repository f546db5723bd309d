// The password-protected export: what opens, what is refused as a bad file
// and what fails as a wrong password.
import { describe, expect, it } from "vitest";

import { toBase64, utf8 } from "./bytes";
import { canExportProtected, DamagedExportError, decryptExport, encryptExport, InvalidExportFormatError, isEncryptedExport, WrongExportPasswordError } from "./export";
import { xchacha20poly1305 } from "@noble/ciphers/chacha.js";
import { deriveKek } from "./keys";

const TEXT = '{"version":1,"tasks":[{"title":"Ärger 🦊"}]}';

async function fileWith(params: { m: number; t: number; p: number }, norm: string): Promise<string> {
  const salt = new Uint8Array(16).fill(5);
  const nonce = new Uint8Array(24).fill(6);
  const key = await deriveKek("password1", salt, params, norm);
  const data = xchacha20poly1305(key, nonce).encrypt(utf8(TEXT));
  return JSON.stringify({ v: 1, kdf: "argon2id", magic: "morvanith-encrypted-export", salt: toBase64(salt), nonce: toBase64(nonce), data: toBase64(data), params, norm });
}

// Every case derives a key with the real memory-hard parameters.
describe("encrypted export", { timeout: 60_000 }, () => {
  it("round-trips, with fresh salt and nonce every time", async () => {
    const one = await encryptExport(TEXT, "password1");
    const two = await encryptExport(TEXT, "password1");
    const [a, b] = [JSON.parse(one), JSON.parse(two)];
    expect(Object.keys(a)).toEqual(["v", "kdf", "magic", "salt", "nonce", "data", "params", "norm", "check"]);
    expect(a.params).toEqual({ m: 19456, t: 2, p: 1 });
    expect(a.salt).not.toBe(b.salt);
    expect(a.nonce).not.toBe(b.nonce);
    expect(a.data).not.toBe(b.data);
    expect(await decryptExport(one, "password1")).toBe(TEXT);
    expect(isEncryptedExport(one)).toBe(true);
    // A wrong password is not a format error, so the caller can say which it was.
    const wrong = await decryptExport(one, "password2").catch((e: unknown) => e);
    expect(wrong).toBeInstanceOf(WrongExportPasswordError);
  });

  it("tells a changed or cut protected file from a wrong password", async () => {
    const file = JSON.parse(await encryptExport(TEXT, "password1")) as Record<string, string>;
    const bytes = Uint8Array.from(atob(file.data), (c) => c.charCodeAt(0));
    const flipped = bytes.slice();
    flipped[3] ^= 1;
    for (const data of [toBase64(flipped), toBase64(bytes.subarray(0, bytes.length - 5))]) {
      const damaged = JSON.stringify({ ...file, data });
      await expect(decryptExport(damaged, "password1")).rejects.toBeInstanceOf(DamagedExportError);
      await expect(decryptExport(damaged, "password2")).rejects.toBeInstanceOf(WrongExportPasswordError);
    }
    // A file from before the check cannot tell the two apart; it says wrong password, as it always did.
    await expect(decryptExport(await fileWith({ m: 19456, t: 2, p: 1 }, "NFKC"), "password2")).rejects.toBeInstanceOf(WrongExportPasswordError);
  });

  it("opens a file written with the strongest accepted parameters, using them", async () => {
    expect(await decryptExport(await fileWith({ m: 65536, t: 4, p: 4 }, "NFD"), "password1")).toBe(TEXT);
  });

  it.each([
    ["not JSON", (f: Record<string, unknown>) => "{" + JSON.stringify(f)],
    ["wrong magic", (f: Record<string, unknown>) => JSON.stringify({ ...f, magic: "other" })],
    ["version as text", (f: Record<string, unknown>) => JSON.stringify({ ...f, v: "1" })],
    ["another kdf", (f: Record<string, unknown>) => JSON.stringify({ ...f, kdf: "scrypt" })],
    ["memory above the bound", (f: Record<string, unknown>) => JSON.stringify({ ...f, params: { m: 131072, t: 2, p: 1 } })],
    ["missing norm", (f: Record<string, unknown>) => JSON.stringify({ ...f, norm: undefined })],
    ["bad Base64", (f: Record<string, unknown>) => JSON.stringify({ ...f, data: "***" })],
    ["15-byte salt", (f: Record<string, unknown>) => JSON.stringify({ ...f, salt: toBase64(new Uint8Array(15)) })],
    ["23-byte nonce", (f: Record<string, unknown>) => JSON.stringify({ ...f, nonce: toBase64(new Uint8Array(23)) })],
    ["JSON null", () => "null"],
  ])("refuses a file with %s as not a valid encrypted export", async (_name, damage) => {
    const file = JSON.parse(await encryptExport(TEXT, "password1")) as Record<string, unknown>;
    await expect(decryptExport(damage(file), "password1")).rejects.toThrow(new InvalidExportFormatError());
  });

  it("tells protected files and passwords apart", () => {
    expect(isEncryptedExport('{"version":1,"tasks":[]}')).toBe(false);
    expect(isEncryptedExport("not json")).toBe(false);
    expect(canExportProtected("1234567")).toBe(false);
    expect(canExportProtected("12345678")).toBe(true);
  });
});
