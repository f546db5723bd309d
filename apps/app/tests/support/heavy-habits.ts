// A habit-heavy planner as an import document: 500 habits of every cadence,
// each checked on most days of the past year, with 30 rewards and a full
// redemption history, for the habit and reward screens' heavy pictures and
// their benchmark.
import { addDaysKey } from "@/lib/day";
import type { Habit, HabitCadence, Redemption, Reward } from "@/types/records";

import { HABITS, entryAt, habitAt } from "../../bench/store-data";

const CADENCES: HabitCadence[] = [{ type: "daily" }, { type: "weekdays" }, { type: "xPerWeek", n: 3 }, { type: "custom", days: [0, 2, 4] }];
const SPHERES = ["sph-career", "sph-health", "sph-finance", "sph-relations", "sph-growth", "sph-rest"];

function localToday(dayStartHour = 4): string {
  const now = new Date(Date.now() - dayStartHour * 3_600_000);
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, "0")}-${String(now.getDate()).padStart(2, "0")}`;
}

export function heavyHabitsText(count = HABITS): string {
  const today = localToday();
  const created = `${addDaysKey(today, -400)}T08:00:00.000Z`;
  const sync = { updatedAt: created, deletedAt: null, syncedAt: null, dirty: false, userId: null };
  const spheres = SPHERES.map((id, i) => ({
    id,
    name: ["Career", "Health", "Finance", "Relationships", "Growth", "Rest"][i],
    colorKey: ["career", "health", "finance", "relations", "growth", "rest"][i],
    icon: "circle",
    description: null,
    isArchived: false,
    order: i,
    createdAt: created,
    ...sync,
  }));
  const habits: Habit[] = Array.from({ length: count }, (_, i) => {
    const checkIns: string[] = [];
    // Most days, a gap now and then, so that streaks and freezes have work to do.
    for (let d = 364; d >= 0; d--) if ((d + i) % 11 !== 0) checkIns.push(addDaysKey(today, -d));
    return {
      ...habitAt(i),
      title: `${["Walk", "Read", "Stretch", "Journal", "Water"][i % 5]} #${i + 1}`,
      description: i % 3 === 0 ? "A long description that the row cuts to one line so the list keeps its rhythm on narrow windows" : null,
      sphereId: SPHERES[i % SPHERES.length],
      polarity: i % 10 === 9 ? "negative" : "positive",
      cadence: CADENCES[i % CADENCES.length],
      xpPerCheckIn: 3 + (i % 8),
      checkIns,
      isArchived: false,
      createdAt: created,
    };
  });
  const rewards: Reward[] = Array.from({ length: 30 }, (_, i) => ({
    id: `heavy-reward-${i}`,
    title: `${i % 3 === 0 ? "Lazy morning" : "Treat"} ${i + 1}`,
    category: i % 3 === 0 ? "recovery" : "bonus",
    cost: i % 3 === 0 ? 0 : 10 * (i + 1),
    icon: "gift",
    isRepeatable: i % 4 !== 1,
    timesRedeemed: i % 4 === 1 ? 1 : 0,
    createdAt: created,
    ...sync,
  }));
  const redemptions: Redemption[] = Array.from({ length: 200 }, (_, i) => ({
    id: `heavy-redemption-${i}`,
    rewardId: rewards[i % 30].id,
    rewardTitle: rewards[i % 30].title,
    category: rewards[i % 30].category,
    coinsSpent: rewards[i % 30].cost,
    xpEarned: rewards[i % 30].category === "recovery" ? 8 : 0,
    occurredAt: `${addDaysKey(today, -i)}T18:00:00.000Z`,
    ...sync,
  }));
  // Enough coins for the cheaper half of the bonus rewards.
  const ledger = [{ ...entryAt(0), sourceType: "habit", sourceId: habits[0].id, xpDelta: 1200, coinDelta: 240, occurredAt: created }];
  return JSON.stringify({ schemaVersion: 1, profile: { name: "Heavy", createdAt: created }, spheres, habits, rewards, redemptions, ledger });
}
