// The password-protected export: the store's plain export text inside a
// self-describing envelope, encrypted under a key derived from the password.
import { xchacha20poly1305 } from "@noble/ciphers/chacha.js";
import { hmac } from "@noble/hashes/hmac.js";
import { sha256 } from "@noble/hashes/sha2.js";

import { fromBase64, fromUtf8, randomBytes, toBase64, utf8 } from "./bytes";
import { ARGON2_PARAMS, DEFAULT_NORM, deriveKek, isSaneArgon2Params, isValidNorm } from "./keys";

export { isSaneArgon2Params, isValidNorm };

export const MIN_EXPORT_PASSWORD_LEN = 8;
const MAGIC = "morvanith-encrypted-export";

export interface EncryptedExportFile {
  v: 1;
  kdf: "argon2id";
  magic: typeof MAGIC;
  salt: string;
  nonce: string;
  data: string;
  params: { m: number; t: number; p: number };
  norm: string;
  /**
   * Tells a wrong password from a damaged file: the authenticated cipher
   * fails alike for both. Derived from the key one way, so it says nothing
   * a guess at the password could not learn from `data` as well. Files
   * written before it existed lack it.
   */
  check?: string;
}

export class InvalidExportFormatError extends Error {
  constructor(message = "not a valid encrypted export") {
    super(message);
    this.name = "InvalidExportFormatError";
  }
}

/** The password does not open the file. */
export class WrongExportPasswordError extends Error {
  constructor(message = "wrong password for this export") {
    super(message);
    this.name = "WrongExportPasswordError";
  }
}

/** The password is right, but the encrypted content was changed or cut. */
export class DamagedExportError extends Error {
  constructor(message = "the protected export is damaged") {
    super(message);
    this.name = "DamagedExportError";
  }
}

const CHECK_LABEL = utf8("morvanith-export-password-check");

function keyCheck(key: Uint8Array): string {
  return toBase64(hmac(sha256, key, CHECK_LABEL).subarray(0, 16));
}

function sameText(a: string, b: string): boolean {
  let diff = a.length ^ b.length;
  for (let i = 0; i < Math.min(a.length, b.length); i++) diff |= a.charCodeAt(i) ^ b.charCodeAt(i);
  return diff === 0;
}

export const canExportProtected = (password: string): boolean => password.length >= MIN_EXPORT_PASSWORD_LEN;

export async function encryptExport(text: string, password: string): Promise<string> {
  const salt = randomBytes(16);
  const nonce = randomBytes(24);
  const key = await deriveKek(password, salt, ARGON2_PARAMS, DEFAULT_NORM);
  const data = xchacha20poly1305(key, nonce).encrypt(utf8(text));
  const file: EncryptedExportFile = {
    v: 1,
    kdf: "argon2id",
    magic: MAGIC,
    salt: toBase64(salt),
    nonce: toBase64(nonce),
    data: toBase64(data),
    params: { m: ARGON2_PARAMS.m, t: ARGON2_PARAMS.t, p: ARGON2_PARAMS.p },
    norm: DEFAULT_NORM,
    check: keyCheck(key),
  };
  return JSON.stringify(file);
}

export function isEncryptedExport(text: string): boolean {
  try {
    return isEncryptedExportValue(JSON.parse(text));
  } catch {
    return false;
  }
}

/** `isEncryptedExport` of a file already parsed. */
export function isEncryptedExportValue(parsed: unknown): boolean {
  return !!parsed && typeof parsed === "object" && (parsed as { magic?: unknown }).magic === MAGIC;
}

export async function decryptExport(fileText: string, password: string): Promise<string> {
  let file: Record<string, unknown>;
  let salt: Uint8Array;
  let nonce: Uint8Array;
  let data: Uint8Array;
  try {
    file = JSON.parse(fileText) as Record<string, unknown>;
    if (!file || typeof file !== "object") throw new Error();
    if (file.magic !== MAGIC || file.v !== 1 || file.kdf !== "argon2id" || !isSaneArgon2Params(file.params) || !isValidNorm(file.norm)) throw new Error();
    salt = fromBase64(file.salt as string);
    nonce = fromBase64(file.nonce as string);
    data = fromBase64(file.data as string);
  } catch {
    throw new InvalidExportFormatError();
  }
  if (salt.length !== 16 || nonce.length !== 24) throw new InvalidExportFormatError();
  if (file.check !== undefined && typeof file.check !== "string") throw new InvalidExportFormatError();
  const key = await deriveKek(password, salt, file.params as { m: number; t: number; p: number }, file.norm as string);
  const checked = typeof file.check === "string";
  if (checked && !sameText(keyCheck(key), file.check as string)) throw new WrongExportPasswordError();
  try {
    return fromUtf8(xchacha20poly1305(key, nonce).decrypt(data));
  } catch {
    // Without the check an older file cannot say which of the two it was.
    throw checked ? new DamagedExportError() : new WrongExportPasswordError();
  }
}
