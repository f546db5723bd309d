// The page's side of the captcha: a slot per shown widget that keeps its
// current token until a request takes it, and a stack so that the most
// recently shown widget answers `getCaptchaToken`. The widgets themselves
// are in components/turnstile-widget.tsx.
import { TURNSTILE_SITE_KEY, WEB_ORIGIN } from "@/auth/config";

export const CAPTCHA_LOAD_TIMEOUT_MS = 20_000;

export class CaptchaError extends Error {
  constructor(message = "captcha unavailable") {
    super(message);
    this.name = "CaptchaError";
  }
}

export function turnstileSiteKey(): string {
  return TURNSTILE_SITE_KEY;
}

/** The framed captcha page for one widget. */
export function captchaPageUrl(siteKey: string, theme: "light" | "dark"): string {
  const url = new URL("/captcha.html", WEB_ORIGIN);
  url.searchParams.set("sitekey", siteKey);
  url.searchParams.set("theme", theme);
  return url.toString();
}

export type CaptchaEvent = { event: "token"; token: string } | { event: "ready" | "error" | "expired" | "interactive" | "done" };

const PLAIN_EVENTS = new Set(["ready", "error", "expired", "interactive", "done"]);

/** A message from the captcha page reduced to its event, or null when it is not one. */
export function parseCaptchaMessage(data: unknown): CaptchaEvent | null {
  if (typeof data !== "object" || data === null) return null;
  const m = data as { type?: unknown; event?: unknown; token?: unknown };
  if (m.type !== "turnstile" || typeof m.event !== "string") return null;
  if (m.event === "token") return typeof m.token === "string" && m.token !== "" ? { event: "token", token: m.token } : null;
  if (PLAIN_EVENTS.has(m.event)) return { event: m.event as "ready" };
  return null;
}

/** Only our own frame, showing the captcha page's origin, may speak to the widget. */
export function isFromCaptchaFrame(event: Pick<MessageEvent, "origin" | "source">, captchaOrigin: string, frameWindow: Window | MessageEventSource | null | undefined): boolean {
  return frameWindow != null && event.source === frameWindow && event.origin === captchaOrigin;
}

export interface TokenSlot {
  put(token: string): void;
  fail(error?: Error): void;
  expire(): void;
  take(): Promise<string>;
}

export function createTokenSlot(onTaken: () => void): TokenSlot {
  let token: string | null = null;
  let failure: Error | null = null;
  const waiters: { resolve: (t: string) => void; reject: (e: Error) => void }[] = [];
  return {
    put(next) {
      failure = null;
      const waiter = waiters.shift();
      if (waiter) {
        waiter.resolve(next);
        onTaken();
      } else {
        token = next;
      }
    },
    fail(error = new CaptchaError()) {
      token = null;
      failure = error;
      for (const w of waiters.splice(0)) w.reject(error);
    },
    expire() {
      token = null;
    },
    take() {
      if (token !== null) {
        const t = token;
        token = null;
        onTaken();
        return Promise.resolve(t);
      }
      if (failure) return Promise.reject(failure);
      return new Promise((resolve, reject) => waiters.push({ resolve, reject }));
    },
  };
}

type Provider = () => Promise<string>;
const providers: Provider[] = [];

/** Makes `provider` answer token requests until the returned function removes it. */
export function provideCaptcha(provider: Provider): () => void {
  providers.push(provider);
  return () => {
    const at = providers.lastIndexOf(provider);
    if (at >= 0) providers.splice(at, 1);
  };
}

/** A token from the most recently shown widget; none when no widget is shown. */
export async function getCaptchaToken(): Promise<string | undefined> {
  const top = providers[providers.length - 1];
  return top ? top() : undefined;
}
