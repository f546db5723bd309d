// Where the welcome's footer buttons lead. Page 0 is the intro with the
// language choice; pages 1..N are the steps of `welcomeSteps`.
import type { WelcomeStepId } from "./rules";

/** Where a footer button leads from `page` of `steps`: another page, or closing the welcome. */
export function welcomeMove(page: number, steps: readonly WelcomeStepId[], button: "back" | "skip" | "next"): { page: number } | "close" {
  if (button === "back") return { page: Math.max(0, page - 1) };
  return page >= steps.length ? "close" : { page: page + 1 };
}
