// The today screen's side column cards: level, today's quests and the
// one-press evening rest.
import { motion } from "motion/react";
import { useRef, useState } from "react";

import { useCoachTarget } from "@/components/coach";
import { HelpHintSlot } from "@/components/hint-slot";
import { Icon } from "@/components/Icon";
import { ProgressBar, ProgressRing, XPBadge } from "@/components/progress-widgets";
import { formatHm } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { Spring } from "@/lib/motion";
import { questTitle } from "@/lib/texts";
import { rankLabel, type LevelInfo } from "@/rules/levels";
import { REST_BLOCK_XP } from "@/rules/rest";
import type { QuestWithProgress } from "@/store/types";
import { Functional, Radius, Rank, Surface, TextColor, Typography } from "@/theme";

import type { TodayTexts } from "../texts";
import { EVENING_REST_HOURS, questPercent } from "../rules";

const card = { background: Surface.card, borderRadius: Radius.card, padding: 16, display: "flex", flexDirection: "column", gap: 12 } as const;

export function LevelCard({ level, texts, locale }: { level: LevelInfo; texts: TodayTexts; locale: Locale }) {
  const ref = useCoachTarget<HTMLDivElement>("today.level");
  return (
    <div ref={ref} data-level-card="" style={{ ...card, flexDirection: "row", alignItems: "center", gap: 16 }}>
      <ProgressRing size={84} strokeWidth={7} progress={level.progressPercent}>
        <div style={{ display: "flex", flexDirection: "column", alignItems: "center", lineHeight: 1 }}>
          <span style={{ ...Typography.h1, color: TextColor.primary }}>{level.level}</span>
          <span style={{ fontSize: 11, color: TextColor.secondary, marginTop: 2 }}>{texts.level}</span>
        </div>
      </ProgressRing>
      <div style={{ display: "flex", flexDirection: "column", gap: 4, minWidth: 0 }}>
        <span style={{ ...Typography.h3, color: Rank[level.rank.id] }}>{rankLabel(level.rank.id, locale)}</span>
        <span style={{ ...Typography.small, color: TextColor.secondary }}>
          {level.xpIntoLevel} / {level.xpForNext} XP
        </span>
      </div>
    </div>
  );
}

export function QuestsCard({
  quests,
  paused,
  texts,
  locale,
  onClaim,
}: {
  quests: readonly QuestWithProgress[];
  paused: boolean;
  texts: TodayTexts;
  locale: Locale;
  onClaim: (id: string) => void;
}) {
  const ref = useCoachTarget<HTMLDivElement>("today.quests", !paused);
  return (
    <div ref={ref} data-quests-card="" style={card}>
      <div style={{ display: "flex", alignItems: "center", gap: 4 }}>
        <span style={{ ...Typography.h3, color: TextColor.primary }}>{texts.todaysQuests}</span>
        <HelpHintSlot id="quests" />
      </div>
      {paused ? (
        <span style={{ ...Typography.small, color: TextColor.muted }}>{texts.questsPaused}</span>
      ) : quests.length === 0 ? (
        <span style={{ ...Typography.small, color: TextColor.muted }}>{texts.noActiveQuests}</span>
      ) : (
        quests.map((q) => <QuestRow key={q.id} quest={q} locale={locale} onClaim={onClaim} />)
      )}
    </div>
  );
}

function QuestRow({ quest, locale, onClaim }: { quest: QuestWithProgress; locale: Locale; onClaim: (id: string) => void }) {
  const done = quest.status === "done" || quest.current >= quest.target;
  const claimable = quest.status === "done" && !quest.rewardClaimed;
  const claimed = quest.rewardClaimed;
  return (
    <motion.div
      role={claimable ? "button" : undefined}
      tabIndex={claimable ? 0 : undefined}
      data-quest={quest.kind}
      data-claimable={claimable ? "" : undefined}
      onClick={claimable ? () => onClaim(quest.id) : undefined}
      whileTap={claimable ? { scale: 0.97 } : undefined}
      style={{ display: "flex", flexDirection: "column", gap: 6, opacity: claimed ? 0.5 : 1, cursor: claimable ? "pointer" : "default" }}
    >
      <div style={{ display: "flex", alignItems: "center", gap: 8 }}>
        <span style={{ ...Typography.small, color: TextColor.primary, flex: 1, minWidth: 0, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>
          {questTitle(quest, locale)}
        </span>
        <span style={{ ...Typography.caption, color: done ? Functional.success : TextColor.secondary, display: "flex", alignItems: "center", gap: 2 }}>
          {Math.min(quest.current, quest.target)} / {quest.target}
          {done ? (
            <motion.span initial={{ scale: 0 }} animate={{ scale: 1 }} transition={{ type: "spring", ...Spring.bouncy }} style={{ display: "inline-flex" }}>
              <Icon name="check" size={14} color={Functional.success} />
            </motion.span>
          ) : null}
        </span>
      </div>
      <ProgressBar percent={questPercent(quest)} done={done} />
    </motion.div>
  );
}

export function RestCard({
  planned,
  texts,
  timeFormat,
  accent,
  tint,
  onPlan,
}: {
  planned: boolean;
  texts: TodayTexts;
  timeFormat: "24h" | "12h";
  accent: string;
  tint: string;
  onPlan: () => void;
}) {
  const [hover, setHover] = useState(false);
  const range = `${formatHm(`${EVENING_REST_HOURS.start}:00`, timeFormat)}-${formatHm(`${EVENING_REST_HOURS.end}:00`, timeFormat)}`;
  const wasPlanned = useRef(planned);
  return (
    <div data-rest-card="" style={card}>
      <span style={{ ...Typography.h3, color: TextColor.primary }}>{texts.rest}</span>
      <div style={{ display: "flex", alignItems: "center", justifyContent: "space-between", gap: 8 }}>
        <span style={{ ...Typography.small, color: TextColor.secondary }}>{texts.eveningOff}</span>
        <XPBadge xp={REST_BLOCK_XP} />
      </div>
      {planned ? (
        <motion.button
          type="button"
          disabled
          data-rest-button="planned"
          initial={wasPlanned.current ? false : { opacity: 0, scale: 0.96 }}
          animate={{ opacity: 1, scale: 1 }}
          style={{ height: 44, border: 0, background: "none", color: Functional.success, fontFamily: "inherit", fontSize: 14, fontWeight: 600 }}
        >
          {texts.plannedToday}
        </motion.button>
      ) : (
        <button
          type="button"
          data-rest-button="plan"
          onClick={onPlan}
          onPointerEnter={() => setHover(true)}
          onPointerLeave={() => setHover(false)}
          style={{
            height: 44,
            border: 0,
            borderRadius: 10,
            background: tint,
            opacity: hover ? 0.8 : 1,
            color: accent,
            fontFamily: "inherit",
            fontSize: 14,
            fontWeight: 600,
            cursor: "pointer",
            display: "flex",
            alignItems: "center",
            justifyContent: "center",
            gap: 8,
          }}
        >
          <Icon name="dark_mode" size={18} color={accent} />
          {texts.planRest(range)}
        </button>
      )}
    </div>
  );
}
