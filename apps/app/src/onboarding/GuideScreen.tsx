// "How this works": the worked example and the explanations of the guide
// texts, each section with a way into the tour at the part it explains.
import { Fragment, useMemo } from "react";

import { useShell } from "@/components/coach";
import { SectionHeader } from "@/components/EmptyState";
import { PageHeader } from "@/components/PageHeader";
import { ProgressBar, XPBadge } from "@/components/progress-widgets";
import { useBreakpoint } from "@/components/use-breakpoint";
import { DIFFICULTY_LABELS, type DifficultyLevel } from "@/lib/domain";
import type { Locale } from "@/lib/languages";
import { useAppStore } from "@/store";
import { Border, Difficulty, Radius, Surface, TextColor, Typography } from "@/theme";
import { themeAccent, withAlpha } from "@/theme/palettes";

import { guideColumnWidths, showMeSection } from "./guide-layout";
import { GUIDE, type Guide, type GuideSection } from "./help-texts";
import { snapshotOf, tourSections } from "./tour/engine";
import { useTourStore } from "./tour/store";

const SHOW_ME: Readonly<Record<Locale, string>> = {
  en: "Show me",
  ru: "Показать",
  uk: "Показати",
  ro: "Arată-mi",
  de: "Zeig es mir",
  fr: "Montre-moi",
  es: "Muéstramelo",
};

const MOBILE_CONTENT_TOP = 28;

export function DifficultyBadge({ difficulty }: { difficulty: DifficultyLevel }) {
  const locale = useAppStore((s) => s.locale);
  const colour = Difficulty[difficulty];
  return (
    <span
      data-difficulty-badge={difficulty}
      style={{
        display: "inline-flex",
        alignItems: "center",
        height: 24,
        padding: "0 8px",
        borderRadius: 10,
        fontSize: 12,
        lineHeight: "16px",
        fontWeight: 500,
        gap: 6,
        // The name in the text colour, the difficulty's own colour in the dot and
        // the tint: small text in that colour on its own tint falls under 4.5:1.
        color: TextColor.primary,
        background: withAlpha(colour, 0.14),
        whiteSpace: "nowrap",
      }}
    >
      <span aria-hidden="true" style={{ width: 6, height: 6, borderRadius: 3, background: colour, flexShrink: 0 }} />
      {DIFFICULTY_LABELS[locale][difficulty]}
    </span>
  );
}

const card = { background: Surface.card, borderRadius: Radius.card } as const;
const secondary = { ...Typography.body, color: TextColor.secondary } as const;
const small = { fontSize: 13, lineHeight: "18px", color: TextColor.secondary } as const;

function Showcase({ show }: { show: Guide["showcase"] }) {
  return (
    <div data-guide-showcase="" style={{ ...card, padding: 16, display: "flex", flexDirection: "column", gap: 16 }}>
      <div style={{ display: "flex", flexDirection: "column", gap: 4 }}>
        <span style={{ ...Typography.h2, color: TextColor.primary }}>{show.goalTitle}</span>
        <div style={{ display: "flex", flexWrap: "wrap", gap: 4, ...small }}>
          <span>{show.sphere}</span>
          <span>·</span>
          <span>{show.deadline}</span>
        </div>
      </div>
      <ProgressBar percent={show.percent} done={show.percent >= 100} />
      <span style={{ ...Typography.h3, color: TextColor.primary }}>{show.planTitle}</span>
      {show.stages.map((stage) => (
        <div key={stage.title} data-guide-stage="" style={{ display: "flex", flexDirection: "column", gap: 8 }}>
          <span style={{ ...Typography.bodyMed, color: TextColor.primary }}>{stage.title}</span>
          <ProgressBar percent={stage.percent} done={stage.percent >= 100} />
          <div style={{ display: "flex", flexDirection: "column" }}>
            {stage.tasks.map((task, i) => (
              <Fragment key={task.title}>
                {i > 0 ? <div style={{ height: 1, background: Border.hairline }} /> : null}
                <div style={{ display: "flex", flexWrap: "wrap", alignItems: "center", gap: 8, minHeight: 44, padding: "6px 0", boxSizing: "border-box" }}>
                  <span
                    style={{
                      flex: "1 1 140px",
                      minWidth: 0,
                      fontSize: 15,
                      lineHeight: "20px",
                      color: TextColor.primary,
                      display: "-webkit-box",
                      WebkitLineClamp: 2,
                      WebkitBoxOrient: "vertical",
                      overflow: "hidden",
                    }}
                  >
                    {task.title}
                  </span>
                  <DifficultyBadge difficulty={task.difficulty} />
                  <XPBadge xp={task.xp} />
                </div>
              </Fragment>
            ))}
          </div>
        </div>
      ))}
      <div style={{ display: "flex", flexDirection: "column", gap: 4 }}>
        <span style={secondary}>{show.habit}</span>
        <span style={secondary}>{show.reward}</span>
      </div>
      <span style={small}>{show.caption}</span>
    </div>
  );
}

