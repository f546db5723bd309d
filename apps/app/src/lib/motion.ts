// Named animation presets, so that every screen moves the same way.
//
// Enter presets are spread onto a motion element ({initial, animate}); exit
// presets are targets for its `exit` property. Durations are given in ms here
// and converted to the seconds the animation library expects.

export const Duration = { fast: 120, base: 180, slow: 260 } as const;

export type SpringPreset = { damping: number; stiffness: number; mass: number };

export const Spring = {
  press: { damping: 16, stiffness: 320, mass: 0.5 },
  release: { damping: 14, stiffness: 220, mass: 0.6 },
  bouncy: { damping: 11, stiffness: 260, mass: 0.6 },
  snappy: { damping: 20, stiffness: 260, mass: 0.5 },
} as const satisfies Record<string, SpringPreset>;

type Values = { opacity?: number; x?: number; y?: number; scale?: number };
type Transition = { duration: number; delay?: number; ease?: "easeOut" | "easeIn" | "easeInOut" } | ({ type: "spring" } & SpringPreset);
export type EnterPreset = { initial: Values; animate: Values & { transition: Transition } };
export type ExitPreset = Values & { transition: Transition };

const seconds = (ms: number) => ms / 1000;
const timed = (ms: number, ease: "easeOut" | "easeIn" = "easeOut", delayMs = 0): Transition =>
  delayMs ? { duration: seconds(ms), delay: seconds(delayMs), ease } : { duration: seconds(ms), ease };

function enter(from: Values, transition: Transition): EnterPreset {
  const to: Values = { opacity: 1 };
  if (from.x !== undefined) to.x = 0;
  if (from.y !== undefined) to.y = 0;
  if (from.scale !== undefined) to.scale = 1;
  return { initial: { opacity: 0, ...from }, animate: { ...to, transition } };
}

function exit(to: Values, transition: Transition): ExitPreset {
  return { opacity: 0, ...to, transition };
}

// "Moving down" starts a little above and settles in place; "rising" the reverse.
export const routeEnter = enter({ y: 10 }, timed(Duration.slow));
export const backdropEnter = enter({}, timed(Duration.base));
export const backdropExit = exit({}, timed(Duration.fast, "easeIn"));
export const dialogEnter = enter({ scale: 0.94 }, timed(Duration.base));
export const dialogExit = exit({ scale: 1 }, timed(Duration.fast, "easeIn"));
export const toastEnter = enter({ y: -12 }, { type: "spring", damping: 16, stiffness: 220, mass: 1 });
export const toastExit = exit({ y: 12 }, timed(Duration.fast, "easeIn"));
export const sheetEnter = enter({ y: 24 }, timed(Duration.base));
export const sheetExit = exit({ y: 24 }, timed(Duration.fast, "easeIn"));
export const rowEnter = enter({ y: -6 }, timed(Duration.base));
export const rowExit = exit({ y: -6 }, timed(Duration.fast, "easeIn"));
export const pageEnterForward = enter({ x: 24 }, timed(320));
export const pageEnterBack = enter({ x: -24 }, timed(320));
export const pageExit = exit({}, timed(Duration.fast, "easeIn"));
export const menuEnter = enter({ y: -4, scale: 0.98 }, timed(Duration.fast));
export const menuExit = exit({}, timed(60, "easeIn"));

/** Staggered entrance of the welcome screens' parts. */
export function introRise(index: number, base = 0): EnterPreset {
  return enter({ y: -10 }, timed(420, "easeOut", base + 240 + 140 * index));
}
