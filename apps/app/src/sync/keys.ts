// The account's data key: derivation, wrapping, obtaining it on a device
// (server mode or passphrase mode), turning passphrase mode on and off, and
// catching up after another device rotated it.
import { xchacha20poly1305 } from "@noble/ciphers/chacha.js";
import { argon2idAsync } from "@noble/hashes/argon2.js";

import { fromPgHex, randomBytes, toHex, toPgHex, utf8 } from "./bytes";
import { canonicalInstant, reencryptRow, rowAad } from "./cipher";
import { currentUserId, defaultContext, type SyncContext } from "./context";
import * as S from "./state";
import { BACKEND_REQUEST_BYTES, isConnectionFailure, isRequestTooLarge, jsonBytes, packByBytes } from "./limits";
import { markAllRowsDirty } from "./rows";

export interface Argon2Params {
  m: number;
  t: number;
  p: number;
}

export const ARGON2_PARAMS: Readonly<Argon2Params> = Object.freeze({ m: 19456, t: 2, p: 1 });
export const DEFAULT_NORM = "NFKC";
const NORMS = new Set(["NFC", "NFD", "NFKC", "NFKD"]);

export class PassphraseRequiredError extends Error {
  constructor(message = "a passphrase is required to unlock this account") {
    super(message);
    this.name = "PassphraseRequiredError";
  }
}
export class PassphraseDowngradeError extends Error {
  constructor(message = "extra privacy was turned off or the cloud copy was reset elsewhere") {
    super(message);
    this.name = "PassphraseDowngradeError";
  }
}
export class AdoptChoiceRequiredError extends Error {
  constructor(message = "a decision is pending about this device's data") {
    super(message);
    this.name = "AdoptChoiceRequiredError";
  }
}
export class PassphraseAlreadyOnError extends Error {
  constructor(message = "extra privacy is already on - enter the passphrase to keep syncing") {
    super(message);
    this.name = "PassphraseAlreadyOnError";
  }
}

const RESET_WHILE_UNLOCKING = "the account was reset while this device was unlocking its key - retrying";

export function isSaneArgon2Params(params: unknown): params is Argon2Params {
  if (!params || typeof params !== "object") return false;
  const { m, t, p } = params as Record<string, unknown>;
  const int = (v: unknown, lo: number, hi: number) => typeof v === "number" && Number.isInteger(v) && v >= lo && v <= hi;
  return int(m, 19456, 65536) && int(t, 2, 4) && int(p, 1, 4);
}

export function isValidNorm(norm: unknown): norm is string {
  return typeof norm === "string" && NORMS.has(norm);
}

export const generateDek = (): Uint8Array => randomBytes(32);

export function deriveKek(passphrase: string, salt: Uint8Array, params: Argon2Params = ARGON2_PARAMS, norm: string = DEFAULT_NORM): Promise<Uint8Array> {
  const password = utf8(passphrase.normalize(norm as "NFC" | "NFD" | "NFKC" | "NFKD"));
  return argon2idAsync(password, salt, { m: params.m, t: params.t, p: params.p, dkLen: 32, version: 0x13 });
}

export function wrapDek(dek: Uint8Array, kek: Uint8Array): Uint8Array {
  const nonce = randomBytes(24);
  const sealed = xchacha20poly1305(kek, nonce).encrypt(dek);
  const out = new Uint8Array(24 + sealed.length);
  out.set(nonce, 0);
  out.set(sealed, 24);
  return out;
}

export function unwrapDek(wrapped: Uint8Array, kek: Uint8Array): Uint8Array {
  if (wrapped.length !== 72) throw new Error("wrapped key has the wrong length");
  return xchacha20poly1305(kek, wrapped.subarray(0, 24)).decrypt(wrapped.subarray(24));
}

export interface WrapRow {
  method: string;
  wrapped_dek: string | null;
  server_key: string | null;
  salt: string | null;
  argon2_params: unknown;
  norm: string | null;
  kdf: string | null;
}

