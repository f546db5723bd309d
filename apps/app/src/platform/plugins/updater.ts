/**
 * The shell's updater commands. The Linux build does not update itself yet:
 * each call rejects with "Command … is not supported on this platform".
 */
import { invoke } from "@/platform/shell";

export type UpdateInfo = { version: string; [key: string]: unknown };

export const check = () => invoke<UpdateInfo | null>("plugin:updater|check");
export const download = () => invoke<null>("plugin:updater|download").then(() => undefined);
export const install = () => invoke<null>("plugin:updater|install").then(() => undefined);
