/**
 * The agent chat's state and the actions the screens call. `send` runs one
 * turn: it stores the conversation and every message as the loop adds it,
 * shows the answer as it streams, and turns failures into texts in the
 * user's language.
 *
 * At most one turn runs: `send` leaves "idle" before its first await, and the
 * confirmation resolver and abort controller belong to that turn alone. The
 * turn's message writes form one chain so they reach the database in event
 * order; the turn waits for the chain only at its end.
 */
import { create } from "zustand";

import { uid } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { selectQuestsWithProgress } from "@/store/quests";
import type { AppData } from "@/store/types";

import { AgentError } from "./errors";
import { runAgent } from "./loop";
import { fetchModels as fetchGatewayModels, pickDefault, type ModelEntry } from "./models";
import { buildSnapshot, systemPrompt, type TimeFormat } from "./prompt";
import * as storage from "./storage";
import { AGENT_TEXTS } from "./texts";
import { ASK_USER, toChoices, type AskUserChoices } from "./tools/ask-user";
import type { AgentEvent, AgentTool, ChatMessage, ConfirmRequest, RunTurn } from "./types";

export type AgentStatus = "idle" | "streaming" | "awaiting-confirm";
export type KeyState = "unknown" | "present" | "missing";

export type ToolCallInfo = { name: string; ok: boolean; args: string };

export type AgentChatItem = {
  id: string;
  role: "user" | "assistant" | "tool";
  text: string;
  toolName?: string;
  toolOk?: boolean;
  toolArgs?: string;
  choices?: AskUserChoices;
};

export type AgentStateValues = {
  status: AgentStatus;
  keyState: KeyState;
  model: string;
  conversationId: string | null;
  conversations: storage.ConversationSummary[];
  messages: AgentChatItem[];
  pending: ConfirmRequest | null;
  error: string | null;
};

export type AgentActions = {
  init(): Promise<void>;
  send(text: string, timeFormat?: TimeFormat): Promise<void>;
  approve(): void;
  reject(): void;
  stop(): void;
  openConversation(id: string): Promise<void>;
  newConversation(): void;
  removeConversation(id: string): Promise<void>;
  saveKey(key: string): Promise<void>;
  forgetKey(): Promise<void>;
  chooseModel(id: string): Promise<void>;
};

export type AgentState = AgentStateValues & AgentActions;

/** The planner state a turn reads: the snapshot's lists, nothing else. */
export type PlannerRead = Pick<AppData, "locale" | "settings" | "tasks" | "goals" | "plans" | "stages" | "habits" | "blocks" | "quests" | "ledger">;

export type AgentStoreDeps = {
  planner: () => PlannerRead;
  tools: readonly AgentTool[];
  runTurn?: RunTurn;
  fetchModels?: (key: string) => Promise<ModelEntry[]>;
  now?: () => Date;
};

type RoleMessage = Exclude<ChatMessage, { role: "system" }>;

export function toChatItem(message: RoleMessage, info: ToolCallInfo | null): AgentChatItem {
  const item: AgentChatItem = { id: uid(), role: message.role, text: message.content ?? "" };
  if (info) {
    item.toolName = info.name;
    item.toolOk = info.ok;
    item.toolArgs = info.args;
    if (info.name === ASK_USER && info.ok) {
      let parsed: unknown;
      try {
        parsed = JSON.parse(info.args);
      } catch {
        parsed = undefined;
      }
      const choices = toChoices(parsed);
      if (choices) item.choices = choices;
    }
  }
  return item;
}

function resultOk(content: string | null): boolean {
  try {
    return (JSON.parse(content ?? "") as { ok?: unknown } | null)?.ok === true;
  } catch {
    return false;
  }
}

/** What each stored tool answer says about its call, found through the assistant messages that made the calls. */
export function toolInfoById(messages: readonly ChatMessage[]): Map<string, ToolCallInfo> {
  const calls = new Map<string, { name: string; args: string }>();
  for (const m of messages) {
    if (m.role === "assistant" && m.tool_calls) {
      for (const c of m.tool_calls) calls.set(c.id, { name: c.function.name, args: c.function.arguments });
    }
  }
  const info = new Map<string, ToolCallInfo>();
  for (const m of messages) {
    if (m.role !== "tool") continue;
    const call = calls.get(m.tool_call_id);
    if (call) info.set(m.tool_call_id, { ...call, ok: resultOk(m.content) });
  }
  return info;
}