const filled = (v: unknown) => v !== null && v !== undefined && v !== "" && v !== "\\x";

function isComplete(row: WrapRow): boolean {
  if (row.method === "server") return filled(row.server_key);
  return filled(row.salt) && filled(row.argon2_params) && filled(row.norm) && filled(row.kdf);
}

async function readCurrentWrap(userId: string, ctx: SyncContext): Promise<WrapRow | null> {
  const { data, error } = await ctx.client().from("dek_wraps").select("*").eq("user_id", userId);
  if (error) throw new Error(error.message);
  const rows = ((data ?? []) as WrapRow[]).filter(isComplete);
  return rows.find((r) => r.method === "passphrase") ?? rows[0] ?? null;
}

async function serverGeneration(userId: string, ctx: SyncContext): Promise<number> {
  const { data, error } = await ctx.client().from("dek_generation").select("generation").eq("user_id", userId).limit(1);
  if (error) throw new Error(error.message);
  const first = (data ?? [])[0] as { generation?: unknown } | undefined;
  return first ? Number(first.generation) : 1;
}

async function cacheUnlockedDek(userId: string, dek: Uint8Array, generation: number, ctx: SyncContext): Promise<void> {
  if ((await serverGeneration(userId, ctx)) !== generation) throw new Error(RESET_WHILE_UNLOCKING);
  await S.setCachedDek(dek, ctx);
  await S.setCachedGeneration(generation, ctx);
  await S.setSyncUserId(userId, ctx);
}

/** The passphrase does not open the account's key wrap. */
export class WrongPassphraseError extends Error {
  constructor(message = "wrong passphrase") {
    super(message);
    this.name = "WrongPassphraseError";
  }
}

async function unwrapWithPassphrase(wrap: WrapRow, passphrase: string): Promise<Uint8Array> {
  if (wrap.kdf !== "argon2id") throw new Error(`unsupported key derivation function: ${String(wrap.kdf)}`);
  if (!isSaneArgon2Params(wrap.argon2_params)) throw new Error("stored key wrap has invalid or missing argon2 parameters");
  if (!isValidNorm(wrap.norm)) throw new Error("stored key wrap has an invalid or missing normalization form");
  const kek = await deriveKek(passphrase, fromPgHex(wrap.salt ?? ""), wrap.argon2_params, wrap.norm);
  const wrapped = fromPgHex(wrap.wrapped_dek ?? "");
  try {
    return unwrapDek(wrapped, kek);
  } catch {
    // Only the cipher's authentication can fail here: the key derived from
    // this passphrase is not the one the wrap was made with.
    throw new WrongPassphraseError();
  }
}

async function obtainServerKey(ctx: SyncContext): Promise<{ key: Uint8Array; keyId: string }> {
  const { data, error } = await ctx.client().rpc("random_server_key").limit(1).maybeSingle();
  if (error) throw new Error(error.message);
  const row = data as { server_key?: unknown; key_id?: unknown } | null;
  if (!row || typeof row.server_key !== "string" || typeof row.key_id !== "string") throw new Error("failed to obtain a server key");
  return { key: fromPgHex(row.server_key), keyId: row.key_id };
}

/** `repeatCut`: the call is safe to repeat, and is sent once more when its connection is cut. */
async function rpc(ctx: SyncContext, name: string, args: Record<string, unknown>, repeatCut = false): Promise<unknown> {
  let answer = await ctx.client().rpc(name, args);
  if (repeatCut && answer.error && isConnectionFailure(answer.status)) answer = await ctx.client().rpc(name, args);
  const { data, error, status } = answer;
  if (error && isRequestTooLarge(error, status)) {
    throw new Error(`${name}: the request (${jsonBytes(args)} bytes) is larger than the backend accepts (${BACKEND_REQUEST_BYTES} bytes)`);
  }
  if (error) throw new Error(error.message);
  return data;
}

