// Deleting the account: a fresh proof of identity, the server procedure on
// the client that proof signed in, then the local sign-out. The planner data
// on this device stays; the user is told so.
import { useAuthStore, verifyIdentity, type IdentityProof } from "@/auth";
import { clearCursorAndDek } from "@/sync";

import { deletionGoogleCalendar } from "./deletion-neighbours";
import { DeleteRpcError } from "./rules";

export { registerDeletionNeighbours, type GoogleDeletionPort } from "./deletion-neighbours";

async function revokeGoogle(): Promise<void> {
  try {
    const googleCalendar = deletionGoogleCalendar();
    const google = googleCalendar ? await googleCalendar() : null;
    await google?.revokeGoogleOnAccountDeletion();
  } catch (error) {
    console.error("[google-calendar] revoke after deletion failed", error);
  }
}

/** Signs out locally and forgets the account's sync bookkeeping; never fails. */
export async function finishAccountDeletion(): Promise<void> {
  await useAuthStore
    .getState()
    .signOut()
    .catch(() => {});
  await clearCursorAndDek().catch(() => {});
}

export async function deleteAccount(proof: IdentityProof): Promise<void> {
  const user = useAuthStore.getState().user;
  if (!user) throw new Error("not signed in");
  await verifyIdentity(user, proof, async (client) => {
    const { error } = await client.rpc("delete_my_account");
    if (error) throw new DeleteRpcError(error.message);
  });
  await revokeGoogle();
  await finishAccountDeletion();
}
