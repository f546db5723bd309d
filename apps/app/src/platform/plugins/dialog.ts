/**
 * The shell's file dialogs. A path the user picks becomes readable and
 * writable through the fs plugin for the rest of the run. Cancelling gives
 * null, never an error.
 */
import { invoke } from "@/platform/shell";

export type DialogFilter = { name: string; extensions: string[] };

export type OpenDialogOptions = {
  title?: string;
  /** Pick a folder instead of files. */
  directory?: boolean;
  multiple?: boolean;
  filters?: DialogFilter[];
  /** A folder to start in, or a file to preselect. */
  defaultPath?: string;
};

export type SaveDialogOptions = {
  title?: string;
  filters?: DialogFilter[];
  /** A file name, or a full path to preselect. */
  defaultPath?: string;
};

export function open(options: OpenDialogOptions & { multiple: true }): Promise<string[] | null>;
export function open(options?: OpenDialogOptions): Promise<string | null>;
export function open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invoke<string | string[] | null>("plugin:dialog|open", { options });
}

export function save(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke<string | null>("plugin:dialog|save", { options });
}
