// The profile: level and rank, XP growth, XP per sphere, six overall figures
// and the achievements. The name is the only thing the user changes here.
import { useMemo, useState } from "react";

import { Segmented } from "@/components/controls";
import { Dialog } from "@/components/Dialog";
import { EmptyState, SectionHeader } from "@/components/EmptyState";
import { SphereDot } from "@/components/fields";
import { useTodayKey } from "@/components/hooks";
import { Icon } from "@/components/Icon";
import { PageHeader } from "@/components/PageHeader";
import { PressableScale } from "@/components/PressableScale";
import { ProgressBar, ProgressRing } from "@/components/progress-widgets";
import { useAfterFirstFrame } from "@/components/row-limit";
import { useBreakpoint } from "@/components/use-breakpoint";
import { formatHourLabel } from "@/lib/day";
import { memoLast } from "@/lib/memo";
import { groupThousands } from "@/lib/numbers";
import { useDevicePrefs } from "@/lib/prefs";
import { formatDayKeyAbbr } from "@/lib/texts";
import { habitStreak } from "@/rules/habits";
import { ledgerTotals } from "@/rules/ledger";
import { levelFromTotalXp, MAX_LEVEL, rankLabel } from "@/rules/levels";
import { useAppStore } from "@/store";
import { accentTint, Border, Fonts, Functional, Rank, TextColor, themeAccent, Typography } from "@/theme";
import type { Goal, Habit, LedgerEntry, LifeSphere, PauseRange, Plan, Stage, Task } from "@/types/records";

import { deriveAchievements, EARLY_BIRD_HOUR, sortAchievements, type Achievement } from "./achievements";
import { Card, ProgressPage } from "./parts/page";
import { XpGrowthChart } from "./parts/charts";
import { ProfileNameDialog } from "./parts/ProfileNameDialog";
import { profileLedgerFigures } from "./profile-figures";
import { ACHIEVEMENT_TEXT, PROFILE_TEXT } from "./texts";

// Remembered across visits: each pass below runs over the whole ledger, the
// tasks or the habits, and the profile is opened again over the same arrays.
const bestStreakOf = memoLast((habits: readonly Habit[], today: string, pauseRanges: readonly PauseRange[] | undefined) =>
  habits.reduce((best, h) => Math.max(best, habitStreak(h, h.checkIns, today, pauseRanges)), 0),
);
const sphereRowsOf = memoLast((sums: Readonly<Record<string, number>>, spheres: readonly LifeSphere[]) => {
  const known = new Set(spheres.map((s) => s.id));
  const list = Object.entries(sums)
    .map(([sphereId, xp]) => ({ sphereId, xp }))
    .sort((a, b) => b.xp - a.xp);
  const maximum = Math.max(1, ...list.map((r) => r.xp));
  return { maximum, shown: list.filter((r) => known.has(r.sphereId)) };
});
const countsOf = memoLast((goals: readonly Goal[], tasks: readonly Task[], habits: readonly Habit[]) => ({
  goalsDone: goals.filter((g) => g.status === "completed").length,
  goalsActive: goals.filter((g) => g.status === "active").length,
  tasksDone: tasks.filter((x) => x.status === "done").length,
  habitsActive: habits.filter((h) => !h.isArchived && h.polarity === "positive").length,
}));
const achievementsOf = memoLast(
  (
    goals: readonly Goal[],
    plans: readonly Plan[],
    stages: readonly Stage[],
    tasks: readonly Task[],
    habits: readonly Habit[],
    ledger: readonly LedgerEntry[],
    releasedTaskIds: ReadonlySet<string>,
  ) => sortAchievements(deriveAchievements({ goals, plans, stages, tasks, habits, ledger }, { releasedTaskIds })),
);

type Range = "7d" | "30d";
type Style = "graph" | "candles";

export default function ProfileScreen() {
  const locale = useAppStore((s) => s.locale);
  const t = PROFILE_TEXT[locale];
  const bp = useBreakpoint();
  const [nameOpen, setNameOpen] = useState(false);
  const ledger = useAppStore((s) => s.ledger);
  const totals = useMemo(() => ledgerTotals(ledger), [ledger]);

  return (
    <ProgressPage column={{ gap: 24, mobileGap: 20 }} label="profile">
      <PageHeader title={t.profile} />
      <div style={{ display: "flex", flexDirection: bp.isMobile ? "column" : "row", gap: 16, alignItems: bp.isMobile ? "stretch" : "flex-start" }}>
        <ProfileCard totalXp={totals.totalXp} onEditName={() => setNameOpen(true)} />
        <GrowthCard totalXp={totals.totalXp} />
      </div>
      <section style={{ display: "flex", flexDirection: "column", gap: 12 }}>
        <SectionHeader title={t.statistics} />
        <StatsGrid totalXp={totals.totalXp} coins={totals.coinBalance} />
      </section>
      <LaterAchievements />
      <ProfileNameDialog open={nameOpen} onClose={() => setNameOpen(false)} />
    </ProgressPage>
  );
}

