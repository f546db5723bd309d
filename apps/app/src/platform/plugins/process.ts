/** Restarts the program: the window closes, the database is closed, and a fresh copy starts. */
import { invoke } from "@/platform/shell";

export function relaunch(): Promise<void> {
  return invoke<null>("plugin:process|restart").then(() => undefined);
}
