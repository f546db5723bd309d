// Byte encodings shared by the sync row format, the key wraps and the export.
import { bytesToHex, hexToBytes } from "@noble/hashes/utils.js";

export class MalformedPgHexError extends Error {
  constructor(length: number) {
    super(`malformed postgres hex literal (${length} chars)`);
    this.name = "MalformedPgHexError";
  }
}

/** Lower-case hex digits without a prefix. */
export function toHex(bytes: Uint8Array): string {
  return bytesToHex(bytes);
}

/** PostgreSQL bytea hex: "\x" and two lower-case digits per byte. */
export function toPgHex(bytes: Uint8Array): string {
  return "\\x" + toHex(bytes);
}

export function fromPgHex(text: string): Uint8Array {
  const digits = text.startsWith("\\x") ? text.slice(2) : text;
  try {
    return hexToBytes(digits);
  } catch {
    throw new MalformedPgHexError(digits.length);
  }
}

export function toBase64(bytes: Uint8Array): string {
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

/** Standard alphabet with padding; anything else fails. */
export function fromBase64(text: string): Uint8Array {
  if (typeof text !== "string" || text.length % 4 !== 0 || !/^[A-Za-z0-9+/]*={0,2}$/.test(text)) throw new Error("invalid base64");
  const binary = atob(text);
  const out = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) out[i] = binary.charCodeAt(i);
  return out;
}

/** Bytes from the platform's secure random generator. */
export function randomBytes(n: number): Uint8Array {
  const out = new Uint8Array(n);
  // getRandomValues fills at most 65,536 bytes per call.
  for (let i = 0; i < n; i += 65536) crypto.getRandomValues(out.subarray(i, Math.min(n, i + 65536)));
  return out;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder("utf-8", { fatal: true });
export const utf8 = (text: string): Uint8Array => encoder.encode(text);
export const fromUtf8 = (bytes: Uint8Array): string => decoder.decode(bytes);
