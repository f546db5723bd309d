// One scripted day of use against the real database; afterwards a reload
// from the database must give exactly what memory holds.
import { afterEach, expect, it, vi } from "vitest";

import { openHarness, reloadSides, type StoreHarness } from "../../tests/support/store-harness";

// Every case runs on the real database through its own process: room for a busy machine.
vi.setConfig({ testTimeout: 30_000, hookTimeout: 30_000 });

let harness: StoreHarness | null = null;
afterEach(async () => {
  vi.useRealTimers();
  await harness?.close();
});

it("memory equals disk after a scripted session and a reload", async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(2025, 2, 10, 9, 0)); // Monday
  harness = await openHarness();
  const store = harness.newStore("en");
  await store.getState().hydrate();
  const s = () => store.getState();
  const later = (ms: number) => vi.setSystemTime(Date.now() + ms);
  const HOUR = 3_600_000;

  const escrow = { enabled: true, payoutPercent: 60 };
  store.setState({ settings: { ...s().settings, escrow } });
  await harness.execute("UPDATE settings SET escrow = ?", [JSON.stringify(escrow)]);
  const health = s().spheres.find((x) => x.colorKey === "health")!.id;

  // A goal with two plans; stage work under escrow.
  const run = s().addGoal({ title: "Run a marathon", primarySphereId: health, difficulty: "epic", bonusXp: 120, createPlan: true, planStages: ["Base", "Build", "Taper"] });
  const plan = s().plans.find((p) => p.goalId === run.id)!;
  const [base, build] = s().stages.filter((st) => st.planId === plan.id);
  s().updateStage(base.id, { bonusXp: 40 });
  const side = s().addPlan({ goalId: run.id, title: "Gear", bonusXp: 10, stageTitles: ["Shoes"] });
  const jog = s().addTask({ title: "Jog 5 km", difficulty: "medium", stageId: base.id });
  const long = s().addTask({ title: "Long run", difficulty: "hard", stageId: base.id });
  s().addTask({ title: "Stretch", difficulty: "trivial", parentTaskId: long.id });
  s().completeTask(jog.id, "ok");
  s().reopenTask(jog.id); // within the window
  s().completeTask(jog.id, "great");
  later(2 * HOUR);
  const ready = s().completeTask(long.id)!;
  expect(ready.stageReadyToComplete?.stage.id).toBe(base.id);
  expect(s().completeStage(base.id)!.escrowReleased).toBeGreaterThan(0);
  s().addStage({ planId: plan.id, title: "Race week", bonusXp: 15 });

  // A recurring task, completed, undone and completed again; a reopen after the window.
  const log = s().addTask({ title: "Log weight", difficulty: "easy", kind: "recurring", recurrenceRule: "daily" });
  s().completeTask(log.id);
  s().reopenTask(log.id);
  s().completeTask(log.id);
  const old = s().addTask({ title: "Book physio", difficulty: "easy", sphereId: health });
  s().completeTask(old.id);
  later(30 * HOUR);
  expect(s().reopenTask(old.id)).toEqual({ reversed: false });

  // A streak task over three days, undone on its completing check-in.
  const streak = s().addTask({ title: "Meditate 3 days", difficulty: "medium", kind: "streak", targetCount: 3, streakMode: "consecutive" });
  for (let day = 0; day < 3; day++) {
    s().checkInStreak(streak.id);
    later(24 * HOUR);
  }
  s().reopenTask(streak.id);

  // Closing and reopening plans and goals, then every deletion mode.
  s().completePlan(side.id);
  s().completeGoal(run.id);
  s().restoreGoal(run.id);
  s().archivePlan(side.id);
  s().restorePlan(side.id);
  s().updateGoal(run.id, { description: "Spring race", deadline: undefined });
  const spare = s().addGoal({ title: "Read more", primarySphereId: health, difficulty: "easy", createPlan: true, planStages: ["Pick"] });
  s().addTask({ title: "Library card", difficulty: "easy", goalId: spare.id });
  s().deleteStage(build.id, "unlink");
  s().deletePlan(side.id, "delete");
  s().deleteGoal(spare.id, "unlink");
  const extra = s().addGoal({ title: "Cook", primarySphereId: health, difficulty: "easy", createPlan: true, planStages: ["Learn"] });
  s().addTask({ title: "Knife skills", difficulty: "easy", stageId: s().stages.find((st) => st.title === "Learn")!.id });
  s().deleteGoal(extra.id, "delete");
  const doomed = s().addTask({ title: "Throw away", difficulty: "trivial" });
  s().deleteTask(doomed.id);

  const { memory, disk } = await reloadSides(harness, store);
  expect(disk).toEqual(memory);
});
