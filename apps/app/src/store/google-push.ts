// Every change of a block in a linked calendar reaches Google the same way,
// whichever action made it: the push runs in the background and Google's
// event id lands on the block it was made for, whatever changed meanwhile.
import { isExpandableSeries } from "@/schedule";
import type { Block } from "@/types/records";

import type { StoreContext } from "./context";
import { pushBlockChange, type GoogleLinkFields } from "./seams";

function linked(ctx: StoreContext, id: string) {
  return (link: GoogleLinkFields) => {
    const state = ctx.get();
    if (!state.blocks.some((b) => b.id === id)) return;
    // The integration has written these two fields to the row itself.
    ctx.commit({
      blocks: state.blocks.map((b) => (b.id === id ? { ...b, googleEventId: link.googleEventId, googleUpdatedAt: link.googleUpdatedAt } : b)),
    });
  };
}

export function pushToGoogle(ctx: StoreContext, block: Block): void {
  pushBlockChange(block, linked(ctx, block.id));
}

/** Pushes the blocks of `ids` as they are in memory now; a block without a calendar is left alone there. */
export function pushChangedBlocks(ctx: StoreContext, ids: readonly string[]): void {
  if (ids.length === 0) return;
  const wanted = new Set(ids);
  for (const b of ctx.get().blocks) if (wanted.has(b.id) && b.calendarId) pushToGoogle(ctx, b);
}

/**
 * A new Google event id: 32 characters of base32hex (Google accepts 5 to
 * 1024 of 0-9 and a-v). The program names each event before its first
 * insert, so that an insert whose answer was lost and is sent again meets
 * the event it made instead of making a second one.
 */
export function newGoogleEventId(): string {
  const bytes = new Uint8Array(16);
  const c = (globalThis as { crypto?: { getRandomValues?: (a: Uint8Array) => Uint8Array } }).crypto;
  if (c?.getRandomValues) c.getRandomValues(bytes);
  else for (let i = 0; i < bytes.length; i++) bytes[i] = Math.floor(Math.random() * 256);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

/**
 * The block with the id of the Google event it will be inserted as, when it
 * belongs to a calendar and has none yet. An occurrence row is never
 * inserted (its event is an instance of the series' event), nor a series
 * Google alone can expand.
 */
export function withEventId(block: Block): Block {
  if (!block.calendarId || block.seriesId || block.googleEventId) return block;
  if (block.isRecurring && !isExpandableSeries(block)) return block;
  return { ...block, googleEventId: newGoogleEventId(), googleUpdatedAt: null };
}
