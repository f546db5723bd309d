// When the first-run welcome opens, which pages it has, whether it offers an
// account, and which first steps a new user has done. Plain inputs only: the
// callers read the store, the account and the notification adapter.

export type WelcomeStepId = "account" | "name" | "spheres" | "reminders";

export function shouldShowWelcome({ seen, goalCount, taskCount }: { seen: boolean; goalCount: number; taskCount: number }): boolean {
  return !seen && goalCount === 0 && taskCount === 0;
}

export function welcomeSteps({ account, reminders }: { account: boolean; reminders: boolean }): WelcomeStepId[] {
  const steps: WelcomeStepId[] = account ? ["account", "name", "spheres"] : ["name", "spheres"];
  if (reminders) steps.push("reminders");
  return steps;
}

export function shouldOfferAccount({ syncConfigured, signedIn, hasLocalData }: { syncConfigured: boolean; signedIn: boolean; hasLocalData: boolean }): boolean {
  return syncConfigured && !signedIn && !hasLocalData;
}

export type FirstStepId = "goal" | "stages" | "taskDone" | "habit" | "habitCheckIn" | "reward" | "block";

/** Every record the caller passes counts, whatever its state: an archived goal is still a goal made. */
export function deriveFirstSteps(input: {
  goals: readonly unknown[];
  stages: readonly unknown[];
  tasks: readonly { status: string }[];
  habits: readonly { checkIns: readonly string[] }[];
  rewards: readonly unknown[];
  blocks: readonly unknown[];
}): { id: FirstStepId; done: boolean }[] {
  return [
    { id: "goal", done: input.goals.length > 0 },
    { id: "stages", done: input.stages.length > 0 },
    { id: "taskDone", done: input.tasks.some((t) => t.status === "done") },
    { id: "habit", done: input.habits.length > 0 },
    { id: "habitCheckIn", done: input.habits.some((h) => h.checkIns.length > 0) },
    { id: "reward", done: input.rewards.length > 0 },
    { id: "block", done: input.blocks.length > 0 },
  ];
}
