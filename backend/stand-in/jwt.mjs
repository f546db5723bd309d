// HS256 tokens, as the hosted auth service issues them to signed-in users.
import { createHmac, timingSafeEqual } from "node:crypto";

const b64 = (buf) => Buffer.from(buf).toString("base64url");

export function signJwt(claims, secret) {
  const head = b64(JSON.stringify({ alg: "HS256", typ: "JWT" }));
  const body = b64(JSON.stringify(claims));
  const sig = createHmac("sha256", secret).update(`${head}.${body}`).digest("base64url");
  return `${head}.${body}.${sig}`;
}

export class JwtError extends Error {
  constructor(message) {
    super(message);
    this.name = "JwtError";
  }
}

/** The claims of a valid, unexpired token; throws JwtError otherwise. */
export function verifyJwt(token, secret, nowSeconds = Math.floor(Date.now() / 1000)) {
  const parts = String(token).split(".");
  if (parts.length !== 3) throw new JwtError("JWSError (CompactDecodeError Invalid number of parts: Expected 3 parts; got " + parts.length + ")");
  const [head, body, sig] = parts;
  let header;
  try {
    header = JSON.parse(Buffer.from(head, "base64url").toString("utf8"));
  } catch {
    throw new JwtError("JWSError JWSInvalidHeader");
  }
  if (header?.alg !== "HS256") throw new JwtError("JWSError JWSInvalidSignature");
  const expected = createHmac("sha256", secret).update(`${head}.${body}`).digest();
  const given = Buffer.from(sig, "base64url");
  if (given.length !== expected.length || !timingSafeEqual(given, expected)) throw new JwtError("JWSError JWSInvalidSignature");
  let claims;
  try {
    claims = JSON.parse(Buffer.from(body, "base64url").toString("utf8"));
  } catch {
    throw new JwtError("JWSError JWSInvalidPayload");
  }
  if (typeof claims?.exp !== "number" || claims.exp <= nowSeconds) throw new JwtError("JWT expired");
  return claims;
}