/** The account's data key, from the cache or the server; caches it. */
export async function ensureDek(passphrase?: string, ctx: SyncContext = defaultContext()): Promise<Uint8Array> {
  const user = await currentUserId(ctx);
  const holder = await S.getSyncUserId(ctx);
  if (holder !== user) {
    if (holder !== null) {
      const { hasAuthoredLocalData, applyAdoptChoice } = await import("./adopt");
      if (await hasAuthoredLocalData(ctx)) throw new AdoptChoiceRequiredError();
      await applyAdoptChoice("discard", user, ctx);
    }
    await S.clearSyncState(ctx);
  } else {
    const cached = await S.getCachedDek(ctx);
    if (cached) {
      if ((await S.getPassphraseMode(user, ctx)) === null) {
        try {
          const wrap = await readCurrentWrap(user, ctx);
          await S.setPassphraseMode(user, wrap?.method === "passphrase", ctx);
        } catch {
          // Determined at a later cycle.
        }
      }
      return cached;
    }
  }
  const generation = await serverGeneration(user, ctx);
  const wrap = await readCurrentWrap(user, ctx);
  if (wrap?.method === "passphrase") {
    await S.setPassphraseMode(user, true, ctx);
  } else {
    const mode = await S.getPassphraseMode(user, ctx);
    if (mode === true) throw new PassphraseDowngradeError();
    if (mode === null) await S.setPassphraseMode(user, false, ctx);
  }
  if (!wrap) {
    const dek = generateDek();
    const { key, keyId } = await obtainServerKey(ctx);
    await rpc(ctx, "provision_server_wrap", { p_wrapped_dek: toPgHex(wrapDek(dek, key)), p_key_id: keyId });
    await cacheUnlockedDek(user, dek, generation, ctx);
    return dek;
  }
  if (wrap.method !== "passphrase") {
    const dek = unwrapDek(fromPgHex(wrap.wrapped_dek ?? ""), fromPgHex(wrap.server_key ?? ""));
    await cacheUnlockedDek(user, dek, generation, ctx);
    return dek;
  }
  if (passphrase === undefined) throw new PassphraseRequiredError();
  const dek = await unwrapWithPassphrase(wrap, passphrase);
  await cacheUnlockedDek(user, dek, generation, ctx);
  return dek;
}

export async function getWrapMethod(ctx: SyncContext = defaultContext()): Promise<"server" | "passphrase" | null> {
  const wrap = await readCurrentWrap(await currentUserId(ctx), ctx);
  if (!wrap) return null;
  return wrap.method === "passphrase" ? "passphrase" : "server";
}

interface ServerRow {
  seq: number;
  user_id: string;
  table_name: string;
  id: string;
  updated_at: string;
  ciphertext: string;
}

const RESTAGE_PAGE = 500;

async function restageRows(oldKey: Uint8Array, newKey: Uint8Array, ctx: SyncContext): Promise<void> {
  let last = 0;
  for (;;) {
    const { data, error } = await ctx.client().from("sync_rows").select("*").gt("seq", last).order("seq", { ascending: true }).limit(RESTAGE_PAGE);
    if (error) throw new Error(error.message);
    const rows = (data ?? []) as ServerRow[];
    if (rows.length === 0) return;
    const items = rows.map((r) => ({
      table_name: r.table_name,
      id: r.id,
      updated_at: r.updated_at,
      ciphertext_hex: toHex(reencryptRow(fromPgHex(r.ciphertext), oldKey, newKey, rowAad(r.user_id, r.table_name, r.id, canonicalInstant(r.updated_at)))),
    }));
    // One call per group that fits the backend's request size: rows near the
    // row limit would otherwise make a page of them too large to send.
    for (const group of packByBytes(items, jsonBytes, RESTAGE_PAGE)) await rpc(ctx, "stage_rotated_rows", { p_rows: group }, true);
    last = rows[rows.length - 1].seq;
    if (rows.length < RESTAGE_PAGE) return;
  }
}

