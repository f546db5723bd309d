// The last sections of the settings screen: updates (where the updater
// exists), the ways into the guide, the welcome, the tour and the shortcut
// help, the legal links, and the version line.
import { useNavigate } from "react-router";

import { ABOUT_LABEL } from "@/commands/labels";
import { useShortcutsHelp } from "@/commands/open-layers";
import { BETA_LABEL } from "@/components/brand";
import { RowButton, RowDivider, SettingRow, SettingsGroup, SettingsSection } from "@/components/settings-rows";
import { LEGAL_STR, PRIVACY_URL, TERMS_URL } from "@/components/legal";
import { hasFinePointer } from "@/lib/platform";
import { useOnboardingStore, TOUR_COPY } from "@/onboarding";
import { openExternalUrl } from "@/platform/open-url";
import { SHORTCUT_UI } from "@/shortcuts";
import { useAppStore } from "@/store";
import { IS_BETA } from "@/theme/tokens";
import { Fonts, TextColor, Typography } from "@/theme";

import { SETTINGS_COPY } from "../texts";
import { APP_VERSION } from "../version";
import { updateStatusText, useUpdates } from "../updates-seam";

export function UpdatesSection() {
  const locale = useAppStore((s) => s.locale);
  const updates = useUpdates();
  const t = SETTINGS_COPY[locale];
  if (!updates || !updates.supported) return null;
  const { state, check, restart } = updates;
  const ready = state.phase === "ready";
  return (
    <SettingsSection title={t.updates}>
      <SettingsGroup>
        <SettingRow
          title={`v${APP_VERSION}`}
          desc={updateStatusText(updates, locale) || undefined}
          control={
            state.unavailable ? null : ready ? (
              <RowButton label={t.restartToApply} onPress={restart} />
            ) : (
              <RowButton
                label={t.checkForUpdates}
                onPress={() => check({ manual: true })}
                busy={state.phase === "checking"}
                disabled={state.phase === "downloading" || state.phase === "installing"}
              />
            )
          }
        />
      </SettingsGroup>
    </SettingsSection>
  );
}

export function GuideSection({ mobileShell }: { mobileShell: boolean }) {
  const locale = useAppStore((s) => s.locale);
  const navigate = useNavigate();
  const t = SETTINGS_COPY[locale];
  const tour = TOUR_COPY[locale].ui;
  const shortcuts = SHORTCUT_UI[locale];
  return (
    <SettingsSection title={t.guideSection}>
      <SettingsGroup>
        <SettingRow title={t.howItWorks} desc={t.howItWorksDesc} onPress={() => navigate("/guide")} />
        <RowDivider />
        <SettingRow title={t.retakeIntro} desc={t.retakeIntroDesc} onPress={() => useOnboardingStore.getState().openWelcome()} />
        <RowDivider />
        <SettingRow title={tour.settingsRow} desc={tour.settingsRowDesc} onPress={() => useOnboardingStore.getState().openTourStart()} />
        {!mobileShell && hasFinePointer ? (
          <>
            <RowDivider />
            <SettingRow title={shortcuts.title} desc={shortcuts.settingsDesc} onPress={() => useShortcutsHelp.getState().setOpen(true)} />
          </>
        ) : null}
      </SettingsGroup>
    </SettingsSection>
  );
}

export function LegalSection() {
  const locale = useAppStore((s) => s.locale);
  const navigate = useNavigate();
  const legal = LEGAL_STR[locale];
  return (
    <SettingsSection title={legal.section}>
      <SettingsGroup>
        <SettingRow title={legal.privacy} onPress={() => openExternalUrl(PRIVACY_URL)} />
        <RowDivider />
        <SettingRow title={legal.terms} onPress={() => openExternalUrl(TERMS_URL)} />
        <RowDivider />
        <SettingRow title={ABOUT_LABEL[locale]} onPress={() => navigate("/about")} />
      </SettingsGroup>
    </SettingsSection>
  );
}

export function VersionLine() {
  return (
    <div data-version-line="" style={{ ...Typography.caption, fontFamily: Fonts.mono, color: TextColor.secondary, textAlign: "center", margin: "8px 0" }}>
      {`morvanith v${APP_VERSION}${IS_BETA ? ` \u00b7 ${BETA_LABEL}` : ""}`}
    </div>
  );
}
