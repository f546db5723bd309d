import { describe, expect, it } from "vitest";

import { NEW_GOAL_TEXT } from "@/goals/texts";
import { NEW_HABIT_TEXT } from "@/habits/texts";
import { LOCALES } from "@/lib/languages";
import { NEW_REWARD_TEXT } from "@/rewards/texts";

import { TASK_FORM_TEXT } from "./form-texts";

describe("the question before a filled creation form is dropped", () => {
  it.each(LOCALES)("offers the same two answers on every form in %s", (locale) => {
    const answers = [
      [TASK_FORM_TEXT[locale].continueEditing, TASK_FORM_TEXT[locale].discardConfirm],
      [NEW_HABIT_TEXT[locale].keepEditing, NEW_HABIT_TEXT[locale].discard],
      [NEW_REWARD_TEXT[locale].keepEditing, NEW_REWARD_TEXT[locale].discard],
      [NEW_GOAL_TEXT[locale].keepEditing, NEW_GOAL_TEXT[locale].discard],
    ];
    expect(new Set(answers.map((a) => a.join(" / "))).size).toBe(1);
  });
});
