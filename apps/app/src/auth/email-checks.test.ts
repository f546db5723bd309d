import { afterEach, describe, expect, it, vi } from "vitest";

import { asciiDomain, canReceiveMail, checkSignupEmail, emailDomain, isDisposableDomain, isPlausibleEmail, type Fetch } from "@/auth/email-checks";

type Reply = { Status: number; Answer?: { type: number; data: string }[] } | number; // a number is an HTTP error status

/** A resolver answering per record type; records each asked name. */
function resolver(replies: Record<"MX" | "A" | "AAAA", Reply>) {
  const asked: string[] = [];
  const fetchFn = vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
    const url = new URL(String(input));
    asked.push(`${url.searchParams.get("type")} ${url.searchParams.get("name")}`);
    expect(new Headers(init?.headers).get("accept")).toBe("application/dns-json");
    const reply = replies[url.searchParams.get("type") as "MX"];
    if (typeof reply === "number") return new Response("", { status: reply });
    return new Response(JSON.stringify(reply), { status: 200 });
  }) as unknown as Fetch;
  return { fetchFn, asked };
}

const mx = (data: string) => ({ type: 15, data });
const ok = (...Answer: { type: number; data: string }[]) => ({ Status: 0, Answer });

describe("canReceiveMail", () => {
  afterEach(() => vi.useRealTimers());

  it.each<[string, Record<"MX" | "A" | "AAAA", Reply>, boolean]>([
    ["a real MX", { MX: ok(mx("10 mx.example.")), A: ok(), AAAA: ok() }, true],
    ["only a null MX", { MX: ok(mx("0 .")), A: ok({ type: 1, data: "1.2.3.4" }), AAAA: ok() }, false],
    ["two null MX", { MX: ok(mx(" 0 . "), mx("0 .")), A: ok(), AAAA: ok() }, false],
    ["a null MX beside a real one", { MX: ok(mx("0 ."), mx("10 mx.example.")), A: ok(), AAAA: ok() }, true],
    ["NXDOMAIN", { MX: { Status: 3 }, A: { Status: 3 }, AAAA: { Status: 3 } }, false],
    ["MX server failure: accepted without looking further", { MX: { Status: 2 }, A: { Status: 3 }, AAAA: { Status: 3 } }, true],
    ["no MX, A record", { MX: ok(), A: ok({ type: 1, data: "1.2.3.4" }), AAAA: ok() }, true],
    ["no MX, A name missing", { MX: ok(), A: { Status: 3 }, AAAA: ok() }, false],
    ["no MX, A error", { MX: ok(), A: { Status: 2 }, AAAA: ok() }, true],
    ["no MX, no A, AAAA rescues", { MX: ok(), A: ok(), AAAA: ok({ type: 28, data: "::1" }) }, true],
    ["no MX, no A, no AAAA", { MX: ok(), A: ok(), AAAA: ok() }, false],
    ["no MX, no A, AAAA error", { MX: ok(), A: ok(), AAAA: { Status: 2 } }, true],
    ["HTTP 500 for AAAA outweighs NXDOMAIN", { MX: { Status: 3 }, A: { Status: 3 }, AAAA: 500 }, true],
    ["a CNAME-only MX answer counts as no MX", { MX: ok({ type: 5, data: "alias." }), A: ok(), AAAA: ok() }, false],
  ])("%s → %s", async (_case, replies, expected) => {
    expect(await canReceiveMail("example.com", resolver(replies).fetchFn)).toBe(expected);
  });

  it("asks MX, A and AAAA at once for the ASCII form of the domain", async () => {
    const { fetchFn, asked } = resolver({ MX: ok(mx("10 mx.")), A: ok(), AAAA: ok() });
    await canReceiveMail("bücher.example", fetchFn);
    expect(asked).toEqual(["MX xn--bcher-kva.example", "A xn--bcher-kva.example", "AAAA xn--bcher-kva.example"]);
  });

  it("accepts when the resolver has not answered within 4 s, aborting the lookups", async () => {
    vi.useFakeTimers();
    let aborted = 0;
    const hanging = ((_input: RequestInfo | URL, init?: RequestInit) =>
      new Promise<Response>((_resolve, reject) => {
        init?.signal?.addEventListener("abort", () => {
          aborted++;
          reject(new DOMException("aborted", "AbortError"));
        });
      })) as Fetch;
    const verdict = canReceiveMail("slow.example", hanging);
    await vi.advanceTimersByTimeAsync(3999);
    expect(aborted).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    await expect(verdict).resolves.toBe(true);
    expect(aborted).toBe(3);
  });
});

describe("address shape and domain", () => {
  it.each([
    ["someone@example.com", true],
    ["  someone@example.com  ", true],
    ["a@b.c.example", true],
    ["a@b.xn--p1ai", true],
    ["a@b.xn--" + "a".repeat(59), true],
    ["a@b.xn--" + "a".repeat(60), false],
    ["a@b.c", false],
    ["a@b.c0m", false],
    ["a b@example.com", false],
    ["a@@example.com", false],
    ["@example.com", false],
    ["a@example", false],
    ["user@example.XN--P1AI", true],
    ["user@example.Xn--p1ai", true],
    ["a@example..test", false],
    ["a@.example.test", false],
    ["a@example.test.", false],
  ])("%j plausible: %s", (text, plausible) => {
    expect(isPlausibleEmail(text)).toBe(plausible);
  });

  it("takes the part after the last @, trimmed and lowered", () => {
    expect(emailDomain("x@y@Mail.EXAMPLE ")).toBe("mail.example");
    expect(emailDomain("Example.ORG")).toBe("example.org");
    expect(asciiDomain("example.org")).toBe("example.org");
    expect(asciiDomain("bü cher.example")).toBeNull();
    expect(asciiDomain("bücher.example")).toBe("xn--bcher-kva.example");
  });
});

describe("disposable domains", () => {
  const list = new Set(["trash.example", "mailinator.com"]);
  it.each([
    ["trash.example", true],
    ["sub.trash.example", true],
    ["deep.sub.trash.example", true],
    ["other.example", false],
    ["example", false],
    ["nottrash.example", false],
  ])("%s listed: %s", (domain, listed) => {
    expect(isDisposableDomain(domain, list)).toBe(listed);
  });

  it("never looks up a bare top-level label", () => {
    expect(isDisposableDomain("user.com", new Set(["com"]))).toBe(false);
  });

  it("loads the published list on first use and blocks a sub-domain of a listed domain, whatever its case", async () => {
    const never = (() => {
      throw new Error("no DNS for a disposable address");
    }) as unknown as Fetch;
    expect(await checkSignupEmail("someone@Mail.MAILINATOR.com", never)).toBe("disposable");
    const { fetchFn } = resolver({ MX: { Status: 3 }, A: { Status: 3 }, AAAA: { Status: 3 } });
    expect(await checkSignupEmail("someone@no-such-place.example", fetchFn)).toBe("undeliverable");
    const fine = resolver({ MX: ok(mx("10 mx.")), A: ok(), AAAA: ok() });
    expect(await checkSignupEmail("someone@example.org", fine.fetchFn)).toBeNull();
  });
});
