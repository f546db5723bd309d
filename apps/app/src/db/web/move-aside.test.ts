import { describe, expect, it } from "vitest";

import { BACKUP_DIR, moveDatabaseAside, POOL_DIR, type DirHandle, type FileHandle } from "@/db/web/move-aside";

// A small in-memory stand-in for the origin-private file system: folders of
// named files whose handles follow a move, as the browser's do.
class FakeFile implements FileHandle {
  readonly kind = "file" as const;
  constructor(
    public dir: FakeDir,
    public name: string,
    public bytes: Uint8Array,
  ) {}
  async getFile(): Promise<Blob> {
    return new Blob([this.bytes as BlobPart]);
  }
  async move(destination: DirHandle, newName: string): Promise<void> {
    const to = destination as FakeDir;
    if (to.failMoveInto?.(newName)) throw new DOMException("disk full", "QuotaExceededError");
    this.dir.files.delete(this.name);
    to.files.set(newName, this);
    this.dir = to;
    this.name = newName;
  }
}

class FakeDir implements DirHandle {
  readonly kind = "directory" as const;
  files = new Map<string, FakeFile>();
  dirs = new Map<string, FakeDir>();
  failMoveInto?: (name: string) => boolean;
  async getDirectoryHandle(name: string, options?: { create?: boolean }): Promise<DirHandle> {
    let d = this.dirs.get(name);
    if (!d) {
      if (!options?.create) throw new DOMException(name, "NotFoundError");
      this.dirs.set(name, (d = new FakeDir()));
    }
    return d;
  }
  async getFileHandle(name: string, options?: { create?: boolean }): Promise<FileHandle> {
    let f = this.files.get(name);
    if (!f) {
      if (!options?.create) throw new DOMException(name, "NotFoundError");
      this.files.set(name, (f = new FakeFile(this, name, new Uint8Array())));
    }
    return f;
  }
  async removeEntry(name: string): Promise<void> {
    this.files.delete(name);
  }
  async *entries(): AsyncIterableIterator<[string, DirHandle | FileHandle]> {
    for (const [name, d] of this.dirs) yield [name, d];
    for (const [name, f] of this.files) yield [name, f];
  }
}

/** A pool file as the engine writes it: the path, zero bytes to 4096, then data. */
function poolFile(path: string, data = "SQLite format 3"): Uint8Array {
  const bytes = new Uint8Array(4096 + data.length);
  bytes.set(new TextEncoder().encode(path), 0);
  bytes.set(new TextEncoder().encode(data), 4096);
  return bytes;
}

async function poolWith(files: Record<string, string | null>) {
  const root = new FakeDir();
  let pool: DirHandle = root;
  for (const part of POOL_DIR) pool = await pool.getDirectoryHandle(part, { create: true });
  const dir = pool as FakeDir;
  for (const [name, path] of Object.entries(files)) dir.files.set(name, new FakeFile(dir, name, path === null ? new Uint8Array() : poolFile(path)));
  return { root, pool: dir };
}

const NOW = Date.UTC(2026, 11, 17, 9, 30, 5, 42);
const STAMP = "2026-12-17T09-30-05-042Z";

describe("moving the database aside", () => {
  it("moves the database and its journal, leaves every other file, and keeps the pool's size", async () => {
    const { root, pool } = await poolWith({
      a1: "/morvanith.db",
      b2: "/morvanith.db-journal",
      c3: "/other.db",
      d4: "/morvanith.db.old",
      e5: null, // a free slot of the pool
    });
    const before = { c3: pool.files.get("c3")!.bytes, d4: pool.files.get("d4")!.bytes };
    const names = await moveDatabaseAside("morvanith.db", NOW, root);
    expect(names.sort()).toEqual([`${STAMP}-morvanith.db`, `${STAMP}-morvanith.db-journal`]);
    const backups = root.dirs.get(BACKUP_DIR)!;
    expect([...backups.files.keys()].sort()).toEqual(names);
    expect(new TextDecoder().decode(backups.files.get(`${STAMP}-morvanith.db`)!.bytes.subarray(4096))).toBe("SQLite format 3");
    // Same five names in the pool; the moved ones are now empty.
    expect([...pool.files.keys()].sort()).toEqual(["a1", "b2", "c3", "d4", "e5"]);
    expect(pool.files.get("a1")!.bytes.length).toBe(0);
    expect(pool.files.get("b2")!.bytes.length).toBe(0);
    expect(pool.files.get("c3")!.bytes).toBe(before.c3);
    expect(pool.files.get("d4")!.bytes).toBe(before.d4);
  });

  it("with nothing of this database in the pool moves nothing and makes no backup folder", async () => {
    const { root } = await poolWith({ x: "/other.db" });
    expect(await moveDatabaseAside("morvanith.db", NOW, root)).toEqual([]);
    expect(root.dirs.has(BACKUP_DIR)).toBe(false);
  });

  it("puts everything back when a move fails, and fails with that error", async () => {
    const { root, pool } = await poolWith({ a1: "/morvanith.db", b2: "/morvanith.db-journal" });
    const original = { a1: pool.files.get("a1")!, b2: pool.files.get("b2")! };
    const backups = (await root.getDirectoryHandle(BACKUP_DIR, { create: true })) as FakeDir;
    backups.failMoveInto = (name) => name.endsWith("-journal");
    await expect(moveDatabaseAside("morvanith.db", NOW, root)).rejects.toMatchObject({ name: "QuotaExceededError" });
    expect(backups.files.size).toBe(0);
    expect([...pool.files.keys()].sort()).toEqual(["a1", "b2"]);
    // The very files, with their contents, not empty stand-ins.
    expect(pool.files.get("a1")).toBe(original.a1);
    expect(pool.files.get("b2")).toBe(original.b2);
    expect(pool.files.get("a1")!.bytes.length).toBeGreaterThan(4096);
  });
});
