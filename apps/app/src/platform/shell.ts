/**
 * Bindings to the desktop shell's injected internals object. The shell defines
 * `window.__MORVANITH_INTERNALS__` in the app's own top-level page only; its
 * presence is what makes the page a desktop page.
 */

/** The payload of a native event as a listener receives it. */
export type ShellEvent<T = unknown> = { event: string; payload: T };
export type UnlistenFn = () => void;

export type ShellInternals = {
  /** Resolves with the command's value, rejects with its plain error string. */
  invoke: (cmd: string, args?: Record<string, unknown>) => Promise<unknown>;
  /** `invoke` with `args.text` = text, the text carried as it is rather than inside the message. */
  invokeWithText?: (cmd: string, args: Record<string, unknown>, text: string) => Promise<unknown>;
  listen: (event: string, handler: (event: ShellEvent) => void) => Promise<UnlistenFn>;
};

type InternalsWindow = { __MORVANITH_INTERNALS__?: ShellInternals };

function internals(): ShellInternals | undefined {
  if (typeof window === "undefined") return undefined;
  return (window as unknown as InternalsWindow).__MORVANITH_INTERNALS__ ?? undefined;
}

/** True inside the desktop shell. Evaluated on each call. */
export function isDesktopShell(): boolean {
  return internals() != null;
}

/** The error text when no shell is present, as a plain string like every other refusal. */
export const NOT_IN_SHELL = "not running in the desktop shell";

/**
 * Calls a native command. Rejects with the shell's error text (a plain
 * string, never an Error object), so callers can show or match it as is.
 */
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const shell = internals();
  if (!shell) return Promise.reject(NOT_IN_SHELL);
  return shell.invoke(cmd, args) as Promise<T>;
}

/**
 * `invoke` with a long text as `args.text` (an export of many megabytes):
 * escaped into the message and parsed back out it would cost seconds.
 */
export function invokeWithText<T = unknown>(cmd: string, args: Record<string, unknown>, text: string): Promise<T> {
  const shell = internals();
  if (!shell) return Promise.reject(NOT_IN_SHELL);
  if (!shell.invokeWithText) return shell.invoke(cmd, { ...args, text }) as Promise<T>;
  return shell.invokeWithText(cmd, args, text) as Promise<T>;
}

/** Subscribes to a native event; resolves with the function that ends the subscription. */
export function listen<T = unknown>(event: string, handler: (event: ShellEvent<T>) => void): Promise<UnlistenFn> {
  const shell = internals();
  if (!shell) return Promise.reject(NOT_IN_SHELL);
  return shell.listen(event, handler as (event: ShellEvent) => void);
}
