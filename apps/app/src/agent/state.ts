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

import { AgentError, RETRYABLE_KINDS } from "./errors";
import { runAgent } from "./loop";
import { fetchModels as fetchGatewayModels, pickDefault, type ModelEntry } from "./models";
import { buildSnapshot, systemPrompt, type TimeFormat } from "./prompt";
import * as storage from "./storage";
import { AGENT_TEXTS } from "./texts";
import { ASK_USER, toChoices, type AskUserChoices } from "./tools/ask-user";
import type { AgentEvent, AgentTool, ChatMessage, ConfirmRequest, RunTurn } from "./types";

export type AgentStatus = "idle" | "streaming" | "awaiting-confirm";
/** "rejected": a key is stored but the gateway turned it down; the conversations stay reachable. */
export type KeyState = "unknown" | "present" | "missing" | "rejected";

export type ToolCallInfo = { name: string; ok: boolean; args: string };

export type AgentChatItem = {
  id: string;
  role: "user" | "assistant" | "tool";
  text: string;
  toolName?: string;
  toolOk?: boolean;
  toolArgs?: string;
  choices?: AskUserChoices;
  /**
   * An answer that stopped before its end (a dropped stream, Stop). It is
   * shown as it came but never stored, and Try again replaces it.
   */
  cut?: boolean;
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
  /** Whether the failure shown can be met by sending the same conversation again. */
  canRetry: boolean;
};

export type AgentActions = {
  init(): Promise<void>;
  send(text: string, timeFormat?: TimeFormat): Promise<void>;
  /** Runs the open conversation again from its last stored message, after a failure worth retrying. */
  retry(timeFormat?: TimeFormat): Promise<void>;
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
  canRetry: false,
};

/** Streamed text reaches the screen at most this often: a frame. */
const TEXT_FLUSH_MS = 16;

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

    /** One turn for a new user message, or, with null, for the conversation as stored (a retry). */
    async function runTurn(text: string | null, timeFormat: TimeFormat): Promise<void> {
      const key = await storage.getApiKey();
      if (key === null) {
        set({ error: texts().noKey });
        return;
      }
      if (await storage.isKeyRejected()) {
        set({ error: texts().auth, keyState: "rejected" });
        return;
      }
      const model = await storage.getModel();
      let conversationId = get().conversationId;
      if (conversationId === null) {
        if (text === null) return;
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
      const list: ChatMessage[] = [{ role: "system", content: systemPrompt(snapshot) }, ...stored];
      if (text !== null) {
        const user: ChatMessage = { role: "user", content: text };
        list.push(user);
        await storage.appendMessage(conversationId, user);
        set({ messages: [...get().messages, toChatItem(user, null)] });
      }

      // Messages wait in memory and go out together: when the model speaks
      // (its calls are then on disk before any of them runs), once the calls
      // of an answer have run, before a confirmation is shown (the results so
      // far are on disk while the user thinks), and at the end of the turn. One answer with hundreds of
      // calls costs a few statements, not two per message.
      const turnConversation = conversationId;
      let writes: Promise<void> = Promise.resolve();
      let unsaved: ChatMessage[] = [];
      let flushTimer: ReturnType<typeof setTimeout> | null = null;
      const flushMessages = () => {
        if (flushTimer !== null) clearTimeout(flushTimer);
        flushTimer = null;
        if (unsaved.length === 0) return;
        const batch = unsaved;
        unsaved = [];
        writes = writes.then(() =>
          storage.appendMessages(turnConversation, batch).catch((error: unknown) => {
            console.warn("agent store: failed to persist message", error);
          }),
        );
      };
      const persist = (message: ChatMessage) => {
        unsaved.push(message);
        if (message.role === "assistant") flushMessages();
        // Calls that need no answer from the user run without yielding to
        // timers, so this fires once the whole answer's results are in.
        else flushTimer ??= setTimeout(flushMessages, 0);
      };

      // Streamed pieces are joined here and shown once a frame: each shown
      // piece re-renders the bubble, and a gateway can send thousands a second.
      let unshown = "";
      let textTimer: ReturnType<typeof setTimeout> | null = null;
      const showText = () => {
        if (textTimer !== null) clearTimeout(textTimer);
        textTimer = null;
        if (unshown === "") return;
        const delta = unshown;
        unshown = "";
        if (streamingId !== null) {
          const id = streamingId;
          set({ messages: get().messages.map((m) => (m.id === id ? { ...m, text: m.text + delta } : m)) });
        } else {
          const item: AgentChatItem = { id: uid(), role: "assistant", text: delta };
          streamingId = item.id;
          set({ messages: [...get().messages, item] });
        }
      };
      let lastAnswerEmpty = false;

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
            unshown += event.delta;
            textTimer ??= setTimeout(showText, TEXT_FLUSH_MS);
            return;
          case "discard":
            unshown = "";
            showText();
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
            showText();
            if (message.role === "assistant") lastAnswerEmpty = (message.content ?? "").trim() === "" && (message.tool_calls ?? []).length === 0;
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
          confirm: (request) => {
            flushMessages();
            return new Promise<boolean>((resolve) => {
              resolveConfirm = resolve;
              set({ status: "awaiting-confirm", pending: request });
            });
          },
        });
        if (lastAnswerEmpty) set({ error: texts().empty });
      } finally {
        // What streamed before a failure stays on screen, marked: it is not
        // stored, so it must not pass for an answer of the conversation.
        showText();
        if (streamingId !== null) {
          const id = streamingId;
          set({ messages: get().messages.map((m) => (m.id === id ? { ...m, cut: true } : m)) });
        }
        flushMessages();
        await writes;
      }
    }

    async function turn(text: string | null, timeFormat: TimeFormat): Promise<void> {
      // Trying again answers the same message anew: the cut-off part gives way to it.
      const messages = text === null ? get().messages.filter((m) => !m.cut) : get().messages;
      set({ status: "streaming", error: null, canRetry: false, messages });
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
        } else if (error.kind === "auth") {
          // The key stays stored but marked, so a restart does not send it again
          // unasked; the conversation stays where it was.
          try {
            await storage.markKeyRejected();
          } catch (markError) {
            unexpected ??= markError;
          }
          set({ error: texts().auth, keyState: "rejected" });
        } else {
          set({ error: texts()[error.kind], canRetry: RETRYABLE_KINDS.includes(error.kind) });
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
    }

    return {
      ...INITIAL,

      async init() {
        const [key, rejected, model, conversations] = await Promise.all([storage.getApiKey(), storage.isKeyRejected(), storage.getModel(), storage.listConversations()]);
        set({ keyState: key === null ? "missing" : rejected ? "rejected" : "present", model, conversations });
      },

      async send(text, timeFormat = "24h") {
        if (get().status !== "idle") return;
        await turn(text, timeFormat);
      },

      async retry(timeFormat = "24h") {
        if (get().status !== "idle" || !get().canRetry || get().conversationId === null) return;
        await turn(null, timeFormat);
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
        set({ conversationId: id, messages: chatItemsOf(loaded), pending: null, error: get().keyState === "rejected" ? get().error : null, canRetry: false });
      },

      newConversation() {
        if (get().status !== "idle") return;
        set({ conversationId: null, messages: [], pending: null, error: get().keyState === "rejected" ? get().error : null, canRetry: false });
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
        set({ keyState: "present", error: null, canRetry: false });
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
