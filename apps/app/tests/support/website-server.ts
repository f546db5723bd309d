// A static host for the website build, as the real one behaves: files from a
// folder, the header rules of its `_headers` file, partial answers to Range
// requests, and the launch page (status 200) for any path that is no file
// (the single-page fallback, which is also what a missing chunk gets). The
// folder it serves can be swapped, for deployments in a row. Listens on
// 127.0.0.1 only.
import { existsSync, readFileSync, statSync } from "node:fs";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";

const TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".ico": "image/x-icon",
  ".woff2": "font/woff2",
  ".ttf": "font/ttf",
  ".txt": "text/plain; charset=utf-8",
  ".xml": "application/xml",
};

type Rule = { pattern: string; set: [string, string][]; remove: string[] };

/** The blocks of a `_headers` file. */
export function parseHeaders(text: string): Rule[] {
  const rules: Rule[] = [];
  for (const line of text.split("\n")) {
    if (!line.trim() || line.trim().startsWith("#")) continue;
    if (!/^\s/.test(line)) {
      rules.push({ pattern: line.trim(), set: [], remove: [] });
      continue;
    }
    const rule = rules[rules.length - 1];
    const body = line.trim();
    if (body.startsWith("!")) rule.remove.push(body.slice(1).trim().toLowerCase());
    else {
      const at = body.indexOf(":");
      rule.set.push([body.slice(0, at).trim().toLowerCase(), body.slice(at + 1).trim()]);
    }
  }
  return rules;
}

function matches(pattern: string, urlPath: string): boolean {
  if (!pattern.includes("*")) return pattern === urlPath;
  const re = new RegExp(
    `^${pattern
      .split("*")
      .map((p) => p.replace(/[.+?^${}()|[\]\\]/g, "\\$&"))
      .join(".*")}$`,
  );
  return re.test(urlPath);
}

/** The headers every matching block gives, in file order; repeats joined with a comma. */
export function headersFor(rules: Rule[], urlPath: string): Record<string, string> {
  const out: Record<string, string> = {};
  for (const rule of rules) {
    if (!matches(rule.pattern, urlPath)) continue;
    for (const name of rule.remove) delete out[name];
    for (const [name, value] of rule.set) out[name] = out[name] ? `${out[name]}, ${value}` : value;
  }
  return out;
}

export interface WebsiteServer {
  base: string;
  /** Serves another folder from now on (a new deployment). */
  deploy(root: string): void;
  /** Paths requested so far, with their Range header when they had one. */
  requests: { path: string; range: string | null }[];
  close(): Promise<void>;
}

export interface WebsiteServerOptions {
  /** Apply the folder's `_headers` rules (default true). */
  headers?: boolean;
  /** Extra HTML pages by path, served before the folder's files (a page that frames another). */
  pages?: Record<string, string>;
}

export async function startWebsiteServer(root: string, options: WebsiteServerOptions = {}): Promise<WebsiteServer> {
  let current = root;
  const requests: WebsiteServer["requests"] = [];
  const server: Server = createServer((req, res) => {
    const url = new URL(req.url ?? "/", "http://127.0.0.1");
    const urlPath = decodeURIComponent(url.pathname);
    requests.push({ path: urlPath, range: req.headers.range ?? null });
    const page = options.pages?.[urlPath];
    if (page !== undefined) {
      res.writeHead(200, { "content-type": "text/html; charset=utf-8" });
      res.end(page);
      return;
    }
    const rules = options.headers === false || !existsSync(path.join(current, "_headers")) ? [] : parseHeaders(readFileSync(path.join(current, "_headers"), "utf8"));
    let file = path.join(current, path.normalize(urlPath));
    if (!file.startsWith(current)) file = path.join(current, "index.html");
    if (!existsSync(file) || statSync(file).isDirectory()) {
      const html = path.join(file, "index.html");
      const named = `${file}.html`;
      file = existsSync(html) ? html : existsSync(named) ? named : path.join(current, "index.html");
    }
    const body = readFileSync(file);
    const headers: Record<string, string> = { "content-type": TYPES[path.extname(file)] ?? "application/octet-stream", ...headersFor(rules, urlPath) };
    const range = /^bytes=(\d+)-(\d*)$/.exec(req.headers.range ?? "");
    if (range) {
      const start = Number(range[1]);
      const end = range[2] ? Math.min(Number(range[2]), body.length - 1) : body.length - 1;
      res.writeHead(206, { ...headers, "content-range": `bytes ${start}-${end}/${body.length}`, "accept-ranges": "bytes" });
      res.end(body.subarray(start, end + 1));
      return;
    }
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const port = (server.address() as AddressInfo).port;
  return {
    base: `http://127.0.0.1:${port}`,
    deploy: (next) => void (current = next),
    requests,
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
