// The captcha widget of the account forms. In the desktop shell the page
// frames the hosted captcha page and talks to it by window messages (the
// shell's policy allows that one frame source); in a browser it renders
// Turnstile itself. Either way the widget feeds a token slot and answers
// token requests while it is shown (see auth/captcha.ts).
import { useEffect, useRef, useState, type RefObject } from "react";

import { CAPTCHA_LOAD_TIMEOUT_MS, CaptchaError, captchaPageUrl, createTokenSlot, isFromCaptchaFrame, parseCaptchaMessage, provideCaptcha, turnstileSiteKey } from "@/auth/captcha";
import { Icon } from "@/components/Icon";
import type { Locale } from "@/lib/languages";
import { isDesktopShell } from "@/platform/shell";
import { useAppStore } from "@/store";
import { Functional } from "@/theme";
import { resolveTheme } from "@/theme/palettes";

type Theme = "light" | "dark";

export interface TurnstileWidgetProps {
  siteKey: string;
  theme: Theme;
  onFailedChange: (failed: boolean) => void;
}

/** The height the widget takes in a form (the vendor's normal size, and our frame's). */
const CAPTCHA_HEIGHT = 72;

function FramedWidget({ siteKey, theme, onFailedChange }: TurnstileWidgetProps) {
  const frame = useRef<HTMLIFrameElement>(null);
  const src = captchaPageUrl(siteKey, theme);
  const report = useRef(onFailedChange);
  report.current = onFailedChange;

  useEffect(() => {
    const origin = new URL(src).origin;
    const slot = createTokenSlot(() => frame.current?.contentWindow?.postMessage({ type: "turnstile-reset" }, origin));
    const failed = () => {
      slot.fail(new CaptchaError());
      report.current(true);
    };
    let timer: ReturnType<typeof setTimeout> | undefined = setTimeout(failed, CAPTCHA_LOAD_TIMEOUT_MS);
    const onMessage = (event: MessageEvent) => {
      if (!isFromCaptchaFrame(event, origin, frame.current?.contentWindow)) return;
      const message = parseCaptchaMessage(event.data);
      if (!message) return;
      clearTimeout(timer);
      timer = undefined;
      if (message.event === "token") {
        slot.put(message.token);
        report.current(false);
      } else if (message.event === "error") {
        failed();
      } else if (message.event === "expired") {
        slot.expire();
      }
    };
    window.addEventListener("message", onMessage);
    const remove = provideCaptcha(() => slot.take());
    return () => {
      clearTimeout(timer);
      window.removeEventListener("message", onMessage);
      remove();
      slot.fail(new CaptchaError());
    };
  }, [src]);

  return <iframe ref={frame} title="Turnstile" src={src} style={{ width: "100%", height: CAPTCHA_HEIGHT, border: "none", display: "block", colorScheme: "normal" }} />;
}

interface TurnstileApi {
  render(el: HTMLElement, options: Record<string, unknown>): string;
  reset(id: string): void;
  remove(id: string): void;
}

const TURNSTILE_SCRIPT = "https://challenges.cloudflare.com/turnstile/v0/api.js?render=explicit";
let scriptLoad: Promise<TurnstileApi> | null = null;

/** Loads Turnstile's script once per page; a failed load is forgotten so the next widget tries again. */
function loadTurnstile(): Promise<TurnstileApi> {
  const present = (window as { turnstile?: TurnstileApi }).turnstile;
  if (present) return Promise.resolve(present);
  scriptLoad ??= new Promise<TurnstileApi>((resolve, reject) => {
    const script = document.createElement("script");
    script.src = TURNSTILE_SCRIPT;
    script.async = true;
    const timer = setTimeout(() => {
      script.remove();
      reject(new Error("turnstile load timed out"));
    }, CAPTCHA_LOAD_TIMEOUT_MS);
    script.onload = () => {
      clearTimeout(timer);
      const api = (window as { turnstile?: TurnstileApi }).turnstile;
      if (api) resolve(api);
      else reject(new Error("turnstile missing"));
    };
    script.onerror = () => {
      clearTimeout(timer);
      script.remove();
      reject(new Error("turnstile failed to load"));
    };
    document.head.appendChild(script);
  }).catch((error: unknown) => {
    scriptLoad = null;
    throw error;
  });
  return scriptLoad;
}

