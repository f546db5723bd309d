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
export async function readTextFile(path: string): Promise<string> {
  const reply = await invoke<string | { text?: string; data?: string }>("plugin:fs|read_file", { path, text: true });
  const text =
    typeof reply === "object" && reply !== null && typeof reply.text === "string"
      ? reply.text
      : new TextDecoder("utf-8").decode(base64ToBytes(typeof reply === "string" ? reply : (reply?.data ?? "")));
  return text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
}

export async function writeFile(path: string, data: Uint8Array, options?: WriteFileOptions): Promise<void> {
  await invoke("plugin:fs|write_file", { path, data: bytesToBase64(data), ...(options ? { options } : {}) });
}

/** Writes text as UTF-8, a lone surrogate as U+FFFD; the text crosses the bridge as it is. */
export async function writeTextFile(path: string, text: string, options?: WriteFileOptions): Promise<void> {
  await invokeWithText("plugin:fs|write_file", { path, ...(options ? { options } : {}) }, wellFormed(text));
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
