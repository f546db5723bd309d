// Checks of a sign-up address made on the device: its shape, whether its
// domain is a disposable-mailbox service, and whether the domain can receive
// mail at all (asked of a DNS-over-HTTPS resolver). Only a clearly wrong
// address is blocked; every uncertain answer lets the sign-up go ahead.

export const DNS_LOOKUP_TIMEOUT_MS = 4000;
export const DOH_ENDPOINT = "https://cloudflare-dns.com/dns-query";

export type SignupEmailVerdict = "disposable" | "undeliverable" | null;
export type Fetch = typeof fetch;

export function isPlausibleEmail(text: string): boolean {
  // Labels of the domain are never empty; "xn--" is matched in either case, as letters are.
  return /^[^\s@]+@(?:[^\s@.]+\.)+(?:[A-Za-z]{2,63}|[Xx][Nn]--[A-Za-z0-9-]{1,59})$/.test(text.trim());
}

export function emailDomain(email: string): string {
  const at = email.lastIndexOf("@");
  return (at < 0 ? email : email.slice(at + 1)).trim().toLowerCase();
}

export function isDisposableDomain(domain: string, list: ReadonlySet<string>): boolean {
  const labels = domain.split(".");
  for (let i = 0; i < labels.length - 1; i++) {
    if (list.has(labels.slice(i).join("."))) return true;
  }
  return false;
}

const ASCII = /^[\x00-\x7f]*$/;

/** The domain in ASCII (IDNA "xn--") form, or null when it has none. */
export function asciiDomain(domain: string): string | null {
  if (ASCII.test(domain)) return domain;
  try {
    const host = new URL(`http://${domain}/`).hostname;
    return ASCII.test(host) ? host : null;
  } catch {
    return null;
  }
}

interface DnsAnswer {
  Status?: number;
  Answer?: { type?: number; data?: string }[];
}

const hasType = (a: DnsAnswer, type: number) => (a.Answer ?? []).some((r) => r.type === type);
const isNullMx = (data: unknown) => typeof data === "string" && data.trim() === "0 .";

export async function canReceiveMail(domain: string, fetchFn: Fetch = fetch): Promise<boolean> {
  const ascii = asciiDomain(domain);
  if (ascii === null) return true;
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), DNS_LOOKUP_TIMEOUT_MS);
  const lookup = async (type: string): Promise<DnsAnswer> => {
    const url = `${DOH_ENDPOINT}?name=${encodeURIComponent(ascii)}&type=${type}`;
    const res = await fetchFn(url, { method: "GET", headers: { accept: "application/dns-json" }, signal: abort.signal });
    if (!res.ok) throw new Error(`doh ${res.status}`);
    return (await res.json()) as DnsAnswer;
  };
  try {
    let mx: DnsAnswer, a: DnsAnswer, aaaa: DnsAnswer;
    try {
      [mx, a, aaaa] = await Promise.all([lookup("MX"), lookup("A"), lookup("AAAA")]);
    } catch {
      return true;
    }
    if (mx.Status === 3) return false;
    if (mx.Status !== 0) return true;
    const mxRecords = (mx.Answer ?? []).filter((r) => r.type === 15);
    if (mxRecords.length > 0) return !mxRecords.every((r) => isNullMx(r.data));
    if (a.Status === 3) return false;
    if (a.Status !== 0) return true;
    if (hasType(a, 1)) return true;
    if (aaaa.Status !== 0) return true;
    return hasType(aaaa, 28);
  } finally {
    clearTimeout(timer);
  }
}

let disposableList: Promise<ReadonlySet<string>> | null = null;

/** The disposable-domain list, loaded on first use into its own chunk and kept. */
function loadDisposableList(): Promise<ReadonlySet<string>> {
  disposableList ??= import("disposable-email-domains-js/dist/dict/disposable_email_blocklist.json").then(
    (m) => new Set((m.default as string[]).map((d) => d.toLowerCase())),
    (error: unknown) => {
      disposableList = null;
      throw error;
    },
  );
  return disposableList;
}

export async function checkSignupEmail(email: string, fetchFn: Fetch = fetch): Promise<SignupEmailVerdict> {
  const domain = emailDomain(email);
  let list: ReadonlySet<string> | null = null;
  try {
    list = await loadDisposableList();
  } catch {
    // Without the list the check goes on; the next one tries to load it again.
  }
  if (list && isDisposableDomain(domain, list)) return "disposable";
  return (await canReceiveMail(domain, fetchFn)) ? null : "undeliverable";
}
