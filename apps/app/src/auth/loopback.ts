// The authorisation-code flow with a loopback redirect: the shell listens on
// 127.0.0.1, the browser comes back there, and the callback's state must be
// the one this run sent. The caller builds the provider's address and owns
// the code exchange (and its PKCE verifier, see pkce.ts).

export const LOOPBACK_WAIT_MS = 180_000;
export const LOOPBACK_TIMEOUT_TEXT = "Timed out waiting for the Google consent screen - the tab may have been closed";

export interface LoopbackPlatform {
  start(): Promise<number>;
  cancel(port: number): Promise<void>;
  onUrl(handler: (url: string) => void): Promise<() => void>;
  openUrl(url: string): Promise<void>;
}

async function shellPlatform(): Promise<LoopbackPlatform> {
  const [oauth, opener] = await Promise.all([import("@/platform/plugins/oauth"), import("@/platform/plugins/opener")]);
  return { start: oauth.start, cancel: oauth.cancel, onUrl: oauth.onUrl, openUrl: opener.openUrl };
}

/** The code of a callback address, after its state has been checked. */
export function parseLoopbackCallback(address: string, expectedState: string | null | undefined): string {
  let params: URLSearchParams;
  try {
    params = new URL(address).searchParams;
  } catch {
    throw new Error("loopback callback state mismatch");
  }
  if (!expectedState || params.get("state") !== expectedState) throw new Error("loopback callback state mismatch");
  const error = params.get("error");
  if (error !== null) throw new Error(error);
  const code = params.get("code");
  if (!code) throw new Error("loopback callback carried neither a code nor an error");
  return code;
}

export interface LoopbackResult {
  code: string;
  redirectUri: string;
}

export async function runLoopbackAuth(
  prepare: (redirectUri: string) => Promise<{ url: string; state: string }>,
  platform?: LoopbackPlatform,
  waitMs = LOOPBACK_WAIT_MS,
): Promise<LoopbackResult> {
  const p = platform ?? (await shellPlatform());
  const port = await p.start();
  const redirectUri = `http://127.0.0.1:${port}`;
  let unlisten: (() => void) | null = null;
  let timer: ReturnType<typeof setTimeout> | undefined;
  try {
    const { url, state } = await prepare(redirectUri);
    const code = await new Promise<string>((resolve, reject) => {
      let settled = false;
      const settle = (fn: () => void) => {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        fn();
      };
      timer = setTimeout(() => settle(() => reject(new Error(LOOPBACK_TIMEOUT_TEXT))), waitMs);
      p.onUrl((address) => {
        settle(() => {
          try {
            resolve(parseLoopbackCallback(address, state));
          } catch (error) {
            reject(error);
          }
        });
      }).then(
        (stop) => {
          // A subscription that arrives after the run settled is ended at once.
          if (settled) stop();
          else unlisten = stop;
        },
        (error: unknown) => settle(() => reject(error)),
      );
      p.openUrl(url).catch((error: unknown) => settle(() => reject(error)));
    });
    return { code, redirectUri };
  } finally {
    clearTimeout(timer);
    (unlisten as (() => void) | null)?.();
    await p.cancel(port).catch(() => {});
  }
}
