// Statistics, read only: XP per day over 7 or 30 logical days, the spheres'
// balance, deadlines kept, tasks, quality ratings and the currency totals.
import { useMemo, useState, type ReactNode } from "react";

import { CoachView } from "@/components/coach";
import { Segmented } from "@/components/controls";
import { EmptyState, SectionHeader } from "@/components/EmptyState";
import { SphereDot } from "@/components/fields";
import { useTodayKey } from "@/components/hooks";
import { PageHeader } from "@/components/PageHeader";
import { ProgressBar } from "@/components/progress-widgets";
import { QUALITY_LABELS } from "@/lib/domain";
import { formatPercent } from "@/lib/languages";
import { memoLast } from "@/lib/memo";
import { groupThousands } from "@/lib/numbers";
import { formatDayKeyAbbr } from "@/lib/texts";
import { ledgerTotals, xpByDay } from "@/rules/ledger";
import { useAppStore } from "@/store";
import { Border, Fonts, Functional, TextColor, themeAccent, Typography } from "@/theme";
import type { LedgerEntry } from "@/types/records";

import { XpByDayChart } from "./parts/charts";
import { ProgressSections } from "./ProgressSections";
import { SectionPage } from "./SectionPage";
import { useProgressSection } from "./use-progress-section";
import { Card, CONTENT_COLUMN, ProgressPage } from "./parts/page";
import { deadlineStats, logicalDayFinder, nearestDifficultyLabel, periodDays, qualityStats, sphereBalance, taskStats, type StatsPeriod } from "./stats";
import { STATS_TEXT } from "./texts";

// Remembered across visits: every figure here is a pass over the whole
// ledger or task list, and the screen is opened again over the same arrays.
const perDayOf = memoLast((ledger: readonly LedgerEntry[], today: string, period: StatsPeriod, dayStartHour: number) => {
  const days = periodDays(today, period);
  return xpByDay(ledger, days, logicalDayFinder(days, dayStartHour));
});
const taskStatsOf = memoLast(taskStats);
const sphereBalanceOf = memoLast(sphereBalance);
const deadlineStatsOf = memoLast(deadlineStats);
const qualityStatsOf = memoLast(qualityStats);

export default function StatsScreen() {
  const locale = useAppStore((s) => s.locale);
  const ledger = useAppStore((s) => s.ledger);
  const tasks = useAppStore((s) => s.tasks);
  const t = STATS_TEXT[locale];
  const [period, setPeriod] = useState<StatsPeriod>("30d");
  const empty = ledger.length === 0 && tasks.length === 0;
  const section = useProgressSection();
  const page = (
    <ProgressPage column={CONTENT_COLUMN} label="stats">
      <PageHeader
        title={section.hosted ? section.title : t.pageTitle}
        right={
          <CoachView target="stats.period" data-stats-period="">
            <Segmented
              items={[
                { id: "7d", label: t.days7 },
                { id: "30d", label: t.days30 },
              ]}
              value={period}
              onChange={(id) => setPeriod(id as StatsPeriod)}
            />
          </CoachView>
        }
      />
      {empty ? <EmptyState icon="bar_chart" title={t.emptyTitle} subtitle={t.emptySubtitle} /> : <StatsSections period={period} />}
    </ProgressPage>
  );
  if (!section.hosted) return page;
  return (
    <>
      <ProgressSections />
      <SectionPage style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: "column" }}>{page}</SectionPage>
    </>
  );
}

