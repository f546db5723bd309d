// The reward shop: the coin balance, recovery and bonus rewards to redeem or
// delete, and the latest redemptions.
import { useMemo, useState } from "react";
import { useNavigate } from "react-router";

import { useToast } from "@/chrome";
import { CoachView, useTourContextId } from "@/components/coach";
import { Dialog } from "@/components/Dialog";
import { EmptyState, SectionHeader } from "@/components/EmptyState";
import { Icon } from "@/components/Icon";
import { PageHeader } from "@/components/PageHeader";
import { PressableScale } from "@/components/PressableScale";
import { XPInline } from "@/components/progress-widgets";
import { useBreakpoint } from "@/components/use-breakpoint";
import { cardStyle, Hairline, ScreenScroll, Section, tintButton } from "@/habits";
import { dayKeyOf } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { formatDayKeyShort } from "@/lib/texts";
import { REST_BLOCK_XP } from "@/rules/rest";
import { selectCoinBalance, useAppStore } from "@/store";
import { accentTint, Functional, Surface, TextColor, Typography, themeAccent, withAlpha } from "@/theme";
import type { Redemption, Reward } from "@/types/records";

import { CoinIcon } from "./CoinIcon";
import { recentRedemptions, redeemToast, rewardRowState, rewardSections } from "./rules";
import { REWARD_TEXT } from "./texts";

export default function RewardsScreen() {
  const navigate = useNavigate();
  const rewards = useAppStore((s) => s.rewards);
  const redemptions = useAppStore((s) => s.redemptions);
  const balance = useAppStore(selectCoinBalance);
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const restSphere = useAppStore((s) => s.spheres.find((x) => x.colorKey === "rest")?.name ?? null);
  const tourReward = useTourContextId("rewardId");
  const [pending, setPending] = useState<string | null>(null);
  const t = REWARD_TEXT[locale];
  const accent = themeAccent(theme);
  const sections = useMemo(() => rewardSections(rewards), [rewards]);
  const history = useMemo(() => recentRedemptions(redemptions), [redemptions]);
  const openNew = () => void navigate("/rewards/new");

  const redeem = (reward: Reward) => {
    const toast = redeemToast(useAppStore.getState().redeemReward(reward.id));
    const { showToast } = useToast.getState();
    if (toast?.kind === "spent") showToast(t.coinsSpent(toast.coins, reward.title));
    else if (toast?.kind === "credited") showToast(t.credited(toast.xp));
    else if (toast?.kind === "not-enough") showToast(t.notEnoughCoins);
  };

  const rows = (list: readonly Reward[]) => (
    <div style={cardStyle}>
      {list.map((r, i) => (
        <div key={r.id}>
          {i > 0 ? <Hairline /> : null}
          <RewardRow reward={r} balance={balance} locale={locale} restSphere={restSphere} tour={r.id === tourReward} onRedeem={() => redeem(r)} onDelete={() => setPending(r.id)} />
        </div>
      ))}
    </div>
  );

  return (
    <ScreenScroll label="rewards">
      <PageHeader
        title={t.pageTitle}
        action={{ label: t.newReward, onPress: openNew, coachTarget: "rewards.new" }}
        meta={
          <span data-balance={balance} style={{ display: "inline-flex", alignItems: "center", gap: 6, color: Functional.xpGold, fontWeight: 600, fontSize: 15 }}>
            <CoinIcon size={18} />
            {t.coins(balance)}
          </span>
        }
      />
      {rewards.length === 0 ? (
        <EmptyState icon="redeem" title={t.emptyTitle} subtitle={t.emptySubtitle} actionLabel={t.newReward} onAction={openNew} accent={accent.primary} />
      ) : (
        <>
          {sections.recovery.length > 0 ? <Section header={<SectionHeader title={t.recovery} count={sections.recovery.length} />}>{rows(sections.recovery)}</Section> : null}
          {sections.bonus.length > 0 ? <Section header={<SectionHeader title={t.bonuses} count={sections.bonus.length} />}>{rows(sections.bonus)}</Section> : null}
          {history.length > 0 ? (
            <Section header={<SectionHeader title={t.history} />}>
              <div style={cardStyle} data-history="">
                {history.map((r, i) => (
                  <div key={r.id}>
                    {i > 0 ? <Hairline /> : null}
                    <RedemptionRow redemption={r} locale={locale} dayStartHour={dayStartHour} />
                  </div>
                ))}
              </div>
            </Section>
          ) : null}
        </>
      )}
      <Dialog visible={pending !== null} onDismiss={() => setPending(null)} label={t.deleteTitle}>
        <span style={{ ...Typography.h2, color: TextColor.primary }}>{t.deleteTitle}</span>
        <span style={{ ...Typography.small, color: TextColor.secondary }}>{t.deleteSubtitle}</span>
        <div style={{ display: "flex", justifyContent: "flex-end", gap: 8 }}>
          <PressableScale type="button" data-confirm-cancel="" onClick={() => setPending(null)} style={tintButton(accentTint(theme), accent.primary)}>
            {t.cancel}
          </PressableScale>
          <PressableScale
            type="button"
            data-confirm-delete=""
            onClick={() => {
              if (pending) useAppStore.getState().deleteReward(pending);
              setPending(null);
            }}
            style={tintButton(withAlpha(Functional.danger, 0.12), Functional.danger)}
          >
            {t.remove}
          </PressableScale>
        </div>
      </Dialog>
    </ScreenScroll>
  );
}