function ProfileCard({ totalXp, onEditName }: { totalXp: number; onEditName: () => void }) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const name = useAppStore((s) => s.profile.name);
  const habits = useAppStore((s) => s.habits);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const pauseRanges = useAppStore((s) => s.settings.pauseRanges);
  const today = useTodayKey(dayStartHour);
  const bp = useBreakpoint();
  const t = PROFILE_TEXT[locale];
  const accent = themeAccent(theme).primary;
  const info = levelFromTotalXp(totalXp);
  const streak = useMemo(() => bestStreakOf(habits, today, pauseRanges), [habits, today, pauseRanges]);
  const atCap = info.level >= MAX_LEVEL;
  const mono = { fontFamily: Fonts.mono, fontVariantNumeric: "tabular-nums" } as const;
  return (
    <Card
      data-profile-card=""
      style={{
        width: bp.isMobile ? "100%" : 360,
        flexShrink: 0,
        boxSizing: "border-box",
        padding: 24,
        display: "flex",
        flexDirection: "column",
        alignItems: "center",
        gap: 20,
        textAlign: "center",
      }}
    >
      <div style={{ width: 88, height: 88, borderRadius: 44, background: accentTint(theme), display: "flex", alignItems: "center", justifyContent: "center" }}>
        <Icon name="person" size={40} color={accent} />
      </div>
      <button
        type="button"
        data-profile-name=""
        onClick={onEditName}
        style={{
          border: 0,
          background: "none",
          padding: 0,
          cursor: "pointer",
          display: "flex",
          flexDirection: "column",
          alignItems: "center",
          gap: 4,
          maxWidth: "100%",
          fontFamily: "inherit",
        }}
      >
        <span
          style={{
            ...Typography.display,
            color: name ? TextColor.primary : accent,
            display: "-webkit-box",
            WebkitLineClamp: 2,
            WebkitBoxOrient: "vertical",
            overflow: "hidden",
            overflowWrap: "anywhere",
          }}
        >
          {name || t.addName}
        </span>
        <span data-rank={info.rank.id} style={{ fontSize: 15, fontWeight: 600, color: Rank[info.rank.id as keyof typeof Rank] }}>
          {rankLabel(info.rank.id, locale)}
        </span>
      </button>
      <ProgressRing size={160} strokeWidth={12} progress={info.progressPercent}>
        <div style={{ display: "flex", flexDirection: "column", alignItems: "center" }}>
          <span data-level="" style={{ fontSize: 40, lineHeight: "44px", fontWeight: 700, color: TextColor.primary, ...mono }}>
            {info.level}
          </span>
          <span style={{ fontSize: 13, color: TextColor.secondary }}>{t.level}</span>
        </div>
      </ProgressRing>
      <div style={{ display: "flex", flexDirection: "column", gap: 4 }}>
        <span data-level-xp="" style={{ fontSize: 15, fontWeight: 600, color: TextColor.primary, ...mono }}>
          {groupThousands(info.xpIntoLevel)} / {groupThousands(info.xpForNext)} XP
        </span>
        <span data-level-remaining="" style={{ fontSize: 13, color: TextColor.secondary, ...mono }}>
          {atCap ? t.maxLevel : t.remaining(groupThousands(info.xpForNext - info.xpIntoLevel), String(info.level + 1))}
        </span>
      </div>
      <div style={{ display: "flex", flexWrap: "wrap", justifyContent: "center", gap: 8 }}>
        <Chip>
          <Icon name="local_fire_department" size={16} color={Functional.xpGold} filled />
          <span data-streak="" style={{ color: Functional.xpGold, fontWeight: 600, ...mono }}>
            {streak}
          </span>
          <span>{t.streakDays(streak)}</span>
        </Chip>
        <Chip>
          <span data-total-xp="" style={{ color: Functional.xpGold, fontWeight: 600, ...mono }}>
            {groupThousands(totalXp)}
          </span>
          <span>{t.totalXpChip}</span>
        </Chip>
      </div>
      <PressableScale
        onClick={onEditName}
        data-edit-profile=""
        style={{
          width: "100%",
          height: 44,
          border: 0,
          borderRadius: 10,
          background: accentTint(theme),
          color: accent,
          fontSize: 14,
          fontWeight: 600,
          cursor: "pointer",
          fontFamily: "inherit",
        }}
      >
        {t.editProfile}
      </PressableScale>
    </Card>
  );
}