function StatsSections({ period }: { period: StatsPeriod }) {
  const locale = useAppStore((s) => s.locale);
  const ledger = useAppStore((s) => s.ledger);
  const tasks = useAppStore((s) => s.tasks);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const theme = useAppStore((s) => s.settings.theme);
  const today = useTodayKey(dayStartHour);
  const t = STATS_TEXT[locale];
  const days = useMemo(() => periodDays(today, period), [today, period]);
  const perDay = useMemo(() => perDayOf(ledger, today, period, dayStartHour), [ledger, today, period, dayStartHour]);
  const labels = useMemo(() => days.map((d) => formatDayKeyAbbr(d, locale)), [days, locale]);
  const periodXp = perDay.reduce((a, b) => a + b, 0);
  const taskFigures = useMemo(() => taskStatsOf(tasks, days[0], dayStartHour), [tasks, days, dayStartHour]);
  const totals = useMemo(() => ledgerTotals(ledger), [ledger]);
  const dash = "-";
  return (
    <>
      <Section title="XP">
        <Card data-stats-xp="" style={{ padding: 20, display: "flex", flexDirection: "column", gap: 12 }}>
          <div style={{ display: "flex", alignItems: "baseline", gap: 6 }}>
            <span
              data-period-xp=""
              style={{ fontSize: 32, lineHeight: "38px", fontWeight: 700, color: Functional.xpGold, fontFamily: Fonts.mono, fontVariantNumeric: "tabular-nums" }}
            >
              {groupThousands(periodXp)}
            </span>
            <span style={{ fontSize: 15, fontWeight: 600, color: Functional.xpGold }}>XP</span>
          </div>
          <XpByDayChart values={perDay} labels={labels} accent={themeAccent(theme).primary} />
        </Card>
      </Section>
      {/* Two bases of 280 and the gap make 576: below that the cards wrap into one column. */}
      <div style={{ display: "flex", flexWrap: "wrap", gap: 16, alignItems: "stretch" }}>
        <div style={{ flex: "1 1 280px", minWidth: 0, display: "flex" }}>
          <Section title={t.sphereBalance} fill>
            <SphereBalanceCard today={today} />
          </Section>
        </div>
        <div style={{ flex: "1 1 280px", minWidth: 0, display: "flex" }}>
          <Section title={t.deadlines} fill>
            <DeadlinesCard />
          </Section>
        </div>
      </div>
      <Section title={t.tasks}>
        <Card data-stats-tasks="">
          <StatRow id="created" label={t.createdInPeriod} value={groupThousands(taskFigures.created)} first />
          <StatRow id="done" label={t.done} value={groupThousands(taskFigures.done)} />
          <StatRow id="ratio" label={t.doneToCreated} value={taskFigures.ratio === null ? dash : formatPercent(taskFigures.ratio, locale)} />
          <StatRow id="difficulty" label={t.avgDifficulty} value={taskFigures.meanWeight === null ? dash : nearestDifficultyLabel(taskFigures.meanWeight, locale)} />
        </Card>
      </Section>
      <QualitySection />
      <Section title={t.currency}>
        <Card data-stats-currency="">
          <StatRow id="total-xp" label={t.totalXp} value={groupThousands(totals.totalXp)} gold first />
          <StatRow id="coins" label={t.coins} value={groupThousands(totals.coinBalance)} />
          <StatRow id="held" label={t.held} value={groupThousands(totals.heldXp)} gold />
        </Card>
      </Section>
    </>
  );
}

/** With `fill` the card under the title grows to the row's height, so side-by-side cards end level. */
function Section({ title, fill, children }: { title: string; fill?: boolean; children: ReactNode }) {
  return (
    <section style={{ display: "flex", flexDirection: "column", gap: 12, flex: fill ? 1 : undefined, minWidth: 0 }}>
      <SectionHeader title={title} />
      {children}
    </section>
  );
}

function StatRow({ id, label, value, gold, first }: { id: string; label: string; value: string; gold?: boolean; first?: boolean }) {
  return (
    <div data-stat-row={id} style={{ position: "relative", minHeight: 44, padding: "0 16px", display: "flex", alignItems: "center", justifyContent: "space-between", gap: 12 }}>
      {first ? null : <div style={{ position: "absolute", top: 0, left: 16, right: 0, height: 1, background: Border.hairline }} />}
      <span style={{ fontSize: 15, color: TextColor.primary }}>{label}</span>
      <span
        data-value=""
        style={{ fontSize: 15, fontWeight: 600, color: gold ? Functional.xpGold : TextColor.primary, fontFamily: Fonts.mono, fontVariantNumeric: "tabular-nums" }}
      >
        {value}
      </span>
    </div>
  );
}

function Caption({ children }: { children: ReactNode }) {
  return <span style={{ fontSize: 13, lineHeight: "18px", color: TextColor.muted }}>{children}</span>;
}

