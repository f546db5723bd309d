// Wiping the account's cloud copy: the server half with a fresh proof of
// identity, then the local half, which uploads everything again.
import { verifyIdentity, type IdentityProof } from "@/auth";

import { defaultContext, type SyncContext } from "./context";
import { markAllRowsDirty } from "./rows";
import * as S from "./state";

export { markAllRowsDirty };

export async function finishLocalReset(ctx: SyncContext = defaultContext()): Promise<void> {
  await S.clearCursorAndDek(ctx);
  await markAllRowsDirty(ctx);
  await S.setResetPending(false, ctx);
}

export async function resetCloud(proof: IdentityProof, ctx: SyncContext = defaultContext()): Promise<void> {
  const user = ctx.signedInUser();
  if (!user) throw new Error("not signed in");
  await verifyIdentity(user, proof, async (client) => {
    await S.setResetPending(true, ctx);
    const { error } = await client.rpc("reset_cloud_data");
    if (error) throw new Error(error.message);
  });
  await S.setPassphraseMode(user.id, false, ctx);
  await finishLocalReset(ctx);
}