/** Turns passphrase mode on under a new data key. Run inside `withSyncPaused`. */
export async function enablePassphrase(passphrase: string, ctx: SyncContext = defaultContext()): Promise<void> {
  const user = await currentUserId(ctx);
  const alreadyOn = async (): Promise<never> => {
    await recoverIfKeyRotated(ctx).catch(() => {});
    throw new PassphraseAlreadyOnError();
  };
  if ((await readCurrentWrap(user, ctx))?.method === "passphrase") return alreadyOn();
  const oldKey = await ensureDek(undefined, ctx);
  const generation = (await S.getCachedGeneration(ctx)) ?? 1;
  const salt = randomBytes(16);
  const kek = await deriveKek(passphrase, salt, ARGON2_PARAMS, DEFAULT_NORM);
  let newKey: Uint8Array;
  let newGeneration: number;
  try {
    for (let attempt = 1; ; attempt++) {
      newKey = generateDek();
      await rpc(ctx, "begin_dek_rotation", {});
      await restageRows(oldKey, newKey, ctx);
      try {
        const result = await rpc(ctx, "rotate_dek_to_passphrase", {
          p_wrapped_dek: toPgHex(wrapDek(newKey, kek)),
          p_salt: toPgHex(salt),
          p_argon2_params: { m: ARGON2_PARAMS.m, t: ARGON2_PARAMS.t, p: ARGON2_PARAMS.p },
          p_norm: DEFAULT_NORM,
          p_generation: generation,
        });
        newGeneration = Number(result);
        break;
      } catch (error) {
        if (attempt < 3 && error instanceof Error && error.message.includes("dek_rotation: stale rows")) continue;
        throw error;
      }
    }
  } catch (error) {
    let wrap: WrapRow | null = null;
    try {
      wrap = await readCurrentWrap(user, ctx);
    } catch {
      wrap = null;
    }
    if (wrap?.method === "passphrase") return alreadyOn();
    throw error;
  }
  await S.setPassphraseMode(user, true, ctx);
  try {
    await cacheUnlockedDek(user, newKey, newGeneration, ctx);
  } catch {
    await S.setCachedDek(null, ctx).catch(() => {});
  }
}

/** Turns passphrase mode off, keeping the data key. */
export async function disablePassphrase(passphrase: string, ctx: SyncContext = defaultContext()): Promise<void> {
  const user = await currentUserId(ctx);
  const wrap = await readCurrentWrap(user, ctx);
  if (wrap?.method !== "passphrase") throw new Error("passphrase mode is not active");
  const dek = await unwrapWithPassphrase(wrap, passphrase);
  const { key, keyId } = await obtainServerKey(ctx);
  await rpc(ctx, "switch_to_server", { p_wrapped_dek: toPgHex(wrapDek(dek, key)), p_key_id: keyId });
  await S.setPassphraseMode(user, false, ctx);
}

/** The user confirmed that extra privacy is off. Run inside `withSyncPaused`. */
export async function acceptPassphraseDowngrade(ctx: SyncContext = defaultContext()): Promise<void> {
  await S.setPassphraseMode(await currentUserId(ctx), false, ctx);
}

export async function recoverFromKeyRotation(ctx: SyncContext = defaultContext()): Promise<void> {
  await S.setCachedDek(null, ctx);
  await S.setCachedGeneration(null, ctx);
  await markAllRowsDirty(ctx);
  await ensureDek(undefined, ctx);
}

export async function recoverIfKeyRotated(ctx: SyncContext = defaultContext()): Promise<boolean> {
  const user = await currentUserId(ctx);
  const server = await serverGeneration(user, ctx);
  const cached = (await S.getCachedGeneration(ctx)) ?? 1;
  if (server === cached) return false;
  await recoverFromKeyRotation(ctx);
  return true;
}
