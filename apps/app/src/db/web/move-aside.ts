// "Start fresh" in the browser build: the files of the damaged database are
// moved into a backup folder of the origin-private file system, never
// deleted. The engine keeps its files in a pool of randomly named files; the
// first bytes of each hold, zero-terminated, the path the database gave it,
// which is how the files of one database are told from the rest.

/** The pool folder of the engine's storage layer, from the origin-private root. */
export const POOL_DIR = [".opfs-sahpool", ".opaque"] as const;
export const BACKUP_DIR = "morvanith-backups";
const HEADER_BYTES = 512;

/** The parts of the file-system access interfaces used here (so a test can stand in). */
export interface DirHandle {
  readonly kind: "directory";
  getDirectoryHandle(name: string, options?: { create?: boolean }): Promise<DirHandle>;
  getFileHandle(name: string, options?: { create?: boolean }): Promise<FileHandle>;
  removeEntry(name: string): Promise<void>;
  entries(): AsyncIterableIterator<[string, DirHandle | FileHandle]>;
}

export interface FileHandle {
  readonly kind: "file";
  getFile(): Promise<Blob>;
  move(destination: DirHandle, newName: string): Promise<void>;
}

/** The engine's path stored at the start of a pool file. */
async function storedPath(file: FileHandle): Promise<string> {
  const bytes = new Uint8Array(await (await file.getFile()).slice(0, HEADER_BYTES).arrayBuffer());
  const end = bytes.indexOf(0);
  return new TextDecoder().decode(end >= 0 ? bytes.subarray(0, end) : bytes);
}

/** The backup stamp: the time as ISO text with ":" and "." made "-". */
export function backupStamp(now: number): string {
  return new Date(now).toISOString().replace(/[:.]/g, "-");
}

/**
 * Moves the files of database `name` (the database and its journals) into
 * the backup folder and leaves an empty file in each one's place, so that
 * the pool keeps its size. Any failure puts back what was moved and fails
 * with the error that stopped it. Returns the backup names.
 */
export async function moveDatabaseAside(name: string, now: number = Date.now(), root?: DirHandle): Promise<string[]> {
  const origin = root ?? ((await navigator.storage.getDirectory()) as unknown as DirHandle);
  let pool = origin;
  for (const part of POOL_DIR) pool = await pool.getDirectoryHandle(part, { create: true });
  const stamp = backupStamp(now);
  const moved: { from: string; to: string; file: FileHandle; placeholder: boolean }[] = [];
  let backups: DirHandle | null = null;
  try {
    const files: [string, FileHandle][] = [];
    for await (const [entry, handle] of pool.entries()) if (handle.kind === "file") files.push([entry, handle]);
    for (const [entry, file] of files) {
      const path = await storedPath(file);
      if (path !== `/${name}` && !path.startsWith(`/${name}-`)) continue;
      backups ??= await origin.getDirectoryHandle(BACKUP_DIR, { create: true });
      const to = `${stamp}${path.replace(/^\//, "-")}`;
      await file.move(backups, to);
      const record = { from: entry, to, file, placeholder: false };
      moved.push(record);
      await pool.getFileHandle(entry, { create: true });
      record.placeholder = true;
    }
  } catch (error) {
    for (const record of [...moved].reverse()) {
      if (record.placeholder) await pool.removeEntry(record.from).catch(() => undefined);
      await record.file.move(pool, record.from).catch(() => undefined);
    }
    throw error;
  }
  return moved.map((m) => m.to);
}
