/**
 * The shell's loopback listener for OAuth redirects. `start` opens a listener
 * on 127.0.0.1 and gives its port; each redirect the browser completes is
 * emitted as `OAUTH_URL_EVENT` with the full address it reached.
 */
import { invoke, listen, type UnlistenFn } from "@/platform/shell";

export const OAUTH_URL_EVENT = "oauth://url";
export const OAUTH_INVALID_URL_EVENT = "oauth://invalid-url";

export function start(): Promise<number> {
  return invoke<number>("plugin:oauth|start");
}

export function cancel(port: number): Promise<void> {
  return invoke<null>("plugin:oauth|cancel", { port }).then(() => undefined);
}

export function onUrl(handler: (url: string) => void): Promise<UnlistenFn> {
  return listen<string>(OAUTH_URL_EVENT, (event) => handler(event.payload));
}
