/**
 * The shell's file-system plugin. Paths must lie in the app's data folder or
 * have been picked by the user in a dialog during this run; anything else
 * rejects with "forbidden path: …".
 */
import { wellFormed } from "@/lib/well-formed";
import { invoke, invokeWithText } from "@/platform/shell";
import { base64ToBytes, bytesToBase64 } from "./base64";

export type WriteFileOptions = {
  /** Add to the end instead of replacing the contents. */
  append?: boolean;
  /** Create the file when missing (default true). */
  create?: boolean;
  /** Fail when the file already exists. */
  createNew?: boolean;
};

export type OpenOptions = WriteFileOptions & {
  read?: boolean;
  write?: boolean;
  truncate?: boolean;
};

export async function readFile(path: string): Promise<Uint8Array> {
  return base64ToBytes(await invoke<string>("plugin:fs|read_file", { path }));
}

/**
 * Reads a file as UTF-8 text; a leading byte-order mark is dropped. The shell
 * sends a UTF-8 file as the text itself, and anything else as bytes, decoded
 * here with replacement characters as before.
 */
export async function readTextFile(path: string, options: { maxBytes?: number } = {}): Promise<string> {
  // A file above `maxBytes` is refused by its size, unread ("file too large: …").
  const args = options.maxBytes === undefined ? { path, text: true } : { path, text: true, maxBytes: options.maxBytes };
  const reply = await invoke<string | { text?: string; data?: string }>("plugin:fs|read_file", args);
  const text =
    typeof reply === "object" && reply !== null && typeof reply.text === "string"
      ? reply.text
      : new TextDecoder("utf-8").decode(base64ToBytes(typeof reply === "string" ? reply : (reply?.data ?? "")));
  return text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
}

/**
 * The file's bytes as they are read, for a file too large to cross the
 * bridge as one reply. A file above `maxBytes` is refused by its size, unread
 * ("file too large: …"); the caller counts what arrives against it too.
 */
export async function readFileStream(path: string, options: { maxBytes?: number } = {}): Promise<ReadableStream<Uint8Array>> {
  const args = options.maxBytes === undefined ? { path, stream: true } : { path, stream: true, maxBytes: options.maxBytes };
  const grant = await invoke<{ url: string; size: number }>("plugin:fs|read_file", args);
  const response = await fetch(new URL(grant.url, location.origin), { cache: "no-store" });
  if (!response.ok || !response.body) throw new Error(`failed to read ${path}: ${response.status} ${response.statusText}`);
  return response.body;
}

export async function writeFile(path: string, data: Uint8Array, options?: WriteFileOptions): Promise<void> {
  await invoke("plugin:fs|write_file", { path, data: bytesToBase64(data), ...(options ? { options } : {}) });
}

/** Writes text as UTF-8, a lone surrogate as U+FFFD; the text crosses the bridge as it is. */
export async function writeTextFile(path: string, text: string, options?: WriteFileOptions): Promise<void> {
  await invokeWithText("plugin:fs|write_file", { path, ...(options ? { options } : {}) }, wellFormed(text));
}

// A piece of a few megabytes crosses to the shell far faster than one body of
// tens of megabytes, and while one is written the next is on its way.
const PIECE_CHARS = 1 << 21;
const PIECES_IN_FLIGHT = 2;

/**
 * Replaces the file at `path` with the text as UTF-8 (a lone surrogate as
 * U+FFFD), sent in pieces; the text may come in pieces too, built while the
 * first ones are written. The file stays as it was until every piece is on
 * disk; a failure on the way rejects and leaves it so.
 */
export async function replaceTextFile(path: string, text: string | Iterable<string>): Promise<void> {
  const rid = await invoke<number>("plugin:fs|open", { path, options: { write: true, replace: true } });
  const sent: Promise<unknown>[] = [];
  let piece = 0;
  const send = async (body: string, last: boolean) => {
    if (sent.length >= PIECES_IN_FLIGHT) await sent.shift();
    const reply = invokeWithText("plugin:fs|write", { rid, piece: piece++, ...(last ? { last } : {}) }, wellFormed(body));
    // Once one piece fails, the ones after it fail too; the first failure is the one reported.
    reply.catch(() => undefined);
    sent.push(reply);
  };
  try {
    let pending = "";
    for (const part of typeof text === "string" ? [text] : text) {
      pending += part;
      while (pending.length >= PIECE_CHARS) {
        let end = pending.length <= 2 * PIECE_CHARS ? pending.length : PIECE_CHARS;
        // A surrogate pair stays in one piece, or each half would become U+FFFD.
        if (isHighSurrogate(pending.charCodeAt(end - 1))) end--;
        await send(pending.slice(0, end), false);
        pending = pending.slice(end);
      }
    }
    await send(pending, true);
    for (const reply of sent) await reply;
  } catch (error) {
    // The shell drops a write whose piece failed; this also ends one that failed on this side.
    await invoke("plugin:resources|close", { rid }).catch(() => undefined);
    throw error;
  }
}

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code <= 0xdbff;
}

/** An open file; close it when done. */
export type FileHandle = {
  rid: number;
  write: (data: Uint8Array) => Promise<number>;
  close: () => Promise<void>;
};

export async function open(path: string, options: OpenOptions = {}): Promise<FileHandle> {
  const rid = await invoke<number>("plugin:fs|open", { path, options });
  return {
    rid,
    write: (data) => invoke<number>("plugin:fs|write", { rid, data: bytesToBase64(data) }),
    close: async () => {
      await invoke("plugin:resources|close", { rid });
    },
  };
}