function Chip({ children }: { children: React.ReactNode }) {
  return (
    <span
      style={{
        display: "inline-flex",
        alignItems: "center",
        gap: 6,
        height: 30,
        padding: "0 12px",
        borderRadius: 15,
        border: `1px solid ${Border.hairline}`,
        fontSize: 13,
        color: TextColor.secondary,
      }}
    >
      {children}
    </span>
  );
}

function GrowthCard({ totalXp }: { totalXp: number }) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const ledger = useAppStore((s) => s.ledger);
  const spheres = useAppStore((s) => s.spheres);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const today = useTodayKey(dayStartHour);
  const bp = useBreakpoint();
  const t = PROFILE_TEXT[locale];
  const accent = themeAccent(theme).primary;
  const [range, setRange] = useState<Range>("30d");
  const [style, setStyle] = useState<Style>("graph");
  const n = range === "7d" ? 7 : 30;
  const figures = profileLedgerFigures(ledger, today, dayStartHour);
  // The 7-day chart is the end of the 30-day one.
  const values = useMemo(() => figures.xpByDay.slice(-n), [figures, n]);
  const labels = useMemo(() => figures.days.slice(-n).map((d) => formatDayKeyAbbr(d, locale)), [figures, n, locale]);
  const rows = useMemo(() => sphereRowsOf(figures.xpBySphere, spheres), [figures, spheres]);

  return (
    <Card data-growth-card="" style={{ flex: 1, minWidth: 0, boxSizing: "border-box", padding: 20, display: "flex", flexDirection: "column", gap: 16 }}>
      <div
        style={{
          display: "flex",
          flexDirection: bp.isMobile ? "column" : "row",
          flexWrap: "wrap",
          alignItems: bp.isMobile ? "stretch" : "center",
          justifyContent: "space-between",
          gap: 12,
        }}
      >
        <span style={{ ...Typography.h2, color: TextColor.primary }}>{t.xpGrowth}</span>
        <div style={{ display: "flex", flexWrap: "wrap", gap: 8, justifyContent: bp.isMobile ? "space-between" : "flex-end" }}>
          <Segmented
            items={[
              { id: "7d", label: t.range(7) },
              { id: "30d", label: t.range(30) },
            ]}
            value={range}
            onChange={(id) => setRange(id as Range)}
          />
          <Segmented
            items={[
              { id: "graph", label: t.graph },
              { id: "candles", label: t.candles },
            ]}
            value={style}
            onChange={(id) => setStyle(id as Style)}
          />
        </div>
      </div>
      {totalXp === 0 ? (
        <EmptyState icon="bar_chart" title={t.emptyTitle} subtitle={t.emptySubtitle} />
      ) : (
        <XpGrowthChart values={values} labels={labels} color={accent} candles={style === "candles"} />
      )}
      <div style={{ height: 1, background: Border.hairline }} />
      <span style={{ ...Typography.h3, color: TextColor.primary }}>{t.xpBySphere}</span>
      {/* XP only on spheres that are gone would leave the title alone; it reads as none. */}
      {rows.shown.length === 0 ? (
        <span style={{ fontSize: 13, color: TextColor.muted }}>{t.noXpYet}</span>
      ) : (
        <div style={{ display: "flex", flexDirection: "column", gap: 16 }}>
          {rows.shown.map((r) => (
            <div key={r.sphereId} data-sphere-row={r.sphereId} style={{ display: "flex", flexDirection: "column", gap: 6 }}>
              <div style={{ display: "flex", justifyContent: "space-between", alignItems: "center", gap: 12 }}>
                <SphereDot sphereId={r.sphereId} labelStyle={{ fontSize: 13 }} />
                <span style={{ fontSize: 13, fontWeight: 600, color: TextColor.primary, fontFamily: Fonts.mono }}>{groupThousands(r.xp)} XP</span>
              </div>
              <ProgressBar percent={(r.xp / rows.maximum) * 100} color={accent} />
            </div>
          ))}
        </div>
      )}
    </Card>
  );
}

function StatsGrid({ totalXp, coins }: { totalXp: number; coins: number }) {
  const locale = useAppStore((s) => s.locale);
  const goals = useAppStore((s) => s.goals);
  const tasks = useAppStore((s) => s.tasks);
  const habits = useAppStore((s) => s.habits);
  const t = PROFILE_TEXT[locale];
  const counts = useMemo(() => countsOf(goals, tasks, habits), [goals, tasks, habits]);
  // The coins and the counts are written plainly; only the total XP is grouped.
  const cells: [string, string, string][] = [
    ["total-xp", groupThousands(totalXp), t.statTotalXp],
    ["coins", String(coins), t.statCoins],
    ["goals-done", String(counts.goalsDone), t.statGoalsDone],
    ["tasks-done", String(counts.tasksDone), t.statTasksDone],
    ["goals-active", String(counts.goalsActive), t.statGoalsActive],
    ["habits-active", String(counts.habitsActive), t.statRoutinesActive],
  ];
  return (
    <Grid minCell={160} data-stats-grid="">
      {cells.map(([id, value, label]) => (
        <div key={id} data-stat={id} style={{ ...cellLines, padding: "14px 16px", display: "flex", flexDirection: "column", gap: 2 }}>
          <span style={{ fontSize: 22, lineHeight: "28px", fontWeight: 700, color: TextColor.primary, fontFamily: Fonts.mono, fontVariantNumeric: "tabular-nums" }}>{value}</span>
          <span style={{ fontSize: 13, color: TextColor.secondary }}>{label}</span>
        </div>
      ))}
    </Grid>
  );
}

