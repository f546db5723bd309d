// The row cipher and its byte encodings, with the published known answers of
// the two primitives underneath.
import { xchacha20poly1305 } from "@noble/ciphers/chacha.js";
import { argon2id } from "@noble/hashes/argon2.js";
import { describe, expect, it } from "vitest";

import { fromBase64, fromPgHex, toBase64, toHex, toPgHex, utf8 } from "./bytes";
import { decryptRow, encryptRow, reencryptRow, rowAad } from "./cipher";
import { deriveKek, isSaneArgon2Params, isValidNorm, unwrapDek, wrapDek } from "./keys";

const hex = (s: string) => fromPgHex(s.replace(/\s/g, ""));

describe("known answers", () => {
  it("XChaCha20-Poly1305 (draft-irtf-cfrg-xchacha, A.3.1)", () => {
    const plaintext = utf8("Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, sunscreen would be it.");
    const key = hex("808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f");
    const nonce = hex("404142434445464748494a4b4c4d4e4f5051525354555657");
    const aad = hex("50515253c0c1c2c3c4c5c6c7");
    const expected =
      "bd6d179d3e83d43b9576579493c0e939572a1700252bfaccbed2902c21396cbb731c7f1b0b4aa6440bf3a82f4eda7e39ae64c6708c54c216cb96b72e1213b452" +
      "2f8c9ba40db5d945b11b69b982c1bb9e3f3fac2bc369488f76b2383565d3fff921f9664c97637da9768812f615c68b13b52e" +
      "c0875924c1c7987947deafd8780acf49";
    expect(toHex(xchacha20poly1305(key, nonce, aad).encrypt(plaintext))).toBe(expected);
  });

  it("Argon2id (RFC 9106, 5.3)", () => {
    const tag = argon2id(new Uint8Array(32).fill(1), new Uint8Array(16).fill(2), {
      t: 3,
      m: 32,
      p: 4,
      dkLen: 32,
      key: new Uint8Array(8).fill(3),
      personalization: new Uint8Array(12).fill(4),
    });
    expect(toHex(tag)).toBe("0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659");
  });

  it("the key derivation normalizes the passphrase before hashing", { timeout: 60_000 }, async () => {
    const salt = new Uint8Array(16).fill(7);
    const composed = await deriveKek("caf\u00e9 passphrase", salt);
    expect(await deriveKek("cafe\u0301 passphrase", salt)).toEqual(composed);
    expect(await deriveKek("cafe\u0301 passphrase", salt, undefined, "NFD")).not.toEqual(composed);
  });
});

describe("row cipher", () => {
  const dek = new Uint8Array(32).fill(9);

  it("lays out the associated data as length-prefixed UTF-8", () => {
    const aad = rowAad("u", "tasks", "x", "1970-01-01T00:00:00.000Z");
    expect(aad.length).toBe(47);
    expect(toHex(aad.subarray(0, 5))).toBe("0000000175");
    expect(toHex(aad.subarray(5, 9))).toBe("00000005");
    expect(toHex(aad.subarray(19, 23))).toBe("00000018");
    // Byte count, not character count.
    expect(toHex(rowAad("ü", "t", "日", "z").subarray(0, 4))).toBe("00000002");
    expect(toHex(rowAad("ü", "t", "日", "z").subarray(11, 15))).toBe("00000003");
  });

  it("round-trips and is 41 bytes longer than its plaintext", () => {
    const aad = rowAad("u", "tasks", "x", "2024-05-01T08:30:00.000Z");
    const record = { id: "x", title: "a".repeat(300 - 21) };
    expect(JSON.stringify(record).length).toBe(300);
    const row = encryptRow(record, dek, aad);
    expect(row.length).toBe(341);
    expect(toPgHex(row).length).toBe(684);
    expect(toHex(row).length).toBe(682);
    expect(decryptRow(row, dek, aad)).toEqual(record);
    expect(encryptRow(record, dek, aad)).not.toEqual(row);
  });

  it.each([
    ["another account", rowAad("v", "tasks", "x", "2024-05-01T08:30:00.000Z"), dek],
    ["another table", rowAad("u", "goals", "x", "2024-05-01T08:30:00.000Z"), dek],
    ["another row", rowAad("u", "tasks", "y", "2024-05-01T08:30:00.000Z"), dek],
    ["another instant", rowAad("u", "tasks", "x", "2024-05-01T08:30:00.001Z"), dek],
    ["another key", rowAad("u", "tasks", "x", "2024-05-01T08:30:00.000Z"), new Uint8Array(32).fill(8)],
  ])("fails to open under %s", (_name, aad, key) => {
    const row = encryptRow({ id: "x" }, dek, rowAad("u", "tasks", "x", "2024-05-01T08:30:00.000Z"));
    expect(() => decryptRow(row, key, aad)).toThrow();
  });

  it("refuses other format versions and re-encrypts without reading", () => {
    const aad = rowAad("u", "tasks", "x", "2024-05-01T08:30:00.000Z");
    const row = encryptRow({ id: "x" }, dek, aad);
    const v2 = row.slice();
    v2[0] = 2;
    expect(() => decryptRow(v2, dek, aad)).toThrow("unsupported row ciphertext version: 2");
    const next = new Uint8Array(32).fill(1);
    const moved = reencryptRow(row, dek, next, aad);
    expect(decryptRow(moved, next, aad)).toEqual({ id: "x" });
    expect(() => decryptRow(moved, dek, aad)).toThrow();
  });

  it("wraps a data key in 72 bytes that only its key opens", () => {
    const kek = new Uint8Array(32).fill(3);
    const wrapped = wrapDek(dek, kek);
    expect(wrapped.length).toBe(72);
    expect(unwrapDek(wrapped, kek)).toEqual(dek);
    expect(() => unwrapDek(wrapped, new Uint8Array(32))).toThrow();
  });
});

describe("byte encodings", () => {
  it.each([
    ["\\x", 0],
    ["ABCDEF", 3],
    ["\\x00ff", 2],
  ])("reads %s", (text, length) => expect(fromPgHex(text).length).toBe(length));

  it.each([
    ["abc", "malformed postgres hex literal (3 chars)"],
    ["\\xzz", "malformed postgres hex literal (2 chars)"],
  ])("refuses %s", (text, message) => expect(() => fromPgHex(text)).toThrow(message));

  it("Base64 round-trips and refuses text outside the alphabet", () => {
    const bytes = Uint8Array.from({ length: 70000 }, (_, i) => i % 256);
    expect(fromBase64(toBase64(bytes))).toEqual(bytes);
    expect(toBase64(utf8("ab"))).toBe("YWI=");
    for (const bad of ["YWI", "Y!I=", "YW=I"]) expect(() => fromBase64(bad)).toThrow();
  });

  it("accepts stored Argon2 parameters and normalization forms only within bounds", () => {
    expect(isSaneArgon2Params({ m: 65536, t: 4, p: 4 })).toBe(true);
    for (const bad of [{ m: 19455, t: 2, p: 1 }, { m: 19456.5, t: 2, p: 1 }, { m: 131072, t: 2, p: 1 }, null, undefined, "x"]) expect(isSaneArgon2Params(bad)).toBe(false);
    expect(isValidNorm("NFD")).toBe(true);
    expect(isValidNorm("nfkc")).toBe(false);
  });
});
