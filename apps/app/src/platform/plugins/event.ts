/**
 * Page-wide events through the shell: an emitted event reaches every
 * listen() handler of that name, the same way native events do.
 */
import { invoke } from "@/platform/shell";

export { listen } from "@/platform/shell";

export function emit(event: string, payload?: unknown): Promise<void> {
  return invoke<null>("plugin:event|emit", { event, payload: payload ?? null }).then(() => undefined);
}
