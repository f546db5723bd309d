// Every open-source font and package the product ships, with version,
// declared licence, copyright lines and the full licence text of the one
// expanded row. The list is a script of its own, fetched only here.
import { useEffect, useMemo, useState } from "react";

import { LICENSES_LABEL } from "@/commands/labels";
import { SectionHeader } from "@/components/EmptyState";
import { PageHeader } from "@/components/PageHeader";
import { RowDivider, SettingRow } from "@/components/settings-rows";
import { useBreakpoint } from "@/components/use-breakpoint";
import { isDesktopShell } from "@/platform/shell";
import { useAppStore } from "@/store";
import { Border, Radius, Surface, TextColor, Typography } from "@/theme";

import { buildLicenseRows, licenseRowDesc, type LicenseList, type LicenseListItem } from "./licenses";
import { LICENSES_COPY } from "./texts";

const MONO = "ui-monospace, Menlo, Consolas, monospace";
/** Items built with the first frame; the rest follow once it is painted. */
const FIRST_ITEMS = 20;

export default function LicensesScreen() {
  const locale = useAppStore((s) => s.locale);
  const { isMobile } = useBreakpoint();
  const [list, setList] = useState<LicenseList | null>(null);
  const [failed, setFailed] = useState(false);
  const [expanded, setExpanded] = useState<string | null>(null);
  const [all, setAll] = useState(false);
  const copy = LICENSES_COPY[locale];

  useEffect(() => {
    let live = true;
    import("@/generated/licenses.json").then(
      (m) => live && setList(m.default as LicenseList),
      () => live && setFailed(true),
    );
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    if (!list || all) return;
    const frame = requestAnimationFrame(() => setAll(true));
    return () => cancelAnimationFrame(frame);
  }, [list, all]);

  const items = useMemo(() => (list ? buildLicenseRows(list, copy, isDesktopShell()) : []), [list, copy]);
  const shown = all ? items : items.slice(0, FIRST_ITEMS);
  const space = isMobile ? { top: 28, side: 16, bottom: 32 } : { top: 28, side: 36, bottom: 64 };
  const intro = { fontSize: 15, lineHeight: "20px", color: TextColor.secondary, margin: 0 } as const;

  return (
    <div data-licenses-screen="" style={{ flex: 1, minHeight: 0, overflowY: "auto", background: Surface.canvas }}>
      <div style={{ maxWidth: 560, margin: "0 auto", padding: `${space.top}px ${space.side}px ${space.bottom}px`, display: "flex", flexDirection: "column" }}>
        <div style={{ display: "flex", flexDirection: "column", gap: 12, marginBottom: 24 }}>
          <PageHeader title={LICENSES_LABEL[locale]} />
          <p style={intro}>{copy.intro}</p>
        </div>
        {items.length === 0 ? (
          failed ? (
            <p data-licenses-failed="" style={intro}>
              {copy.failed}
            </p>
          ) : (
            <Spinner />
          )
        ) : (
          shown.map((item) => <Item key={item.id} item={item} open={item.id === expanded} onPress={() => setExpanded((cur) => (cur === item.id ? null : item.id))} texts={list!.texts} />)
        )}
      </div>
    </div>
  );
}

function Item({ item, open, onPress, texts }: { item: LicenseListItem; open: boolean; onPress: () => void; texts: Record<string, string> }) {
  if (item.kind === "section") {
    return (
      <div data-license-section={item.id} style={{ marginTop: item.first ? 0 : 24 }}>
        <SectionHeader title={item.title} count={item.count} />
      </div>
    );
  }
  const { entry } = item;
  const radius = `${item.first ? Radius.card : 0}px ${item.first ? Radius.card : 0}px ${item.last ? Radius.card : 0}px ${item.last ? Radius.card : 0}px`;
  const text = entry.text ? texts[entry.text] : undefined;
  return (
    <div data-license-row={item.id} style={{ background: Surface.card, borderRadius: radius, marginTop: item.first ? 8 : 0, overflow: "hidden" }}>
      {item.first ? null : <RowDivider />}
      <SettingRow title={entry.name} desc={licenseRowDesc(entry)} onPress={onPress} />
      {open ? (
        <div data-license-text="" style={{ borderTop: `1px solid ${Border.hairline}`, padding: "12px 16px", display: "flex", flexDirection: "column", gap: 8, userSelect: "text" }}>
          {entry.copyright.map((line, i) => (
            <span key={i} style={{ ...Typography.caption, fontFamily: MONO, color: TextColor.secondary }}>
              {line}
            </span>
          ))}
          {text ? <pre style={{ fontFamily: MONO, fontSize: 12, lineHeight: "17px", color: TextColor.primary, margin: 0, whiteSpace: "pre-wrap", overflowWrap: "anywhere" }}>{text}</pre> : null}
        </div>
      ) : null}
    </div>
  );
}

function Spinner() {
  return (
    <span
      aria-hidden="true"
      style={{ alignSelf: "center", width: 20, height: 20, borderRadius: 10, border: `2px solid ${TextColor.muted}`, borderTopColor: "transparent", animation: "morvanith-spin 0.8s linear infinite" }}
    >
      <style>{"@keyframes morvanith-spin { to { transform: rotate(360deg) } }"}</style>
    </span>
  );
}
