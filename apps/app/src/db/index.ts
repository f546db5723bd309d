// The local data layer as the rest of the app sees it.
export { getDb, initDb, setDbHost, type Db, type DbHost, type BrowserDbHost, type NativeDbHost } from "@/db/adapter";
export { DB_NOT_INITIALIZED, DbNotInitializedError, errorDetail, WebStorageUnavailableError, type DbErrorReason, type WebStorageReason } from "@/db/errors";
export {
  blankContent,
  flushDb,
  nullCleared,
  pendingWrites,
  persistDelete,
  persistDeleteMany,
  persistInsert,
  persistInsertMany,
  persistPatch,
  persistPatchMany,
  persistUpsert,
  TOMBSTONE_LINKS,
  tombstonePatch,
  track,
  type Patch,
} from "@/db/persist";
export * from "@/db/schema";