function SphereBalanceCard({ today }: { today: string }) {
  const locale = useAppStore((s) => s.locale);
  const ledger = useAppStore((s) => s.ledger);
  const spheres = useAppStore((s) => s.spheres);
  const goals = useAppStore((s) => s.goals);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const t = STATS_TEXT[locale];
  const b = useMemo(() => sphereBalanceOf(ledger, spheres, goals, today, dayStartHour), [ledger, spheres, goals, today, dayStartHour]);
  const nameOf = (id: string) => spheres.find((s) => s.id === id)?.name ?? "";
  return (
    <Card data-sphere-balance="" style={{ padding: 16, display: "flex", flexDirection: "column", gap: 14, flex: 1, boxSizing: "border-box" }}>
      {b.rows.length === 0 ? (
        <Caption>{t.noXpYet}</Caption>
      ) : (
        <>
          {b.rows.map((r) => (
            <div key={r.sphereId} data-balance-row={r.sphereId} style={{ display: "flex", flexDirection: "column", gap: 6 }}>
              <div style={{ display: "flex", justifyContent: "space-between", alignItems: "center", gap: 12 }}>
                <SphereDot sphereId={r.sphereId} labelStyle={{ fontSize: 13 }} />
                <span style={{ fontSize: 13, fontWeight: 600, color: Functional.xpGold, fontFamily: Fonts.mono }}>{groupThousands(r.xp)} XP</span>
              </div>
              <ProgressBar percent={(r.xp / b.maximum) * 100} />
            </div>
          ))}
          {b.untouched.map((id) => (
            <Caption key={id}>
              <span data-untouched={id}>{t.untouched(nameOf(id))}</span>
            </Caption>
          ))}
        </>
      )}
    </Card>
  );
}

function DeadlinesCard() {
  const locale = useAppStore((s) => s.locale);
  const tasks = useAppStore((s) => s.tasks);
  const t = STATS_TEXT[locale];
  const d = useMemo(() => deadlineStatsOf(tasks), [tasks]);
  return (
    <Card data-deadlines="" style={{ padding: 16, display: "flex", flexDirection: "column", gap: 10, flex: 1, boxSizing: "border-box" }}>
      {d.total === 0 ? (
        <Caption>{t.noDeadlineTasksYet}</Caption>
      ) : (
        <>
          <div style={{ display: "flex", justifyContent: "space-between", alignItems: "baseline", gap: 12 }}>
            <span data-deadline-line="" style={{ fontSize: 15, color: TextColor.primary }}>
              {groupThousands(d.onTime)}
              {t.onTimeConnector}
              {groupThousands(d.late)}
              {t.lateSuffix}
            </span>
            <span data-deadline-percent="" style={{ fontSize: 15, fontWeight: 600, color: TextColor.primary, fontFamily: Fonts.mono }}>
              {formatPercent(d.percent, locale)}
            </span>
          </div>
          <ProgressBar percent={d.percent} done={d.percent === 100} />
        </>
      )}
    </Card>
  );
}

function QualitySection() {
  const locale = useAppStore((s) => s.locale);
  const tasks = useAppStore((s) => s.tasks);
  const t = STATS_TEXT[locale];
  const q = useMemo(() => qualityStatsOf(tasks), [tasks]);
  const labels = QUALITY_LABELS[locale];
  return (
    <Section title={t.quality}>
      {q.total === 0 ? (
        <Card data-stats-quality="" style={{ padding: 16 }}>
          <Caption>{t.noRatingsYet}</Caption>
        </Card>
      ) : (
        <>
          <Card data-stats-quality="">
            <StatRow id="rough" label={labels.rough} value={groupThousands(q.rough)} first />
            <StatRow id="ok" label={labels.ok} value={groupThousands(q.ok)} />
            <StatRow id="great" label={labels.great} value={groupThousands(q.great)} />
          </Card>
          <span data-quality-note="" style={{ ...Typography.small, color: TextColor.muted, padding: "0 4px" }}>
            {t.roughShare(formatPercent(q.roughShare, locale))} · {t.qualityNote}
          </span>
        </>
      )}
    </Section>
  );
}