function ScriptWidget({ siteKey, theme, onFailedChange }: TurnstileWidgetProps) {
  const host = useRef<HTMLDivElement>(null);
  const report = useRef(onFailedChange);
  report.current = onFailedChange;

  useEffect(() => {
    let gone = false;
    let api: TurnstileApi | null = null;
    let id: string | null = null;
    const slot = createTokenSlot(() => {
      if (api && id !== null) api.reset(id);
    });
    const failed = () => {
      slot.fail(new CaptchaError());
      report.current(true);
    };
    const remove = provideCaptcha(() => slot.take());
    loadTurnstile().then(
      (loaded) => {
        if (gone || !host.current) return;
        api = loaded;
        id = loaded.render(host.current, {
          sitekey: siteKey,
          appearance: "always",
          theme,
          size: "flexible",
          callback: (token: string) => {
            slot.put(token);
            report.current(false);
          },
          "error-callback": failed,
          "timeout-callback": () => slot.expire(),
          "expired-callback": () => slot.expire(),
        });
      },
      () => {
        if (!gone) failed();
      },
    );
    return () => {
      gone = true;
      remove();
      slot.fail(new CaptchaError());
      if (api && id !== null) api.remove(id);
    };
  }, [siteKey, theme]);

  return <div ref={host} style={{ minHeight: CAPTCHA_HEIGHT }} />;
}

export function TurnstileWidget(props: TurnstileWidgetProps) {
  return isDesktopShell() ? <FramedWidget {...props} /> : <ScriptWidget {...props} />;
}

export const CAPTCHA_TEXTS: Readonly<Record<Locale, { failed: string; retry: string }>> = {
  en: { failed: "The security check did not work.", retry: "Try again" },
  ru: { failed: "Проверка безопасности не сработала.", retry: "Повторить" },
  uk: { failed: "Перевірка безпеки не спрацювала.", retry: "Повторити" },
  ro: { failed: "Verificarea de securitate nu a funcționat.", retry: "Reîncearcă" },
  de: { failed: "Die Sicherheitsprüfung hat nicht funktioniert.", retry: "Erneut versuchen" },
  fr: { failed: "La vérification de sécurité n'a pas fonctionné.", retry: "Réessayer" },
  es: { failed: "La verificación de seguridad no funcionó.", retry: "Reintentar" },
};

/**
 * Whether the person has started on the form around `anchor` (focused,
 * pressed or typed in it). A form shown without being asked for, as the
 * welcome's account step is, must not call the captcha's vendor before the
 * person chose to use it; any way of sending the form passes through one of
 * these events first.
 */
function useFormInUse(anchor: RefObject<HTMLElement | null>, enabled: boolean): boolean {
  const [used, setUsed] = useState(false);
  useEffect(() => {
    if (used || !enabled) return;
    const form = anchor.current?.closest("form") ?? anchor.current?.parentElement;
    if (!form || form.contains(document.activeElement)) {
      setUsed(true);
      return;
    }
    const use = () => setUsed(true);
    const events = ["focusin", "pointerdown", "keydown", "input"] as const;
    for (const name of events) form.addEventListener(name, use);
    return () => {
      for (const name of events) form.removeEventListener(name, use);
    };
  }, [anchor, used, enabled]);
  return used;
}

/** The forms' captcha: the widget, once its form is in use, and while it has failed, the failure box with its retry link. */
export function Captcha() {
  const siteKey = turnstileSiteKey();
  const locale = useAppStore((s) => s.locale);
  const appTheme = useAppStore((s) => s.settings.theme);
  const [failed, setFailed] = useState(false);
  const [attempt, setAttempt] = useState(0);
  const anchor = useRef<HTMLDivElement>(null);
  const used = useFormInUse(anchor, !!siteKey);
  if (!siteKey) return null;
  const theme: Theme = resolveTheme(appTheme) === "light" ? "light" : "dark";
  const t = CAPTCHA_TEXTS[locale] ?? CAPTCHA_TEXTS.en;
  return (
    <div ref={anchor}>
      {/* Until the form is in use, the widget's room is kept empty: a press
          that puts the form in use must not move what it is pressing. */}
      {used ? <TurnstileWidget key={attempt} siteKey={siteKey} theme={theme} onFailedChange={setFailed} /> : <div data-captcha-room="" style={{ height: CAPTCHA_HEIGHT }} />}
      {failed && (
        <div role="alert" style={{ display: "flex", alignItems: "center", gap: 6, marginTop: 8 }}>
          <Icon name="error" size={16} color={Functional.danger} />
          <span style={{ color: Functional.danger, fontSize: 13, lineHeight: "18px" }}>{t.failed}</span>
          <button
            type="button"
            onClick={() => {
              setFailed(false);
              setAttempt((n) => n + 1);
            }}
            style={{
              background: "none",
              border: "none",
              padding: 0,
              cursor: "pointer",
              color: Functional.danger,
              fontSize: 13,
              lineHeight: "18px",
              fontWeight: 600,
              textDecoration: "underline",
            }}
          >
            {t.retry}
          </button>
        </div>
      )}
    </div>
  );
}
