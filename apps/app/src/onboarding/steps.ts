// Which steps the welcome offers and where Back, Skip and Next lead. Page 0
// is the intro with the language choice; pages 1..N are the steps.
export type WelcomeStep = "account" | "name" | "spheres" | "reminders";

export function welcomeSteps({ account, reminders }: { account: boolean; reminders: boolean }): WelcomeStep[] {
  return [...(account ? (["account"] as const) : []), "name", "spheres", ...(reminders ? (["reminders"] as const) : [])];
}

export function shouldOfferAccount({ syncConfigured, signedIn, hasLocalData }: { syncConfigured: boolean; signedIn: boolean; hasLocalData: boolean }): boolean {
  return syncConfigured && !signedIn && !hasLocalData;
}

/** Where a footer button leads from `page` of `steps`: another page, or closing the welcome. */
export function welcomeMove(page: number, steps: readonly WelcomeStep[], button: "back" | "skip" | "next"): { page: number } | "close" {
  if (button === "back") return { page: Math.max(0, page - 1) };
  return page >= steps.length ? "close" : { page: page + 1 };
}