export function chatItemsOf(messages: readonly ChatMessage[]): AgentChatItem[] {
  const info = toolInfoById(messages);
  return messages.filter((m): m is RoleMessage => m.role !== "system").map((m) => toChatItem(m, m.role === "tool" ? (info.get(m.tool_call_id) ?? null) : null));
}

const INITIAL: AgentStateValues = {
  status: "idle",
  keyState: "unknown",
  model: storage.DEFAULT_MODEL,
  conversationId: null,
  conversations: [],
  messages: [],
  pending: null,
  error: null,
};

export function createAgentStore(deps: AgentStoreDeps) {
  const fetchModels = deps.fetchModels ?? fetchGatewayModels;
  const now = deps.now ?? (() => new Date());
  let resolveConfirm: ((answer: boolean) => void) | null = null;
  let controller: AbortController | null = null;

  const texts = (locale: Locale = deps.planner().locale) => AGENT_TEXTS[locale] ?? AGENT_TEXTS.en;

  /** The model to fall back to after a model error, stored when it differs from the chosen one. */
  async function repickModel(): Promise<string | null> {
    try {
      const key = await storage.getApiKey();
      if (key === null) return null;
      const current = await storage.getModel();
      const next = pickDefault(await fetchModels(key));
      if (next === null || next === current) return null;
      await storage.setModel(next);
      return next;
    } catch {
      return null;
    }
  }

  return create<AgentState>()((set, get) => {
    function answerConfirm(answer: boolean): void {
      const resolve = resolveConfirm;
      if (!resolve) return;
      resolveConfirm = null;
      set({ status: "streaming", pending: null });
      resolve(answer);
    }

    async function runTurn(text: string, timeFormat: TimeFormat): Promise<void> {
      const key = await storage.getApiKey();
      if (key === null) {
        set({ error: texts().noKey });
        return;
      }
      const model = await storage.getModel();
      let conversationId = get().conversationId;
      if (conversationId === null) {
        conversationId = await storage.createConversation(storage.titleFrom(text));
        set({ conversationId, conversations: await storage.listConversations() });
      }
      const planner = deps.planner();
      const snapshot = buildSnapshot({
        now: now(),
        locale: planner.locale,
        timeFormat,
        settings: planner.settings,
        tasks: planner.tasks,
        goals: planner.goals,
        plans: planner.plans,
        stages: planner.stages,
        habits: planner.habits,
        blocks: planner.blocks,
        quests: selectQuestsWithProgress(planner),
        ledger: planner.ledger,
      });
      const stored = await storage.loadMessages(conversationId);
      const user: ChatMessage = { role: "user", content: text };
      const list: ChatMessage[] = [{ role: "system", content: systemPrompt(snapshot) }, ...stored, user];
      await storage.appendMessage(conversationId, user);
      set({ messages: [...get().messages, toChatItem(user, null)] });

      const turnConversation = conversationId;
      let writes: Promise<void> = Promise.resolve();
      const persist = (message: ChatMessage) => {
        writes = writes.then(() =>
          storage.appendMessage(turnConversation, message).catch((error: unknown) => {
            console.warn("agent store: failed to persist message", error);
          }),
        );
      };

      let lastTool: ToolCallInfo | null = null;
      let streamingId: string | null = null;
      const onEvent = (event: AgentEvent) => {
        switch (event.type) {
          case "tool": {
            let args = "";
            try {
              args = JSON.stringify(event.args) ?? "";
            } catch {
              args = "";
            }
            lastTool = { name: event.name, ok: event.result.ok, args };
            return;
          }
          case "text":
            if (streamingId !== null) {
              const id = streamingId;
              set({ messages: get().messages.map((m) => (m.id === id ? { ...m, text: m.text + event.delta } : m)) });
            } else {
              const item: AgentChatItem = { id: uid(), role: "assistant", text: event.delta };
              streamingId = item.id;
              set({ messages: [...get().messages, item] });
            }
            return;
          case "discard":
            if (streamingId !== null) {
              const id = streamingId;
              streamingId = null;
              set({ messages: get().messages.filter((m) => m.id !== id) });
            }
            return;
          case "limit":
            set({ error: texts().stepLimit });
            return;
          case "message": {
            const message = event.message;
            if (message.role === "system") return;
            if (message.role === "assistant" && streamingId !== null) {
              const id = streamingId;
              streamingId = null;
              set({ messages: get().messages.map((m) => (m.id === id ? { ...m, text: message.content ?? "" } : m)) });
            } else {
              const info = message.role === "tool" ? lastTool : null;
              if (message.role === "tool") lastTool = null;
              set({ messages: [...get().messages, toChatItem(message, info)] });
            }
            persist(message);
            return;
          }
        }
      };

      controller = new AbortController();
      try {
        await runAgent(list, {
          apiKey: key,
          model,
          tools: deps.tools,
          signal: controller.signal,
          runTurn: deps.runTurn,
          onEvent,
          confirm: (request) =>
            new Promise<boolean>((resolve) => {
              resolveConfirm = resolve;
              set({ status: "awaiting-confirm", pending: request });
            }),
        });
      } finally {
        await writes;
      }
    }

    return {
      ...INITIAL,

      async init() {
        const [key, model, conversations] = await Promise.all([storage.getApiKey(), storage.getModel(), storage.listConversations()]);
        set({ keyState: key !== null ? "present" : "missing", model, conversations });
      },

      async send(text, timeFormat = "24h") {
        if (get().status !== "idle") return;
        set({ status: "streaming", error: null });
        let unexpected: unknown = null;
        try {
          await runTurn(text, timeFormat);
        } catch (error) {
          if (!(error instanceof AgentError)) {
            set({ error: texts().unexpected });
            unexpected = error;
          } else if (error.kind === "aborted") {
            set({ error: null });
          } else if (error.kind === "model") {
            const switched = await repickModel();
            set(switched ? { model: switched, error: texts().switchedModel(switched) } : { error: texts().model });
          } else {
            set({ error: texts()[error.kind], ...(error.kind === "auth" ? { keyState: "missing" as const } : {}) });
          }
        }
        controller = null;
        resolveConfirm = null;
        let conversations = get().conversations;
        try {
          conversations = await storage.listConversations();
        } catch (error) {
          unexpected ??= error;
        }
        set({ status: "idle", pending: null, conversations });
        if (unexpected !== null) throw unexpected;
      },

      approve: () => answerConfirm(true),
      reject: () => answerConfirm(false),

      stop() {
        controller?.abort();
        answerConfirm(false);
      },

      async openConversation(id) {
        if (get().status !== "idle") return;
        const loaded = await storage.loadMessages(id);
        if (get().status !== "idle") return;
        set({ conversationId: id, messages: chatItemsOf(loaded), pending: null, error: null });
      },

      newConversation() {
        if (get().status !== "idle") return;
        set({ conversationId: null, messages: [], pending: null, error: null });
      },

      async removeConversation(id) {
        if (get().status !== "idle") return;
        await storage.deleteConversation(id);
        const conversations = await storage.listConversations();
        set(get().conversationId === id ? { conversations, conversationId: null, messages: [] } : { conversations });
      },

      async saveKey(key) {
        if (get().status !== "idle") return;
        await storage.setApiKey(key);
        set({ keyState: "present", error: null });
      },

      async forgetKey() {
        if (get().status !== "idle") return;
        await storage.clearApiKey();
        set({ keyState: "missing" });
      },

      async chooseModel(id) {
        if (get().status !== "idle") return;
        await storage.setModel(id);
        set({ model: id });
      },
    };
  });
}

