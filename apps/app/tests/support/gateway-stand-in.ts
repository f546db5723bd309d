/**
 * A local stand-in for the model gateway: a real HTTP server on 127.0.0.1 at
 * an ephemeral port, so the transport is tested over real sockets, real
 * chunked bodies, real aborts and real dropped connections.
 *
 * Chat completions are answered from a script: each call takes the next
 * queued reply, or asks the responder, which sees what was sent. The model
 * list and the key check answer from fixed data. CORS headers let the real
 * program's page call it too.
 */
import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";

export type RecordedRequest = {
  method: string;
  path: string;
  headers: IncomingMessage["headers"];
  body: unknown;
  rawBody: string;
};

/** One answer of the stand-in. */
export type Reply = {
  status?: number;
  contentType?: string;
  /** Written one piece at a time, each flushed as its own chunk. */
  chunks?: (string | Uint8Array)[];
  /** Pause between chunks, in milliseconds. */
  gapMs?: number;
  /** After the chunks: end the answer (default), destroy the socket, or keep it open until the client leaves. */
  then?: "end" | "drop" | "hang";
};

export type Responder = (request: RecordedRequest, call: number) => Reply;

export type StandIn = {
  origin: string;
  requests: RecordedRequest[];
  /** Chat calls made so far. */
  readonly chatCalls: number;
  /** Queue replies for the next chat calls, in order. */
  script(...replies: Reply[]): void;
  /** Answer chat calls that find the queue empty. */
  respond(responder: Responder | null): void;
  /** Answer the model list with this reply instead of the fixed catalogue (null: back to it). */
  catalogue(reply: Reply | null): void;
  /** Answer the key check with this reply instead of checking the key (null: back to checking). */
  keyCheck(reply: Reply | null): void;
  /** Forget unused replies, the responder, overridden answers and the recorded requests. */
  reset(): void;
  /** Resolves once the client has closed the connection of the answer it is holding open. */
  clientLeft(): Promise<void>;
  close(): Promise<void>;
};

// ---- Building answers

export type CallPiece = { index?: number; id?: string; name?: string; arguments?: string };

export const sse = {
  data(payload: unknown): string {
    return `data: ${typeof payload === "string" ? payload : JSON.stringify(payload)}\n\n`;
  },
  text(content: string): string {
    return sse.data({ choices: [{ index: 0, delta: { content } }] });
  },
  call(...pieces: CallPiece[]): string {
    const tool_calls = pieces.map((p) => ({
      index: p.index ?? 0,
      ...(p.id !== undefined ? { id: p.id, type: "function" } : {}),
      function: { ...(p.name !== undefined ? { name: p.name } : {}), ...(p.arguments !== undefined ? { arguments: p.arguments } : {}) },
    }));
    return sse.data({ choices: [{ index: 0, delta: { tool_calls } }] });
  },
  error(code: number | undefined, message: string | undefined): string {
    return sse.data({ error: { ...(code !== undefined ? { code } : {}), ...(message !== undefined ? { message } : {}) } });
  },
  done(): string {
    return "data: [DONE]\n\n";
  },
};

/** A streamed answer that says `text` in a few pieces. */
export function textAnswer(text: string, pieces = 3): Reply {
  const size = Math.max(1, Math.ceil(text.length / pieces));
  const chunks = [": keep-alive\n\n"];
  for (let i = 0; i < text.length; i += size) chunks.push(sse.text(text.slice(i, i + size)));
  chunks.push(sse.done());
  return { chunks };
}

export type ScriptedCall = { id: string; name: string; args: unknown };

/** A streamed answer that makes the given calls, each with its arguments in two fragments. */
export function toolAnswer(calls: ScriptedCall[], text = ""): Reply {
  const chunks: string[] = [];
  if (text) chunks.push(sse.text(text));
  calls.forEach((c, index) => {
    const args = typeof c.args === "string" ? c.args : JSON.stringify(c.args);
    const half = Math.floor(args.length / 2);
    chunks.push(sse.call({ index, id: c.id, name: c.name, arguments: "" }));
    chunks.push(sse.call({ index, arguments: args.slice(0, half) }));
    chunks.push(sse.call({ index, arguments: args.slice(half) }));
  });
  chunks.push(sse.done());
  return { chunks };
}

/** A failing answer with the gateway's JSON error body. */
export function errorAnswer(status: number, message: string): Reply {
  return { status, contentType: "application/json", chunks: [JSON.stringify({ error: { code: status, message } })] };
}

// ---- The server

export const STAND_IN_MODELS = [
  { id: "stand-in/small", name: "Stand-in Small", context_length: 32768, pricing: { prompt: "0", completion: "0" }, supported_parameters: ["tools", "temperature"] },
  {
    id: "stand-in/large",
    name: "Stand-in Large",
    context_length: 131072,
    pricing: { prompt: "0.000001", completion: "0.000002" },
    supported_parameters: ["tools"],
  },
];

