// Every change of a block in a linked calendar reaches Google the same way,
// whichever action made it: the push runs in the background and Google's
// event id lands on the block it was made for, whatever changed meanwhile.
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
