// The goal check: five marks of a well-formed goal and a verdict over them.
// It advises only; nothing here decides whether a goal may be saved.

export type GoalCheckId = "finishLine" | "date" | "why" | "inYourHands" | "firstStage";

export type GoalCheckInput = {
  title: string;
  description: string;
  hasDeadline: boolean;
  stageCount: number;
  confirmed: readonly string[];
};

export type GoalCheckItem = { id: GoalCheckId; ok: boolean; manual: boolean };

export type GoalCheckVerdict = "ready" | "sharpen" | "vague";

const WHY_MIN_LENGTH = 20;

export function checkGoal(input: GoalCheckInput): GoalCheckItem[] {
  const ticked = (id: GoalCheckId) => input.confirmed.includes(id);
  const text = `${input.title} ${input.description}`;
  return [
    { id: "finishLine", ok: /[0-9]/.test(text) || ticked("finishLine"), manual: true },
    { id: "date", ok: input.hasDeadline, manual: false },
    { id: "why", ok: input.description.trim().length >= WHY_MIN_LENGTH, manual: false },
    { id: "inYourHands", ok: ticked("inYourHands"), manual: true },
    { id: "firstStage", ok: input.stageCount > 0, manual: false },
  ];
}

export function goalCheckVerdict(items: readonly GoalCheckItem[]): GoalCheckVerdict {
  const ok = items.filter((i) => i.ok).length;
  if (ok === items.length) return "ready";
  return ok >= 3 ? "sharpen" : "vague";
}

/** Ticking a manual mark adds it, ticking it again takes it out, whatever it shows. */
export function toggleConfirmed(confirmed: readonly string[], id: string): string[] {
  return confirmed.includes(id) ? confirmed.filter((c) => c !== id) : [...confirmed, id];
}