export type AgentStore = ReturnType<typeof createAgentStore>;

/**
 * How screens send: `send` passes on a failure that is not a gateway error
 * after the store has shown its general text, and a screen has nothing more
 * to do with it than keep it out of the unhandled rejections.
 */
export function sendFromScreen(store: AgentStore, text: string, timeFormat?: TimeFormat): void {
  store
    .getState()
    .send(text, timeFormat)
    .catch((error: unknown) => {
      console.error("[agent] turn failed", error instanceof Error ? error.name : typeof error);
    });
}

/** The thinking bubble shows while a turn runs and no answer text has arrived after the last entry. */
export function isThinking(status: AgentStatus, messages: readonly AgentChatItem[]): boolean {
  if (status !== "streaming") return false;
  const last = messages.at(-1);
  return !(last && last.role === "assistant" && last.text.trim() !== "");
}

/** A question's options can be pressed while no turn runs and nothing but tool rows followed it. */
export function isChoiceActive(messages: readonly AgentChatItem[], id: string, status: AgentStatus): boolean {
  if (status !== "idle") return false;
  const at = messages.findIndex((m) => m.id === id);
  if (at < 0) return false;
  return messages.slice(at + 1).every((m) => m.role === "tool" && !m.choices);
}

/** A tool's name as a row label: "create_task" → "Create task"; "Tool call" when there is none. */
export function toolLabel(name: string | undefined): string {
  const label = (name ?? "").replace(/_/g, " ").trim();
  return label === "" ? "Tool call" : label[0].toUpperCase() + label.slice(1);
}
