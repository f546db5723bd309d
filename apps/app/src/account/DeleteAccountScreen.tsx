// The public page that says what deleting an account removes and keeps, and
// lets a signed-in user delete it (or a signed-out one sign in first).
import { useState } from "react";
import { useNavigate } from "react-router";

import { isSyncConfigured, useAuthStore } from "@/auth";
import { SUPPORT_EMAIL } from "@/components/legal";
import { PageHeader } from "@/components/PageHeader";
import { openExternalUrl } from "@/platform/open-url";
import { useAppStore } from "@/store";
import { Border, Functional, Radius, Surface, TextColor } from "@/theme";
import { themeAccent } from "@/theme/palettes";

import { DeleteAccountDialog } from "./DeleteAccountDialog";
import { AccountPage } from "./parts/page";
import { DELETE_ACCOUNT_PATH } from "./rules";
import { DELETE_PAGE_TEXT } from "./texts";

const CARD = { background: Surface.card, borderRadius: Radius.card, padding: 16, display: "flex", flexDirection: "column", gap: 10 } as const;
const HEADING = { margin: 0, fontSize: 15, lineHeight: "20px", fontWeight: 600, color: TextColor.primary } as const;

export default function DeleteAccountScreen() {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const user = useAuthStore((s) => s.user);
  const navigate = useNavigate();
  const [dialogOpen, setDialogOpen] = useState(false);
  const [deleted, setDeleted] = useState(false);
  const t = DELETE_PAGE_TEXT[locale];
  const accent = themeAccent(theme).primary;
  const mail = `mailto:${SUPPORT_EMAIL}?subject=${encodeURIComponent(t.emailSubject)}`;

  return (
    <AccountPage testId="delete-account">
      <PageHeader title={t.title} />
      <p style={{ margin: 0, fontSize: 15, lineHeight: "22px", color: TextColor.secondary }}>{t.intro}</p>
      <div style={CARD}>
        <h3 style={HEADING}>{t.removedHeading}</h3>
        {t.removed.map((line) => (
          <span key={line} style={{ fontSize: 15, lineHeight: "22px", color: TextColor.primary }}>
            {`• ${line}`}
          </span>
        ))}
        <span style={{ fontSize: 13, lineHeight: "18px", color: TextColor.secondary }}>{t.kept}</span>
      </div>
      <div style={CARD}>
        <h3 style={HEADING}>{t.howHeading}</h3>
        {deleted ? (
          <span data-account-deleted="" style={{ fontSize: 15, lineHeight: "22px", color: TextColor.primary }}>
            {t.deleted}
          </span>
        ) : null}
        {user ? (
          <button
            type="button"
            data-delete-account-open=""
            onClick={() => setDialogOpen(true)}
            style={{
              alignSelf: "flex-start",
              border: 0,
              background: "transparent",
              padding: "8px 0",
              fontSize: 15,
              lineHeight: "20px",
              color: Functional.danger,
              cursor: "pointer",
            }}
          >
            {t.deleteButton}
          </button>
        ) : !deleted && isSyncConfigured() ? (
          <button
            type="button"
            data-delete-account-sign-in=""
            onClick={() => void navigate(`/account?returnTo=${encodeURIComponent(DELETE_ACCOUNT_PATH)}`)}
            style={{ alignSelf: "flex-start", border: 0, background: "transparent", padding: "8px 0", fontSize: 15, lineHeight: "20px", color: accent, cursor: "pointer" }}
          >
            {t.signIn}
          </button>
        ) : null}
        <div style={{ height: 1, background: Border.hairline, margin: "4px 0" }} />
        <span style={{ fontSize: 13, lineHeight: "18px", color: TextColor.secondary }}>{t.orEmail}</span>
        <a
          href={mail}
          onClick={(e) => {
            e.preventDefault();
            openExternalUrl(mail);
          }}
          style={{ alignSelf: "flex-start", fontSize: 15, lineHeight: "20px", color: accent }}
        >
          {SUPPORT_EMAIL}
        </a>
      </div>
      <DeleteAccountDialog visible={dialogOpen} onClose={() => setDialogOpen(false)} onDeleted={() => setDeleted(true)} />
    </AccountPage>
  );
}
