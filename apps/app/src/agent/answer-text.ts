/** What the turn loop makes of an answer's text before it keeps it. */

const THINK_BLOCK = /<think>[\s\S]*?<\/think>/g;
const CLOSE_THINK = "</think>";

/** The visible answer: reasoning blocks removed, and a reasoning tail whose opening tag never came. */
export function stripReasoning(text: string): string {
  let out = text.replace(THINK_BLOCK, "");
  const last = out.lastIndexOf(CLOSE_THINK);
  if (last >= 0) out = out.slice(last + CLOSE_THINK.length);
  return out.trim();
}

// A tool call the model wrote out as text instead of making it, or a control
// token that leaked into the answer. A call tag counts only where it wraps a
// call (JSON or another tag right inside it) or stands on a line of its
// own: the answer may quote the user's own titles, and "Sort the <tools>
// drawer" is a title, not a call.
const CALL_TAG = "(?:tools|tool_calls?|function_calls?)";
const MALFORMED = new RegExp(
  ["<unk>", "<\\|[a-z_]+\\|>", `<${CALL_TAG}>\\s*[[{<]`, `[\\]}>]\\s*</${CALL_TAG}>`, `^[ \\t]*</?${CALL_TAG}>[ \\t]*$`, "<(?:function|parameter)=[\\w.-]+>"].join("|"),
  "im",
);

export function isMalformed(text: string): boolean {
  return MALFORMED.test(text);
}
