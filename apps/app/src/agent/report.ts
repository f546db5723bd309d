/**
 * Reporting an agent answer: one row in the backend's report table, or, when
 * that fails or takes longer than ten seconds, an e-mail draft to support.
 * The row carries its six fields only; nothing of the gateway key.
 */
import { getSupabase } from "@/auth";
import { SUPPORT_EMAIL } from "@/components/legal";
import { APP_VERSION } from "@/lib/version";
import { openExternalUrl } from "@/platform/open-url";

export const REPORT_REASONS = ["offensive", "harmful", "wrong", "other"] as const;
export type ReportReason = (typeof REPORT_REASONS)[number];
export const REPORT_LIMITS = { text: 8_000, comment: 2_000, short: 200 } as const;
export const REPORT_SUBJECT = "Agent answer report";
export const REPORT_EMAIL = SUPPORT_EMAIL;
export const REPORT_TIMEOUT_MS = 10_000;
const DETAILS_MAX = 600;
const MAILTO_MAX = 1_800;

export type AiReport = { reason: ReportReason; comment: string; prompt: string; answer: string; model: string; appVersion: string };

export const APP_VERSION_FOR_REPORTS: string = APP_VERSION;

/** The first `n` code points of a text (a surrogate pair is one and never split). */
export function cutCodePoints(text: string, n: number): string {
  let count = 0;
  let i = 0;
  while (i < text.length && count < n) {
    const code = text.codePointAt(i)!;
    i += code > 0xffff ? 2 : 1;
    count++;
  }
  return text.slice(0, i);
}

const codePoints = (text: string) => Array.from(text);

/** The text of the nearest user message before the one with this id; empty when there is none. */
export function promptBefore(messages: readonly { id: string; role: string; text: string }[], id: string): string {
  const at = messages.findIndex((m) => m.id === id);
  for (let i = at - 1; i >= 0; i--) if (messages[i].role === "user") return messages[i].text;
  return "";
}

/** The row as the report table takes it. */
export function reportRow(report: AiReport) {
  const comment = report.comment.trim();
  const prompt = report.prompt.trim();
  return {
    reason: report.reason,
    comment: comment === "" ? null : cutCodePoints(comment, REPORT_LIMITS.comment),
    prompt: prompt === "" ? null : cutCodePoints(prompt, REPORT_LIMITS.text),
    answer: cutCodePoints(report.answer, REPORT_LIMITS.text),
    model: cutCodePoints(report.model, REPORT_LIMITS.short),
    app_version: cutCodePoints(report.appVersion, REPORT_LIMITS.short),
  };
}

// encodeURIComponent leaves exactly A–Z a–z 0–9 - _ . ! ~ * ' ( ) alone.
const encode = encodeURIComponent;

/** The longest prefix (in code points) for which `fits(prefix + "...")` holds; "" when none does. */
function longestFitting(points: string[], fits: (candidate: string) => boolean): string {
  let lo = 0;
  let hi = points.length;
  while (lo < hi) {
    const mid = Math.ceil((lo + hi) / 2);
    if (fits(points.slice(0, mid).join("") + "...")) lo = mid;
    else hi = mid - 1;
  }
  return points.slice(0, lo).join("");
}

export function buildReportMailto(report: Pick<AiReport, "reason" | "comment" | "answer" | "model" | "appVersion">): string {
  const comment = report.comment.trim();
  const details = encode(comment).length <= DETAILS_MAX ? comment : longestFitting(codePoints(comment), (c) => encode(c).length <= DETAILS_MAX) + "...";
  const address = (answer: string) => {
    const lines = [details || "Please describe the problem here:", "", "", "---"];
    if (report.reason) lines.push(`Reason: ${report.reason}`);
    lines.push(`Model: ${report.model}`, `App version: ${report.appVersion}`, "", "Answer:", answer);
    return `mailto:${REPORT_EMAIL}?subject=${encode(REPORT_SUBJECT)}&body=${encode(lines.join("\n"))}`;
  };
  const whole = address(report.answer);
  if (whole.length <= MAILTO_MAX) return whole;
  return address(longestFitting(codePoints(report.answer), (c) => address(c).length <= MAILTO_MAX) + "...");
}

/** Stores the report; any failure, or no answer within ten seconds, opens the e-mail draft instead. Never fails. */
export async function submitAiReport(report: AiReport, timeoutMs = REPORT_TIMEOUT_MS): Promise<"sent" | "email"> {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), timeoutMs);
  try {
    const { error } = await getSupabase().from("ai_reports").insert(reportRow(report)).abortSignal(abort.signal);
    if (!error) return "sent";
  } catch {
    // Falls through to the draft, like an error answer.
  } finally {
    clearTimeout(timer);
  }
  openExternalUrl(buildReportMailto(report));
  return "email";
}
