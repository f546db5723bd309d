/** Every way a model call can fail, as the agent store tells them apart. */
export type AgentErrorKind = "auth" | "credit" | "rate_limit" | "server" | "network" | "model" | "data_policy" | "malformed" | "aborted" | "cut_off" | "stalled";

/** Failures worth the same request again, unchanged. */
export const RETRYABLE_KINDS: readonly AgentErrorKind[] = ["cut_off", "stalled", "network", "server", "rate_limit", "malformed"];

/**
 * A failed model call. The message is the gateway's own text or one of ours,
 * never anything built from the request: the request carries the user's key,
 * and these errors reach logs and the console.
 */
export class AgentError extends Error {
  readonly kind: AgentErrorKind;
  readonly status: number;

  constructor(kind: AgentErrorKind, status: number, message: string) {
    super(message);
    this.name = "AgentError";
    this.kind = kind;
    this.status = status;
  }
}

export function kindForStatus(status: number): AgentErrorKind {
  if (status === 401 || status === 403) return "auth";
  if (status === 402) return "credit";
  if (status === 429) return "rate_limit";
  return "server";
}

export function kindForError(status: number, message: string): AgentErrorKind {
  const lower = message.toLowerCase();
  if (lower.includes("data policy")) return "data_policy";
  if (status === 404 || lower.includes("not a valid model")) return "model";
  return kindForStatus(status);
}
