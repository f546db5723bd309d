// The browser build's offer to install: the native download for the
// visitor's system, the browser's own install prompt, or the steps to add
// the page by hand. Never shown inside the desktop shell.
import { Fragment, useEffect, useState, useSyncExternalStore } from "react";
import { useLocation } from "react-router";

import { Icon } from "@/components/Icon";
import { hasDom } from "@/lib/platform";
import { isOverlayRoute } from "@/lib/overlay-routes";
import { readLocal, writeLocal } from "@/lib/prefs";
import { useOnboardingStore, useTourStore } from "@/onboarding";
import { openExternalUrl } from "@/platform/open-url";
import { isDesktopShell } from "@/platform/shell";
import { useAppStore } from "@/store";
import { TextColor, themeAccent } from "@/theme";

import { browserInstallTarget, DISMISSED_KEY, getInstallPromptState, installOptions, promptInstall, subscribeInstallPrompt, type InstallTarget } from "./install-offer";
import { FloatingCard, PrimaryButton } from "./parts/FloatingCard";
import { INSTALL_COPY, type InstallCopy } from "./texts";

const MIN_WINDOW_HEIGHT = 500;

function useWindowHeight(): number {
  const [height, setHeight] = useState(() => (hasDom ? window.innerHeight : 0));
  useEffect(() => {
    if (!hasDom) return;
    const onResize = () => setHeight(window.innerHeight);
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);
  return height;
}

/** A step with the share or add symbol drawn where the text says "{icon}". */
function Step({ text, icon }: { text: string; icon: string }) {
  const [before, after] = text.split("{icon}");
  return (
    <div style={{ display: "flex", alignItems: "center", gap: 4, flexWrap: "wrap" }}>
      {before}
      {after !== undefined ? (
        <Fragment>
          <Icon name={icon} size={16} />
          {after}
        </Fragment>
      ) : null}
    </div>
  );
}

function Lines({ target, canPrompt, t }: { target: InstallTarget; canPrompt: boolean; t: InstallCopy }) {
  if (target === "ios") {
    return (
      <>
        <Step text={t.iosShare} icon="ios_share" />
        <Step text={t.iosAdd} icon="add_box" />
        <div>{t.remindersIos}</div>
      </>
    );
  }
  if (target === "android") {
    return canPrompt ? (
      <div>{t.androidChoice}</div>
    ) : (
      <>
        <div>{t.androidWeb}</div>
        <div>{t.androidApk}</div>
      </>
    );
  }
  return <div>{t[target]}</div>;
}

export function InstallCard({ mobileShell, onReserve }: { mobileShell: boolean; onReserve: (height: number) => void }) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const prompt = useSyncExternalStore(subscribeInstallPrompt, getInstallPromptState, getInstallPromptState);
  const tourStartOpen = useOnboardingStore((s) => s.tourStartOpen);
  const tourRunning = useTourStore((s) => s.run !== null);
  const path = useLocation().pathname;
  const height = useWindowHeight();
  const [dismissed, setDismissed] = useState(() => readLocal(DISMISSED_KEY) === "1");

  const target = browserInstallTarget(prompt.standalone);
  const options = installOptions(target, prompt.canPrompt, prompt.webInstalled);
  const hidden =
    isDesktopShell() ||
    dismissed ||
    target === null ||
    (options.download === null && options.web === null) ||
    isOverlayRoute(path) ||
    tourStartOpen ||
    tourRunning ||
    height < MIN_WINDOW_HEIGHT;
  if (hidden || target === null) return null;

  const t = INSTALL_COPY[locale];
  const accent = themeAccent(theme);
  const dismiss = () => {
    writeLocal(DISMISSED_KEY, "1");
    setDismissed(true);
  };
  const title = target === "ios" ? t.iosTitle : target === "android" ? t.androidTitle : t.desktopTitle;
  return (
    <FloatingCard mobileShell={mobileShell} onReserve={onReserve} testId="install-card">
      <div style={{ display: "flex", alignItems: "flex-start", gap: 8 }}>
        <div style={{ flex: 1, minWidth: 0, fontSize: 14, fontWeight: 600, lineHeight: "19px" }}>{title}</div>
        <button
          type="button"
          aria-label={t.dismiss}
          title={t.dismiss}
          onClick={dismiss}
          style={{ border: 0, background: "none", padding: 2, cursor: "pointer", color: TextColor.secondary, display: "flex" }}
        >
          <Icon name="close" size={18} />
        </button>
      </div>
      <div style={{ marginTop: 6, display: "flex", flexDirection: "column", gap: 4, fontSize: 12, lineHeight: "16px", color: TextColor.secondary }}>
        <Lines target={target} canPrompt={prompt.canPrompt} t={t} />
      </div>
      {options.download || options.web === "prompt" ? (
        <div style={{ marginTop: 12, display: "flex", gap: 8, justifyContent: "flex-end" }}>
          {options.web === "prompt" ? (
            <button
              type="button"
              onClick={() => void promptInstall()}
              style={{ border: 0, background: "none", padding: "7px 10px", cursor: "pointer", color: accent.primary, fontSize: 13, fontWeight: 600, fontFamily: "inherit" }}
            >
              {t.installWeb}
            </button>
          ) : null}
          {options.download ? (
            <PrimaryButton
              label={target === "android" ? t.downloadApk : t.download}
              accent={accent.primary}
              onAccent={accent.onPrimary}
              onPress={() => {
                openExternalUrl(options.download!);
                dismiss();
              }}
            />
          ) : null}
        </div>
      ) : null}
    </FloatingCard>
  );
}
