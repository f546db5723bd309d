// The segmented strip above a progress screen under the Progress tab: one
// segment per hosted section, a thumb that glides to the selected one, and a
// press that swaps the section in place (no new history entry).
import { motion, useReducedMotion } from "motion/react";
import { useEffect, useState } from "react";
import { useLocation, useNavigate } from "react-router";

import { screenById } from "@/commands/screens";
import { useCoachTarget } from "@/components/coach";
import { Icon } from "@/components/Icon";
import { MOBILE_CONTENT_TOP } from "@/components/top-bar-title";
import { Duration } from "@/lib/motion";
import { useDevicePrefs } from "@/lib/prefs";
import { progressSections } from "@/lib/tab-config";
import { useAppStore } from "@/store";
import { ControlFill, Radius, Shadow, Surface, TextColor } from "@/theme";

import { rememberSection, selectedSectionIndex } from "./sections";
import { getLastStripIndex, setLastStripIndex } from "./transition";

export function ProgressSections() {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const tabs = useDevicePrefs((s) => s.tabBar.tabs);
  const locale = useAppStore((s) => s.locale);
  const reduced = useReducedMotion() ?? false;
  const sections = progressSections(tabs);
  const selected = selectedSectionIndex(sections, pathname);
  // Read once: a strip that mounts on a new page starts where the last one stood.
  const [start] = useState(() => {
    const last = getLastStripIndex();
    return last >= 0 && last < sections.length ? last : selected;
  });
  const coachRef = useCoachTarget<HTMLDivElement>("progress.tiles");
  const selectedId = sections[selected];

  useEffect(() => {
    if (selectedId === undefined) return;
    setLastStripIndex(selected);
    rememberSection(selectedId);
  }, [selected, selectedId]);

  if (sections.length === 0) return null;
  const share = `calc((100% - 4px) / ${sections.length})`;
  return (
    <div
      ref={coachRef}
      role="tablist"
      data-progress-sections=""
      style={{
        ...ControlFill,
        position: "relative",
        display: "flex",
        gap: 4,
        padding: "2px 2px",
        marginTop: MOBILE_CONTENT_TOP,
        marginBottom: 24,
        borderRadius: Radius.chip + 2,
        flexShrink: 0,
      }}
    >
      <motion.div
        aria-hidden
        initial={{ x: `${start * 100}%` }}
        animate={{ x: `${selected * 100}%` }}
        transition={{ duration: reduced ? 0 : Duration.base / 1000, ease: "easeOut" }}
        style={{ position: "absolute", top: 2, bottom: 2, left: 2, width: share, borderRadius: Radius.chip, background: Surface.active, boxShadow: Shadow.thumb }}
      />
      {sections.map((id, i) => {
        const screen = screenById(id);
        const on = i === selected;
        return (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={on}
            aria-label={screen.label[locale]}
            onClick={() => {
              if (!on) void navigate(screen.href, { replace: true });
            }}
            style={{
              position: "relative",
              flex: 1,
              minWidth: 0,
              // A finger's height: the strip is only drawn on a phone.
              height: 44,
              padding: "0 2px",
              display: "flex",
              alignItems: "center",
              justifyContent: "center",
              gap: 6,
              border: 0,
              background: "transparent",
              cursor: on ? "default" : "pointer",
              color: on ? TextColor.primary : TextColor.secondary,
            }}
          >
            <Icon name={screen.icon} size={16} color={on ? TextColor.primary : TextColor.secondary} />
            <span style={{ fontSize: 13, fontWeight: on ? 600 : 500, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>{screen.label[locale]}</span>
          </button>
        );
      })}
    </div>
  );
}
