// What the rest of the app may use of sync: the page's engine and its state
// keys the store asks about.
export {
  AUTO_SYNC_INTERVAL_MS,
  applyFirstSyncChoice,
  clearPushPause,
  startAutoSync,
  startPushTokenSync,
  syncNow,
  useSyncStore,
  withSyncPaused,
  type SyncStatus,
} from "./engine";
export { getReconciledOnce } from "./state";
export { useSyncNow } from "./sync-now";
