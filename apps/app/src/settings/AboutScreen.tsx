// The product: its mark, name, version and tagline, who made it, how to
// reach support, the legal pages and the way into the licence list.
import { useState } from "react";
import { useNavigate } from "react-router";

import { ABOUT_LABEL, LICENSES_LABEL } from "@/commands/labels";
import { BRAND_NAME } from "@/components/brand";
import { BetaPill, BrandMark } from "@/components/BrandMark";
import { AUTHORS, LEGAL_STR, PRIVACY_URL, REFUND_URL, SUPPORT_EMAIL, TERMS_URL } from "@/components/legal";
import { PageHeader } from "@/components/PageHeader";
import { RowDivider, SettingRow, SettingsGroup, SettingsSection } from "@/components/settings-rows";
import { useBreakpoint } from "@/components/use-breakpoint";
import { openExternalUrl } from "@/platform/open-url";
import { useAppStore } from "@/store";
import { Surface, TextColor, Typography } from "@/theme";

import { closingLine } from "./about-text";
import { ABOUT_COPY } from "./texts";
import { APP_VERSION } from "./version";

/** What an author row says under the name: where the profile lives. */
function profileHost(url: string): string {
  try {
    return new URL(url).host;
  } catch {
    return url;
  }
}

export default function AboutScreen() {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const navigate = useNavigate();
  const { isMobile } = useBreakpoint();
  const [year] = useState(() => new Date().getFullYear());
  const t = ABOUT_COPY[locale];
  const legal = LEGAL_STR[locale];
  const space = isMobile ? { top: 28, side: 16, bottom: 32 } : { top: 28, side: 36, bottom: 64 };

  return (
    <div data-about-screen="" style={{ flex: 1, minHeight: 0, overflowY: "auto", background: Surface.canvas }}>
      <div style={{ maxWidth: 560, margin: "0 auto", padding: `${space.top}px ${space.side}px ${space.bottom}px`, display: "flex", flexDirection: "column", gap: 24 }}>
        <PageHeader title={ABOUT_LABEL[locale]} />
        <div style={{ display: "flex", flexDirection: "column", alignItems: "center", gap: 8, margin: "8px 0", textAlign: "center" }}>
          <BrandMark size={56} />
          <div style={{ display: "flex", alignItems: "center", gap: 8 }}>
            <span style={{ ...Typography.h1, color: TextColor.primary }}>{BRAND_NAME}</span>
            <BetaPill theme={theme} />
          </div>
          <span style={{ ...Typography.caption, color: TextColor.muted }}>{t.version(APP_VERSION)}</span>
          <span style={{ fontSize: 15, lineHeight: "20px", color: TextColor.secondary }}>{t.tagline}</span>
        </div>
        <SettingsSection title={t.madeBy}>
          <SettingsGroup>
            {AUTHORS.map((a, i) => (
              <div key={a.name + a.url}>
                {i > 0 ? <RowDivider /> : null}
                <SettingRow title={a.name} desc={profileHost(a.url)} onPress={() => openExternalUrl(a.url)} />
              </div>
            ))}
          </SettingsGroup>
        </SettingsSection>
        <SettingsSection title={t.contact}>
          <SettingsGroup>
            <SettingRow title={SUPPORT_EMAIL} desc={t.contactDesc} onPress={() => openExternalUrl(`mailto:${SUPPORT_EMAIL}`)} />
          </SettingsGroup>
        </SettingsSection>
        <SettingsSection title={legal.section}>
          <SettingsGroup>
            <SettingRow title={legal.privacy} onPress={() => openExternalUrl(PRIVACY_URL)} />
            <RowDivider />
            <SettingRow title={legal.terms} onPress={() => openExternalUrl(TERMS_URL)} />
            <RowDivider />
            <SettingRow title={legal.refund} onPress={() => openExternalUrl(REFUND_URL)} />
          </SettingsGroup>
        </SettingsSection>
        <SettingsSection title={t.oss}>
          <SettingsGroup>
            <SettingRow title={LICENSES_LABEL[locale]} desc={t.ossDesc} onPress={() => navigate("/licenses")} />
          </SettingsGroup>
        </SettingsSection>
        <div data-closing-line="" style={{ ...Typography.caption, color: TextColor.muted, textAlign: "center" }}>
          {closingLine(year, AUTHORS)}
        </div>
      </div>
    </div>
  );
}