function GuideTable({ table }: { table: NonNullable<GuideSection["table"]> }) {
  const widths = useMemo(() => guideColumnWidths(table), [table]);
  const cell = (i: number) => ({
    padding: "10px 8px",
    fontSize: 13,
    lineHeight: "18px",
    whiteSpace: "pre-line" as const,
    verticalAlign: "top" as const,
    // The last column takes whatever width the card has left.
    ...(i === widths.length - 1 ? { minWidth: widths[i] } : { width: widths[i], minWidth: widths[i] }),
    boxSizing: "border-box" as const,
    textAlign: "start" as const,
  });
  return (
    // A keyboard reaches the columns past the edge only if the scroller takes focus.
    <div data-guide-table="" tabIndex={0} style={{ ...card, padding: "0 8px", overflowX: "auto" }}>
      <table style={{ borderCollapse: "collapse", width: "100%", tableLayout: "auto" }}>
        <thead>
          <tr>
            {table.head.map((h, i) => (
              <th key={i} style={{ ...cell(i), color: TextColor.primary, fontWeight: 600 }}>
                {h}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {table.rows.map((row, r) => (
            <tr key={r} style={{ borderTop: `1px solid ${Border.hairline}` }}>
              {widths.map((_, i) => (
                <td key={i} style={{ ...cell(i), color: TextColor.secondary }}>
                  {row[i] ?? ""}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export default function GuideScreen() {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const { isMobile } = useBreakpoint();
  const shell = useShell();
  const guide = GUIDE[locale];
  const available = useMemo(() => tourSections(), []);
  const accent = themeAccent(theme).primary;
  const space = isMobile ? { top: MOBILE_CONTENT_TOP, side: 16, bottom: 32, gap: 20 } : { top: 28, side: 36, bottom: 64, gap: 24 };

  const showMe = (section: string) => {
    // A new run replaces whatever run is in progress; the coach marks'
    // route follower takes the user to the step's screen.
    useTourStore.getState().start([...available, "finish"], snapshotOf(useAppStore.getState()), shell, section);
  };

  return (
    <div data-guide-screen="" style={{ flex: 1, minHeight: 0, overflowY: "auto", background: Surface.canvas }}>
      <div
        style={{
          maxWidth: 720,
          margin: "0 auto",
          padding: `${space.top}px ${space.side}px ${space.bottom}px`,
          display: "flex",
          flexDirection: "column",
          gap: space.gap,
        }}
      >
        <PageHeader title={guide.title} />
        <p style={{ ...secondary, margin: 0 }}>{guide.intro}</p>
        <Showcase show={guide.showcase} />
        {guide.sections.map((section) => {
          const target = showMeSection(section.id, available);
          return (
            <section key={section.id} data-guide-section={section.id} style={{ display: "flex", flexDirection: "column", gap: 8 }}>
              <SectionHeader title={section.title} />
              {section.paragraphs.map((p, i) => (
                <p key={i} style={{ ...secondary, margin: 0, padding: "0 4px" }}>
                  {p}
                </p>
              ))}
              {section.table ? <GuideTable table={section.table} /> : null}
              {target ? (
                <button
                  type="button"
                  data-show-me={section.id}
                  onClick={() => showMe(target)}
                  style={{
                    alignSelf: "flex-start",
                    padding: 4,
                    border: "none",
                    background: "transparent",
                    cursor: "pointer",
                    ...Typography.smallMed,
                    color: accent,
                  }}
                >
                  {SHOW_ME[locale]}
                </button>
              ) : null}
            </section>
          );
        })}
      </div>
    </div>
  );
}
