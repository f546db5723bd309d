import type { Locale } from "@/lib/languages";

export type StepText = { title: string; body: string };
/** Locale → step id → text; every locale holds exactly the ids of its section's steps. */
export type StepCopy = Readonly<Record<Locale, Readonly<Record<string, StepText>>>>;
