// What the rest of the app may use of sync: the page's engine and its state
// keys the store asks about, and the password-protected export format.
export { AUTO_SYNC_INTERVAL_MS, applyFirstSyncChoice, clearPushPause, startAutoSync, startPushTokenSync, syncNow, useSyncStore, withSyncPaused, type SyncStatus } from "./engine";
export { canExportProtected, DamagedExportError, decryptExport, encryptExport, InvalidExportFormatError, isEncryptedExport, isEncryptedExportValue, MIN_EXPORT_PASSWORD_LEN, WrongExportPasswordError } from "./export";
export { getReconciledOnce } from "./state";
export { useSyncNow } from "./sync-now";
export { localRowCounts, pushBeforeSignOut, remoteRowCount, unsyncedAuthoredRowCount, type AdoptChoice, type SetAsideRow } from "./engine";
export { acceptPassphraseDowngrade, disablePassphrase, enablePassphrase, ensureDek, getWrapMethod, PassphraseAlreadyOnError, WrongPassphraseError } from "./keys";
export { finishLocalReset, resetCloud } from "./reset";
export { clearCursorAndDek } from "./state";
export { AUTHORED_TABLES, SYNC_TABLES } from "./tables";
