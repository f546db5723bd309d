// `init`: brings the current period up to date — the period's quests, their
// expiry and the rest payouts of honoured rest blocks — and marks the store ready.
import * as T from "@/db/schema";
import { claimOnceKey } from "@/db/reads";
import { makeEntry } from "@/rules/ledger";
import { makeQuests, periodCovered, periodMs, questPeriods, questTemplates } from "@/rules/quests";
import { REST_BLOCK_XP, honoredRestBlocks, restPayoutId } from "@/rules/rest";
import type { Quest } from "@/types/records";

import { write } from "./commit";
import type { StoreContext } from "./context";

/** `markReady` false leaves `ready` to the caller: the start works out the first screen's figures first. */
export async function initPeriod(ctx: StoreContext, { markReady = true }: { markReady?: boolean } = {}): Promise<void> {
  const start = ctx.get();
  const now = new Date();
  const fresh: Quest[] = [];
  if (!start.settings.pauseMode) {
    const hour = start.settings.dayStartHour;
    const periods = questPeriods(now, hour);
    const templates = questTemplates(start.settings.dailyNormWeight);
    const createdAt = now.toISOString();
    if (!periodCovered(start.quests, "daily", periods.dayStart) && (await claimOnceKey(`quests_seeded:daily:${periods.dayStart}`))) {
      fresh.push(...makeQuests(templates.daily, periods.dayStart, periods.dayEnd, start.locale, createdAt));
    }
    if (!periodCovered(start.quests, "weekly", periods.weekStart) && (await claimOnceKey(`quests_seeded:weekly:${periods.weekStart}`))) {
      fresh.push(...makeQuests(templates.weekly, periods.weekStart, periods.weekEnd, start.locale, createdAt));
    }
  }

  // From here on the state is read anew: a claim may have waited while
  // another `init` or an action changed the quests.
  const expiryMs = Date.now();
  const expiryAt = new Date(expiryMs).toISOString();
  const state = ctx.get();
  const expired: string[] = [];
  const kept: Quest[] = [];
  for (const q of state.quests) {
    let quest = q;
    if (q.status === "active" && periodMs(q.periodEnd) < expiryMs) {
      quest = { ...q, status: "expired", updatedAt: expiryAt };
      expired.push(q.id);
    }
    if (quest.status === "expired" && quest.kind === "custom" && !quest.rewardClaimed) continue;
    kept.push(quest);
  }
  // The today screen runs this on every visit; a visit that changes nothing
  // leaves the quests array as it is, so nothing derived from it is redone.
  if (fresh.length > 0 || expired.length > 0 || kept.length !== state.quests.length || (markReady && !state.ready)) {
    ctx.commit({ quests: [...kept, ...fresh], ...(markReady ? { ready: true } : {}) }, [
      write.insertMany(
        T.quests,
        fresh.map((q) => ({ ...q, updatedAt: q.createdAt, dirty: !state.pendingFirstSync, syncedAt: null })),
      ),
      write.patchMany(T.quests, expired, { status: "expired", updatedAt: expiryAt }),
    ]);
  }

  const after = ctx.get();
  const due = honoredRestBlocks(after.blocks, after.tasks, after.ledger, expiryMs, after.settings.dayStartHour);
  if (due.length === 0) return;
  const restSphere = after.spheres.find((s) => s.colorKey === "rest")?.id ?? null;
  const entries = due.map(({ block, dayKey }) => ({
    ...makeEntry({ sourceType: "rest", sourceId: block.id, xpDelta: REST_BLOCK_XP, coinDelta: 0, sphereId: restSphere }, block.end),
    id: restPayoutId(dayKey),
  }));
  // The day's id is fixed, so another device may have paid it and sync
  // brought the row already: that row wins and the insert is no failure.
  ctx.commit(
    { ledger: [...after.ledger, ...entries], restPaidXp: after.restPaidXp + REST_BLOCK_XP * entries.length },
    entries.map((entry) => write.insertOrIgnore(T.ledger, entry)),
  );
}
