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
// token that leaked into the answer.
const MALFORMED = /<unk>|<\|[a-z_]+\|>|<\/?(?:tools|tool_calls?|function_calls?)>|<(?:function|parameter)=/i;

export function isMalformed(text: string): boolean {
  return MALFORMED.test(text);
}