const CORS = {
  "Access-Control-Allow-Origin": "*",
  "Access-Control-Allow-Methods": "GET, POST, OPTIONS",
  "Access-Control-Allow-Headers": "Authorization, Content-Type, HTTP-Referer, X-Title",
  "Access-Control-Max-Age": "600",
};

function sleep(ms: number): Promise<void> {
  return new Promise((r) => setTimeout(r, ms));
}

function readBody(req: IncomingMessage): Promise<string> {
  return new Promise((resolve, reject) => {
    const parts: Buffer[] = [];
    req.on("data", (b: Buffer) => parts.push(b));
    req.on("end", () => resolve(Buffer.concat(parts).toString("utf8")));
    req.on("error", reject);
  });
}

function writeChunk(res: ServerResponse, chunk: string | Uint8Array): Promise<void> {
  return new Promise((resolve) => {
    if (res.destroyed) return resolve();
    res.write(chunk, () => resolve());
  });
}

/**
 * Starts a stand-in. `key`, when given, is the only key the chat call and the
 * key check accept.
 */
/** `port` 0 (default) takes a free port; a test build of the program expects a fixed one. */
export async function startGatewayStandIn(options: { key?: string; port?: number } = {}): Promise<StandIn> {
  const requests: RecordedRequest[] = [];
  const queue: Reply[] = [];
  let responder: Responder | null = null;
  let catalogueReply: Reply | null = null;
  let keyReply: Reply | null = null;
  let chatCalls = 0;
  let leftWaiters: (() => void)[] = [];

  async function answer(res: ServerResponse, reply: Reply): Promise<void> {
    res.writeHead(reply.status ?? 200, {
      ...CORS,
      "Content-Type": reply.contentType ?? "text/event-stream; charset=utf-8",
      "Cache-Control": "no-cache",
    });
    res.flushHeaders();
    res.on("close", () => {
      const waiters = leftWaiters;
      leftWaiters = [];
      waiters.forEach((w) => w());
    });
    for (const chunk of reply.chunks ?? []) {
      await writeChunk(res, chunk);
      if (reply.gapMs) await sleep(reply.gapMs);
    }
    if (reply.then === "drop") res.socket?.destroy();
    else if (reply.then !== "hang") res.end();
  }

  function authorised(req: RecordedRequest): boolean {
    return options.key === undefined || req.headers.authorization === `Bearer ${options.key}`;
  }

  const server: Server = createServer(async (req, res) => {
    const rawBody = await readBody(req);
    let body: unknown = null;
    try {
      body = rawBody ? JSON.parse(rawBody) : null;
    } catch {
      body = rawBody;
    }
    const path = new URL(req.url ?? "/", "http://stand-in").pathname;
    const recorded: RecordedRequest = { method: req.method ?? "", path, headers: req.headers, body, rawBody };
    if (req.method === "OPTIONS") {
      res.writeHead(204, CORS).end();
      return;
    }
    requests.push(recorded);

    if (req.method === "POST" && path === "/api/v1/chat/completions") {
      const call = chatCalls++;
      if (!authorised(recorded)) return answer(res, errorAnswer(401, "No auth credentials found"));
      const reply = queue.shift() ?? responder?.(recorded, call);
      return answer(res, reply ?? errorAnswer(500, `the stand-in has no answer for call ${call}`));
    }
    if (req.method === "GET" && path === "/api/v1/models") {
      if (catalogueReply) return answer(res, catalogueReply);
      return answer(res, { contentType: "application/json", chunks: [JSON.stringify({ data: STAND_IN_MODELS })] });
    }
    if (req.method === "GET" && path === "/api/v1/key") {
      if (keyReply) return answer(res, keyReply);
      if (!authorised(recorded) || !req.headers.authorization) return answer(res, errorAnswer(401, "Invalid API key"));
      return answer(res, {
        contentType: "application/json",
        chunks: [JSON.stringify({ data: { label: "stand-in", usage: 0, limit: null, is_free_tier: true } })],
      });
    }
    return answer(res, errorAnswer(404, `no route ${req.method} ${path}`));
  });

  await new Promise<void>((resolve) => server.listen(options.port ?? 0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;

  return {
    origin: `http://127.0.0.1:${port}`,
    requests,
    get chatCalls() {
      return chatCalls;
    },
    script: (...replies) => void queue.push(...replies),
    respond: (next) => void (responder = next),
    catalogue: (reply) => void (catalogueReply = reply),
    keyCheck: (reply) => void (keyReply = reply),
    reset: () => {
      queue.length = 0;
      responder = null;
      catalogueReply = null;
      keyReply = null;
      requests.length = 0;
    },
    clientLeft: () => new Promise<void>((resolve) => leftWaiters.push(resolve)),
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

/** An origin on 127.0.0.1 where nothing listens: a port taken and given back. */
export async function closedPortOrigin(): Promise<string> {
  const server = createServer();
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  await new Promise<void>((resolve) => server.close(() => resolve()));
  return `http://127.0.0.1:${port}`;
}
