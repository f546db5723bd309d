// Long work on the page's main thread in turns: a loop asks `due()` as it
// goes and, when its turn is used up, awaits `pause()`, which lets the page
// draw a frame and answer input before the loop goes on. A start that reads
// a large planner in one go keeps the launch screen frozen for seconds.

/**
 * How long a turn may run, by the clock, so a busy machine does not stretch
 * it. Under the 100 ms after which a page counts as not answering, with room
 * for the step a loop takes between two looks at the clock. Every pause costs
 * a trip through the engine's message queue, so turns are no shorter than
 * they need to be.
 */
export const TURN_MS = 40;

const now: () => number = typeof performance !== "undefined" && typeof performance.now === "function" ? () => performance.now() : () => Date.now();

let channel: MessageChannel | null = null;
const waiting: (() => void)[] = [];

/**
 * Resolves in a later task of the page's event loop, after what is already
 * queued there (input, timers, the engine's frame). A message rather than a
 * zero timer: engines stretch timers set from timers to 4 ms and more, which
 * a load of hundreds of turns would pay each time.
 */
export function nextTask(): Promise<void> {
  if (typeof MessageChannel === "undefined") return new Promise((resolve) => setTimeout(resolve, 0));
  if (!channel) {
    channel = new MessageChannel();
    channel.port1.onmessage = () => waiting.shift()?.();
  }
  const port = channel.port2;
  return new Promise<void>((resolve) => {
    waiting.push(resolve);
    port.postMessage(null);
  });
}

export interface PageTurns {
  /** Whether this turn has used up its time. Cheap enough to ask every few items. */
  due(): boolean;
  /** Ends the turn: resolves in a later task, and the next turn starts then. */
  pause(): Promise<void>;
}

export function pageTurns(turnMs = TURN_MS): PageTurns {
  let started = now();
  const turns: PageTurns = {
    due: () => now() - started >= turnMs,
    async pause() {
      await nextTask();
      started = now();
    },
  };
  return turns;
}
