/**
 * `navigate`: opens a screen of the app for the user. The route comes from
 * the model, so it is matched against a closed list before it reaches the
 * router; nothing the model writes is pushed unchecked.
 */
import { fail, ok, type AgentTool } from "../types";

export const ALLOWED_ROUTES = ["/", "/today", "/tasks", "/goals", "/habits", "/schedule", "/rewards", "/stats", "/settings", "/profile", "/archive", "/account", "/agent"] as const;

export const DETAIL_ROUTE_PREFIXES = ["/tasks/", "/goals/", "/habits/"] as const;
export const DETAIL_ID_PATTERN = /^[A-Za-z0-9_-]+$/;
export const SCHEDULE_VIEWS = ["day", "3day", "4day", "week", "month", "year"] as const;

const DAY_FORM = /^\d{4}-\d{2}-\d{2}$/;

type Navigator = (route: string) => void;
let navigator: Navigator | null = null;

/** The agent screen fills the slot while it is mounted and empties it when it goes. */
export function setNavigator(next: Navigator | null): void {
  navigator = next;
}

export function isScheduleQuery(query: string): boolean {
  let params: URLSearchParams;
  try {
    params = new URLSearchParams(query);
  } catch {
    return false;
  }
  for (const [name, value] of params) {
    if (name === "day") {
      if (!DAY_FORM.test(value)) return false;
    } else if (name === "view") {
      if (!(SCHEDULE_VIEWS as readonly string[]).includes(value)) return false;
    } else {
      return false;
    }
  }
  return true;
}

export function isAllowedRoute(route: string): boolean {
  if ((ALLOWED_ROUTES as readonly string[]).includes(route)) return true;
  for (const prefix of DETAIL_ROUTE_PREFIXES) {
    if (route.startsWith(prefix) && DETAIL_ID_PATTERN.test(route.slice(prefix.length))) return true;
  }
  const q = route.indexOf("?");
  if (q < 0 || route.slice(0, q) !== "/schedule") return false;
  const query = route.slice(q + 1);
  // The whole route goes to the router, so whatever follows a second "?" or
  // a "#" would reach it unchecked: such a route is not one of ours.
  if (query.includes("?") || query.includes("#")) return false;
  return isScheduleQuery(query);
}

export const navigateTool: AgentTool = {
  name: "navigate",
  description:
    "Open a screen in the app. Use it when the user asks to be shown something rather than told about it. /schedule accepts ?day=YYYY-MM-DD and/or ?view=day|3day|4day|week|month|year.",
  schema: {
    type: "object",
    properties: {
      route: {
        type: "string",
        description: `One of ${ALLOWED_ROUTES.join(", ")}, or a detail route such as /goals/<id>.`,
      },
    },
    required: ["route"],
  },
  risk: "safe",
  run(args) {
    const route = String(args.route);
    if (!isAllowedRoute(route)) return fail(`route ${route} is not a screen in this app`);
    if (!navigator) return fail("navigation is not available right now");
    navigator(route);
    return ok({ opened: route });
  },
};
