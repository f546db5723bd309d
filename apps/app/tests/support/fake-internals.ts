/**
 * A stand-in for the shell's internals object in a plain browser or jsdom, for
 * tests of code that calls native commands. It answers like the shell does:
 * a handler's return value resolves the call, a thrown error rejects it with
 * the error's message as a plain string, and an unknown command rejects with
 * "Command <name> not found".
 */
import type { ShellEvent, ShellInternals, UnlistenFn } from "@/platform/shell";

export type FakeHandler = (args: Record<string, unknown>) => unknown;

export type FakeInternals = ShellInternals & {
  /** Every call in order, with a copy of its arguments. */
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** Delivers a native event to the current listeners. */
  emit: (event: string, payload: unknown) => void;
  /** Removes the object from window again. */
  uninstall: () => void;
};

export function installFakeInternals(handlers: Record<string, FakeHandler> = {}): FakeInternals {
  const listeners = new Map<string, Set<(event: ShellEvent) => void>>();
  const calls: FakeInternals["calls"] = [];
  const fake: FakeInternals = {
    calls,
    invoke(cmd, args = {}) {
      // The shell only ever sees JSON: copying through JSON keeps tests honest
      // about what survives the trip (no undefined, no Dates, no functions).
      const copy = JSON.parse(JSON.stringify(args ?? {})) as Record<string, unknown>;
      calls.push({ cmd, args: copy });
      const handler = handlers[cmd];
      if (!handler) return Promise.reject(`Command ${cmd} not found`);
      try {
        return Promise.resolve(handler(copy)).then(
          (value) => (value === undefined ? null : JSON.parse(JSON.stringify(value))),
          (e: unknown) => Promise.reject(e instanceof Error ? e.message : String(e)),
        );
      } catch (e) {
        return Promise.reject(e instanceof Error ? e.message : String(e));
      }
    },
    listen(event, handler) {
      let set = listeners.get(event);
      if (!set) listeners.set(event, (set = new Set()));
      set.add(handler);
      const unlisten: UnlistenFn = () => {
        listeners.get(event)?.delete(handler);
      };
      return Promise.resolve(unlisten);
    },
    emit(event, payload) {
      const copy = JSON.parse(JSON.stringify(payload ?? null)) as unknown;
      for (const handler of [...(listeners.get(event) ?? [])]) handler({ event, payload: copy });
    },
    uninstall() {
      delete (window as unknown as { __MORVANITH_INTERNALS__?: unknown }).__MORVANITH_INTERNALS__;
    },
  };
  Object.defineProperty(window, "__MORVANITH_INTERNALS__", { value: fake, configurable: true, writable: false });
  return fake;
}
