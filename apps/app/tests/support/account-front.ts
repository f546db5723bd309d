// The one loopback origin an account test build of the program talks to (see
// scripts/build-account-test.sh): it serves the captcha page, which speaks the
// captcha page's message protocol and always hands out the same token, and
// passes everything else to the backend stand-in behind it.
import { createServer, request, type Server } from "node:http";

export const CAPTCHA_TOKEN = "captcha-stand-in-token";

/** The captcha page's part of the protocol: ready, then a token, and a fresh token after each reset. */
const CAPTCHA_PAGE = `<!doctype html><html><head><meta charset="utf-8"></head>
<body style="margin:0;font:13px sans-serif;color:#888;display:flex;align-items:center;height:72px">
<span>&#10003; Security check stand-in</span>
<script>
  const send = (m) => parent.postMessage(Object.assign({ type: "turnstile" }, m), "*");
  send({ event: "ready" });
  send({ event: "token", token: ${JSON.stringify(CAPTCHA_TOKEN)} });
  addEventListener("message", (e) => {
    if (e.source === parent && e.data && e.data.type === "turnstile-reset") send({ event: "token", token: ${JSON.stringify(CAPTCHA_TOKEN)} });
  });
</script></body></html>`;

/** Statuses the front answers with instead of the backend, as a failing gateway does; null passes requests on. */
export interface FrontFaults {
  /** For sign-in and refresh (`/auth/v1/token`). */
  auth: number | null;
  /** For tables and procedures (`/rest/v1/`). */
  rest: number | null;
}

/** Listens on 127.0.0.1:`port`; `target` is the backend stand-in's URL. */
export function startAccountFront(target: string, port: number, faults: FrontFaults = { auth: null, rest: null }): Promise<Server> {
  const backend = new URL(target);
  const server = createServer((req, res) => {
    const path = req.url ?? "";
    const fault = req.method === "OPTIONS" ? null : path.startsWith("/auth/v1/token") ? faults.auth : path.startsWith("/rest/v1/") ? faults.rest : null;
    if (fault !== null) {
      // The gateway's own page: nothing the client can read as an error body.
      req.resume();
      res.writeHead(fault, { "content-type": "text/html", "access-control-allow-origin": "*" });
      res.end("<html><body><h1>Service Unavailable</h1></body></html>");
      return;
    }
    if (path.startsWith("/captcha.html")) {
      res.writeHead(200, { "content-type": "text/html; charset=utf-8" });
      res.end(CAPTCHA_PAGE);
      return;
    }
    const out = request({ host: "127.0.0.1", port: backend.port, path: req.url, method: req.method, headers: req.headers }, (r) => {
      res.writeHead(r.statusCode ?? 502, r.headers);
      r.pipe(res);
    });
    out.on("error", () => res.destroy());
    req.pipe(out);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}
