// Saving an export text to a JSON file and reading one back for import:
// through the shell's dialogs and file plugin on the desktop, through a
// download link and the file chooser in a browser.
import { IMPORT_MAX_BYTES } from "@/db/import-data";
import { open, save, type DialogFilter } from "@/platform/plugins/dialog";
import { parseJsonBytes } from "@/lib/json-stream-parse";
import { readFileStream, replaceTextFile } from "@/platform/plugins/fs";
import { isDesktopShell } from "@/platform/shell";

const JSON_FILTER: DialogFilter[] = [{ name: "JSON", extensions: ["json"] }];

/**
 * True when the text was saved; false when the user cancelled (or a browser
 * could not start the download). The text may come in pieces that are built
 * while the first ones are written.
 */
export async function exportToJsonFile(text: string | Iterable<string>, fileName: string): Promise<boolean> {
  if (!isDesktopShell()) return downloadInBrowser(text, fileName);
  const path = await save({ defaultPath: fileName, filters: JSON_FILTER });
  if (typeof path !== "string" || path === "") return false;
  // An export that fails half-way must not have destroyed the file it was to replace.
  await replaceTextFile(path, text);
  return true;
}

/** The chosen file is larger than an import may be; it was not read. */
export class ImportFileTooLargeError extends Error {
  constructor(readonly bytes: number | null) {
    super(`the file is larger than ${IMPORT_MAX_BYTES} bytes`);
    this.name = "ImportFileTooLargeError";
  }
}

/** A chosen file's JSON value; `json: false` when its text is not JSON. */
export type ImportFile = { json: true; value: unknown } | { json: false };

/**
 * The chosen file's JSON value, or null when the user chose nothing. The file
 * is parsed as its bytes arrive, never held whole as one text: a large
 * backup's text alone would be hundreds of megabytes. A file above the
 * import's size limit rejects with `ImportFileTooLargeError`, before it is
 * read when its size says so.
 */
export async function importFromJsonFile(): Promise<ImportFile | null> {
  if (!isDesktopShell()) return pickInBrowser();
  const path: unknown = await open({ multiple: false, filters: JSON_FILTER });
  if (typeof path !== "string" || path === "") return null;
  let bytes: ReadableStream<Uint8Array>;
  try {
    bytes = await readFileStream(path, { maxBytes: IMPORT_MAX_BYTES });
  } catch (error) {
    const match = /^file too large: (\d+)/.exec(typeof error === "string" ? error : error instanceof Error ? error.message : "");
    if (match) throw new ImportFileTooLargeError(Number(match[1]));
    throw error;
  }
  return parseImportFile(bytes);
}

/** The JSON value of a file's bytes, for an import. */
export async function parseImportFile(bytes: ReadableStream<Uint8Array>): Promise<ImportFile> {
  try {
    return { json: true, value: await parseJsonBytes(bytes, { maxBytes: IMPORT_MAX_BYTES, tooLarge: (n) => new ImportFileTooLargeError(n) }) };
  } catch (error) {
    if (error instanceof SyntaxError) return { json: false };
    throw error;
  }
}

function downloadInBrowser(text: string | Iterable<string>, fileName: string): boolean {
  try {
    const url = URL.createObjectURL(new Blob(typeof text === "string" ? [text] : [...text], { type: "application/json" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = fileName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    URL.revokeObjectURL(url);
    return true;
  } catch {
    return false;
  }
}

function pickInBrowser(): Promise<ImportFile | null> {
  return new Promise((resolve, reject) => {
    const input = document.createElement("input");
    input.type = "file";
    input.accept = "application/json";
    input.addEventListener("change", () => {
      const file = input.files?.[0];
      if (!file) return resolve(null);
      if (file.size > IMPORT_MAX_BYTES) return reject(new ImportFileTooLargeError(file.size));
      parseImportFile(file.stream()).then(resolve, reject);
    });
    // Browsers that report a closed chooser say so with "cancel"; without
    // it the promise stays open, which the caller treats as nothing chosen.
    input.addEventListener("cancel", () => resolve(null));
    input.click();
  });
}
