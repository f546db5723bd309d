/**
 * `ask_user`: a short question with a few tappable answers. The tool only
 * says the question was shown; the user's choice comes back as their next
 * message.
 */
import { fail, ok, type AgentTool } from "../types";

export const ASK_USER = "ask_user";
export const MIN_OPTIONS = 2;
export const MAX_OPTIONS = 5;
export const MAX_OPTION_LENGTH = 40;

export type AskUserChoices = { question: string; options: string[] };

export function toChoices(value: unknown): AskUserChoices | null {
  if (typeof value !== "object" || value === null) return null;
  const { question, options } = value as { question?: unknown; options?: unknown };
  if (typeof question !== "string" || question.trim() === "" || !Array.isArray(options)) return null;
  const cleaned = options.map((o) => (typeof o === "string" ? o.trim() : ""));
  if (cleaned.length < MIN_OPTIONS || cleaned.length > MAX_OPTIONS) return null;
  if (cleaned.some((o) => o === "" || o.length > MAX_OPTION_LENGTH)) return null;
  const folded = new Set(cleaned.map((o) => o.toLowerCase()));
  if (folded.size !== cleaned.length) return null;
  return { question: question.trim(), options: cleaned };
}

export const askUserTool: AgentTool = {
  name: ASK_USER,
  description:
    "Show the user a short question with 2-5 tappable options. Use it when the request is ambiguous, when a similar item already exists (offer to update it or create a new one), and to offer follow-up actions. Options are short (max 40 characters) and in the user's language. The turn ends after this call; the user's choice arrives as their next message.",
  schema: {
    type: "object",
    properties: {
      question: { type: "string", description: "One short question in the user's language." },
      options: {
        type: "array",
        items: { type: "string" },
        description: "2 to 5 options, each at most 40 characters.",
      },
    },
    required: ["question", "options"],
  },
  risk: "safe",
  endsTurn: true,
  run(args) {
    if (!toChoices(args)) {
      return fail("need a non-empty question and 2-5 distinct non-empty options of at most 40 characters");
    }
    return ok({ shown: true });
  },
};