/**
 * A card of equal cells with hairlines between them. Each cell draws its
 * right and bottom line; the grid reaches one pixel past the card's clipped
 * edge, so the outer lines vanish whatever wrapping the width makes.
 */
function Grid({ minCell, children, ...rest }: { minCell: number; children: React.ReactNode } & Record<`data-${string}`, string>) {
  return (
    <Card {...rest} style={{ overflow: "hidden" }}>
      <div style={{ display: "grid", gridTemplateColumns: `repeat(auto-fill, minmax(${minCell}px, 1fr))`, marginRight: -1, marginBottom: -1 }}>{children}</div>
    </Card>
  );
}

const cellLines = { boxShadow: `inset -1px 0 0 ${Border.hairline}, inset 0 -1px 0 ${Border.hairline}` } as const;

/**
 * The achievements lie below the fold in every window the profile is drawn
 * in; they follow once the first frame is painted, so they do not hold the
 * level, the chart and the figures back.
 */
function LaterAchievements() {
  return useAfterFirstFrame() ? <Achievements /> : null;
}

function Achievements() {
  const locale = useAppStore((s) => s.locale);
  const goals = useAppStore((s) => s.goals);
  const plans = useAppStore((s) => s.plans);
  const stages = useAppStore((s) => s.stages);
  const tasks = useAppStore((s) => s.tasks);
  const habits = useAppStore((s) => s.habits);
  const ledger = useAppStore((s) => s.ledger);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const today = useTodayKey(dayStartHour);
  const timeFormat = useDevicePrefs((s) => s.timeFormat);
  const t = PROFILE_TEXT[locale];
  const released = profileLedgerFigures(ledger, today, dayStartHour).releasedTaskIds;
  const list = useMemo(() => achievementsOf(goals, plans, stages, tasks, habits, ledger, released), [goals, plans, stages, tasks, habits, ledger, released]);
  const earned = list.filter((a) => a.earned).length;
  const hour = formatHourLabel(EARLY_BIRD_HOUR, timeFormat);
  return (
    <section style={{ display: "flex", flexDirection: "column", gap: 12 }}>
      <SectionHeader title={t.achievements} count={`${earned} / ${list.length}`} />
      <Grid minCell={200} data-achievements="">
        {list.map((a) => (
          <AchievementCell key={a.id} a={a} title={ACHIEVEMENT_TEXT[locale][a.id].title} description={ACHIEVEMENT_TEXT[locale][a.id].description.replace("{hour}", hour)} />
        ))}
      </Grid>
    </section>
  );
}

function AchievementCell({ a, title, description }: { a: Achievement; title: string; description: string }) {
  return (
    <div data-achievement={a.id} data-earned={a.earned ? "true" : "false"} style={{ ...cellLines, padding: 16, display: "flex", flexDirection: "column", gap: 8 }}>
      <div
        style={{
          width: 36,
          height: 36,
          borderRadius: 18,
          display: "flex",
          alignItems: "center",
          justifyContent: "center",
          background: a.earned ? `color-mix(in srgb, ${Functional.xpGold} 18%, transparent)` : Border.hairline,
        }}
      >
        <Icon name="trophy" size={20} color={a.earned ? Functional.xpGold : TextColor.muted} filled={a.earned} />
      </div>
      <span
        style={{
          ...Typography.h3,
          color: a.earned ? TextColor.primary : TextColor.secondary,
          display: "-webkit-box",
          WebkitLineClamp: 2,
          WebkitBoxOrient: "vertical",
          overflow: "hidden",
        }}
      >
        {title}
      </span>
      <span style={{ fontSize: 13, lineHeight: "18px", color: a.earned ? TextColor.secondary : TextColor.muted }}>{description}</span>
      {a.earned ? null : (
        <ProgressBar
          percent={(a.progress / a.target) * 100}
          label={
            <span style={{ fontSize: 12, color: TextColor.muted, fontFamily: Fonts.mono }}>
              {a.progress} / {a.target}
            </span>
          }
        />
      )}
    </div>
  );
}