function RewardRow({
  reward,
  balance,
  locale,
  restSphere,
  tour,
  onRedeem,
  onDelete,
}: {
  reward: Reward;
  balance: number;
  locale: Locale;
  restSphere: string | null;
  tour: boolean;
  onRedeem: () => void;
  onDelete: () => void;
}) {
  const t = REWARD_TEXT[locale];
  const theme = useAppStore((s) => s.settings.theme);
  const { isMobile } = useBreakpoint();
  const [deleteHover, setDeleteHover] = useState(false);
  const state = rewardRowState(reward, balance);
  const accent = themeAccent(theme);
  return (
    <CoachView
      target={tour ? "rewards.row" : undefined}
      data-reward={reward.id}
      style={{ display: "flex", flexWrap: "wrap", alignItems: "center", columnGap: 12, rowGap: 6, minHeight: isMobile ? 60 : 56, padding: "8px 8px 8px 16px", boxSizing: "border-box" }}
    >
      <div style={{ flex: "1 1 200px", minWidth: 0, display: "flex", flexDirection: "column", gap: 2 }}>
        <span style={{ ...Typography.bodyMed, color: TextColor.primary, display: "-webkit-box", WebkitLineClamp: 2, WebkitBoxOrient: "vertical", overflow: "hidden", overflowWrap: "anywhere" }}>
          {reward.title}
        </span>
        {state.recovery ? (
          <span style={{ ...Typography.caption, color: TextColor.secondary, display: "flex", flexWrap: "wrap", columnGap: 10 }}>
            <span>{t.recoveryLabel}</span>
            <span style={{ color: Functional.success }}>{t.recoveryXp(REST_BLOCK_XP, restSphere)}</span>
          </span>
        ) : state.missing > 0 ? (
          <span data-missing={state.missing} style={{ ...Typography.caption, color: TextColor.muted }}>
            {t.missing(state.missing)}
          </span>
        ) : null}
      </div>
      <div style={{ display: "flex", alignItems: "center", gap: 10, marginLeft: "auto" }}>
        {!state.recovery ? (
          <span style={{ display: "inline-flex", alignItems: "center", gap: 4, color: Functional.xpGold, fontWeight: 600, fontSize: 14, fontVariantNumeric: "tabular-nums" }}>
            <CoinIcon size={16} />
            {state.costShown}
          </span>
        ) : null}
        {state.used ? (
          <span data-used="" style={{ ...Typography.smallMed, color: TextColor.muted, padding: "0 8px" }}>
            {t.used}
          </span>
        ) : (
          <PressableScale
            type="button"
            data-redeem=""
            aria-label={state.recovery ? t.checkOff : t.buyFor(state.costShown)}
            disabled={!state.enabled}
            onClick={() => {
              if (state.enabled) onRedeem();
            }}
            style={{
              height: 32,
              padding: "0 14px",
              borderRadius: 8,
              border: 0,
              background: accent.primary,
              color: accent.onPrimary,
              fontFamily: "inherit",
              fontSize: 13,
              fontWeight: 600,
              cursor: state.enabled ? "pointer" : "default",
              opacity: state.enabled ? 1 : 0.5,
            }}
          >
            {state.recovery ? t.checkOff : t.buy}
          </PressableScale>
        )}
        <button
          type="button"
          aria-label={t.remove}
          data-reward-delete=""
          onClick={onDelete}
          onPointerEnter={() => setDeleteHover(true)}
          onPointerLeave={() => setDeleteHover(false)}
          style={{ width: 44, height: 44, borderRadius: 22, border: 0, background: deleteHover ? Surface.hover : "transparent", display: "flex", alignItems: "center", justifyContent: "center", cursor: "pointer", padding: 0 }}
        >
          <Icon name="delete" size={20} color={TextColor.muted} />
        </button>
      </div>
    </CoachView>
  );
}

function RedemptionRow({ redemption, locale, dayStartHour }: { redemption: Redemption; locale: Locale; dayStartHour: number }) {
  const { isMobile } = useBreakpoint();
  return (
    <div data-redemption={redemption.id} style={{ display: "flex", alignItems: "center", gap: 12, minHeight: isMobile ? 60 : 56, padding: "8px 16px", boxSizing: "border-box" }}>
      <div style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column", gap: 2 }}>
        <span style={{ ...Typography.body, color: TextColor.primary, display: "-webkit-box", WebkitLineClamp: 2, WebkitBoxOrient: "vertical", overflow: "hidden", overflowWrap: "anywhere" }}>
          {redemption.rewardTitle}
        </span>
        <span style={{ ...Typography.caption, color: TextColor.muted }}>{formatDayKeyShort(dayKeyOf(redemption.occurredAt, dayStartHour), locale)}</span>
      </div>
      {redemption.coinsSpent > 0 ? (
        <span style={{ display: "inline-flex", alignItems: "center", gap: 4, color: TextColor.secondary, fontSize: 13, fontWeight: 600, fontVariantNumeric: "tabular-nums" }}>
          <CoinIcon size={14} />-{redemption.coinsSpent}
        </span>
      ) : null}
      {redemption.xpEarned > 0 ? <XPInline xp={redemption.xpEarned} color={Functional.success} /> : null}
    </div>
  );
}
