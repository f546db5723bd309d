/**
 * The agent's three local tables: the key and chosen model, the
 * conversations, and their messages. They never sync and are not exported.
 *
 * Nothing here is a transaction. `appendMessages` writes the messages before
 * renewing their conversation, so a failure between
 * the two leaves a message whose conversation sorts a little too low, never a
 * conversation pointing at nothing.
 */
import { asc, desc, eq, sql } from "drizzle-orm";

import { agentConversations, agentMessages, agentState, getDb } from "@/db";
import { nowIso, uid } from "@/lib/day";

import type { AgentToolCall, ChatMessage } from "./types";

export const DEFAULT_MODEL = "qwen/qwen3.8-27b";
export const KEY_STATE = "openrouter_key";
/** Present while the stored key is one the gateway turned down. */
export const KEY_REJECTED_STATE = "openrouter_key_rejected";
export const MODEL_STATE = "model";
export const NEW_CHAT_TITLE = "New chat";
const TITLE_LENGTH = 60;
export const INTERRUPTED_RESULT = '{"ok":false,"error":"interrupted"}';

export type ConversationSummary = { id: string; title: string; updatedAt: string };

export async function getAgentState(key: string): Promise<string | null> {
  const rows = await getDb().select({ value: agentState.value }).from(agentState).where(eq(agentState.key, key));
  return rows[0]?.value ?? null;
}

export async function setAgentState(key: string, value: string): Promise<void> {
  await getDb().insert(agentState).values({ key, value }).onConflictDoUpdate({ target: agentState.key, set: { value } });
}

export async function deleteAgentState(key: string): Promise<void> {
  await getDb().delete(agentState).where(eq(agentState.key, key));
}

export const getApiKey = (): Promise<string | null> => getAgentState(KEY_STATE);
export async function setApiKey(key: string): Promise<void> {
  await setAgentState(KEY_STATE, key);
  await deleteAgentState(KEY_REJECTED_STATE);
}

export async function clearApiKey(): Promise<void> {
  await deleteAgentState(KEY_STATE);
  await deleteAgentState(KEY_REJECTED_STATE);
}

export const markKeyRejected = (): Promise<void> => setAgentState(KEY_REJECTED_STATE, "1");
export const isKeyRejected = async (): Promise<boolean> => (await getAgentState(KEY_REJECTED_STATE)) !== null;

export async function getModel(): Promise<string> {
  return (await getAgentState(MODEL_STATE)) ?? DEFAULT_MODEL;
}

export const setModel = (id: string): Promise<void> => setAgentState(MODEL_STATE, id);

/** What the settings show in place of a saved key: never more than its tail. */
export function maskKey(key: string): string {
  return key.length > 5 ? `...${key.slice(-5)}` : "...";
}

/**
 * The first words of the first message. The cut never falls inside a
 * surrogate pair: a lone half is not valid text, and the native side's JSON
 * reader refuses the whole insert, so the conversation could not be stored.
 */
export function titleFrom(text: string): string {
  const flat = text.replace(/\s+/g, " ").trim();
  if (flat === "") return NEW_CHAT_TITLE;
  if (flat.length <= TITLE_LENGTH) return flat;
  let end = TITLE_LENGTH;
  const last = flat.charCodeAt(end - 1);
  if (last >= 0xd800 && last <= 0xdbff) end -= 1;
  return flat.slice(0, end);
}

export async function createConversation(title: string): Promise<string> {
  const id = uid();
  const now = nowIso();
  await getDb().insert(agentConversations).values({ id, title, createdAt: now, updatedAt: now });
  return id;
}

export async function listConversations(): Promise<ConversationSummary[]> {
  return getDb()
    .select({ id: agentConversations.id, title: agentConversations.title, updatedAt: agentConversations.updatedAt })
    .from(agentConversations)
    .orderBy(desc(agentConversations.updatedAt), desc(agentConversations.id));
}

export async function appendMessage(conversationId: string, message: ChatMessage): Promise<void> {
  await appendMessages(conversationId, [message]);
}

/** Rows per insert: far below the engine's limit of bound values per statement. */
const ROWS_PER_INSERT = 500;

/**
 * Stores messages in the order given. Each insert is one statement, so a
 * message is stored whole or not at all, and a turn of many tool calls costs
 * a few statements instead of two per message.
 */
export async function appendMessages(conversationId: string, messages: readonly ChatMessage[]): Promise<void> {
  if (messages.length === 0) return;
  const now = nowIso();
  const rows = messages.map((message) => {
    const calls = message.role === "assistant" && Array.isArray(message.tool_calls) ? message.tool_calls : null;
    return {
      id: uid(),
      conversationId,
      role: message.role as "user" | "assistant" | "tool",
      content: message.content ?? null,
      toolCalls: calls ? JSON.stringify(calls.map(compactCall)) : null,
      toolCallId: message.role === "tool" ? message.tool_call_id : null,
      createdAt: now,
    };
  });
  for (let i = 0; i < rows.length; i += ROWS_PER_INSERT)
    await getDb()
      .insert(agentMessages)
      .values(rows.slice(i, i + ROWS_PER_INSERT));
  await getDb().update(agentConversations).set({ updatedAt: now }).where(eq(agentConversations.id, conversationId));
}

// Key order fixed so the stored text does not depend on how the call was built.
function compactCall(call: AgentToolCall): AgentToolCall {
  return { id: call.id, type: "function", function: { name: call.function.name, arguments: call.function.arguments } };
}

export async function loadMessages(conversationId: string): Promise<ChatMessage[]> {
  const rows = await getDb()
    .select({
      role: agentMessages.role,
      content: agentMessages.content,
      toolCalls: agentMessages.toolCalls,
      toolCallId: agentMessages.toolCallId,
    })
    .from(agentMessages)
    .where(eq(agentMessages.conversationId, conversationId))
    // Messages of one turn often share a millisecond; the row order keeps them in the order stored.
    .orderBy(asc(agentMessages.createdAt), sql`rowid`);
  const messages = rows.map((row) => {
    const message: Record<string, unknown> = { role: row.role, content: row.content };
    if (row.toolCalls !== null) message.tool_calls = JSON.parse(row.toolCalls) as AgentToolCall[];
    if (row.toolCallId !== null) message.tool_call_id = row.toolCallId;
    return message as ChatMessage;
  });
  return repairInterruptedCalls(messages);
}

/**
 * Gives every tool call an answer: a turn cut off between a call and its
 * result (the app closed while a confirmation was open) would otherwise leave
 * a conversation the gateway refuses. The added answers are never stored.
 */
export function repairInterruptedCalls(messages: readonly ChatMessage[]): ChatMessage[] {
  const out: ChatMessage[] = [];
  let i = 0;
  while (i < messages.length) {
    const message = messages[i];
    out.push(message);
    i += 1;
    if (message.role !== "assistant" || !message.tool_calls || message.tool_calls.length === 0) continue;
    const answered = new Set<string>();
    while (i < messages.length && messages[i].role === "tool") {
      const answer = messages[i] as Extract<ChatMessage, { role: "tool" }>;
      answered.add(answer.tool_call_id);
      out.push(answer);
      i += 1;
    }
    for (const call of message.tool_calls) {
      if (!answered.has(call.id)) out.push({ role: "tool", tool_call_id: call.id, content: INTERRUPTED_RESULT });
    }
  }
  return out;
}

export async function deleteConversation(id: string): Promise<void> {
  await getDb().delete(agentMessages).where(eq(agentMessages.conversationId, id));
  await getDb().delete(agentConversations).where(eq(agentConversations.id, id));
}
