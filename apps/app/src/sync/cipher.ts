// The encrypted row: version byte, fresh nonce, XChaCha20-Poly1305 under the
// account's data key, bound by its associated data to account, table, row and
// instant, so a ciphertext moved elsewhere fails to open.
import { xchacha20poly1305 } from "@noble/ciphers/chacha.js";

import { fromUtf8, randomBytes, utf8 } from "./bytes";

export type RowCiphertext = Uint8Array;

const VERSION = 1;
const NONCE_LEN = 24;

/** The one text form of instants in sync; fails on text that is not a date. */
export function canonicalInstant(text: unknown): string {
  const ms = typeof text === "string" ? Date.parse(text) : NaN;
  if (Number.isNaN(ms)) throw new RangeError(`invalid instant: ${String(text)}`);
  return new Date(ms).toISOString();
}

/** The instant in milliseconds, or null when the text does not parse. */
export function instantMs(text: unknown): number | null {
  if (typeof text !== "string") return null;
  const ms = Date.parse(text);
  return Number.isNaN(ms) ? null : ms;
}

/** Length-prefixed account, table, id and instant. */
export function rowAad(userId: string, tableName: string, id: string, updatedAtIso: string): Uint8Array {
  const parts = [userId, tableName, id, updatedAtIso].map(utf8);
  const out = new Uint8Array(parts.reduce((n, p) => n + 4 + p.length, 0));
  const view = new DataView(out.buffer);
  let at = 0;
  for (const p of parts) {
    view.setUint32(at, p.length, false);
    out.set(p, at + 4);
    at += 4 + p.length;
  }
  return out;
}

function fullAad(aad: Uint8Array): Uint8Array {
  const out = new Uint8Array(aad.length + 1);
  out[0] = VERSION;
  out.set(aad, 1);
  return out;
}

function sealBytes(plain: Uint8Array, dek: Uint8Array, aad: Uint8Array): RowCiphertext {
  const nonce = randomBytes(NONCE_LEN);
  const sealed = xchacha20poly1305(dek, nonce, fullAad(aad)).encrypt(plain);
  const out = new Uint8Array(1 + NONCE_LEN + sealed.length);
  out[0] = VERSION;
  out.set(nonce, 1);
  out.set(sealed, 1 + NONCE_LEN);
  return out;
}

function openBytes(bytes: Uint8Array, dek: Uint8Array, aad: Uint8Array): Uint8Array {
  if (bytes.length < 1 || bytes[0] !== VERSION) throw new Error(`unsupported row ciphertext version: ${bytes.length ? bytes[0] : "none"}`);
  if (bytes.length < 1 + NONCE_LEN + 16) throw new Error("row ciphertext too short");
  return xchacha20poly1305(dek, bytes.subarray(1, 1 + NONCE_LEN), fullAad(aad)).decrypt(bytes.subarray(1 + NONCE_LEN));
}

export function encryptRow(record: unknown, dek: Uint8Array, aad: Uint8Array): RowCiphertext {
  return sealBytes(utf8(JSON.stringify(record)), dek, aad);
}

export function decryptRow(bytes: Uint8Array, dek: Uint8Array, aad: Uint8Array): Record<string, unknown> {
  const parsed: unknown = JSON.parse(fromUtf8(openBytes(bytes, dek, aad)));
  if (!parsed || typeof parsed !== "object" || Array.isArray(parsed)) throw new Error("row plaintext is not an object");
  return parsed as Record<string, unknown>;
}

/** The same plaintext bytes under a new key and a fresh nonce. */
export function reencryptRow(bytes: Uint8Array, oldDek: Uint8Array, newDek: Uint8Array, aad: Uint8Array): RowCiphertext {
  return sealBytes(openBytes(bytes, oldDek, aad), newDek, aad);
}
