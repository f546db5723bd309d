import { afterEach, describe, expect, it } from "vitest";
import { askUserTool, toChoices } from "./ask-user";
import { navigateTool, setNavigator } from "./navigate";

afterEach(() => setNavigator(null));

function navigate(route: string) {
  const opened: string[] = [];
  setNavigator((r) => opened.push(r));
  return { result: navigateTool.run({ route }), opened };
}

describe("navigate", () => {
  it.each([
    // route                                      opens
    ["/", true],
    ["/tasks", true],
    ["/agent", true],
    ["/tasks/", false],
    ["/tasks?x=1", false],
    ["/goals/3f2a-b_9", true],
    ["/goals/abc/stages/1", false],
    ["/tasks/new", true],
    ["/habits/new", true],
    ["/habits/a%2Fb", false],
    ["/habits/a.b", false],
    ["/schedule?day=2026-10-04&view=week", true],
    ["/schedule?view=day&view=year", true],
    ["/schedule?view=agenda", false],
    ["/schedule?day=4.10.2026", false],
    ["/schedule?day=2026-13-45", true],
    ["/schedule?", true],
    ["/schedule?day=2026-10-04&x=1", false],
    ["/schedule?vi%65w=week", true],
    ["/schedule?view=week+", false],
    ["/scheduler?view=week", false],
    // whatever follows a second "?" or a "#" would reach the router unchecked
    ["/schedule?view=week?next=/settings", false],
    ["/schedule?view=week??", false],
    ["/schedule?view=week#top", false],
    ["/schedule?#", false],
    ["/spheres", false],
    ["/progress", false],
    ["/guide", false],
    ["/rewards/new", false],
    ["/TASKS", false],
    [" /tasks", false],
    ["https://example.com/tasks", false],
  ])("%s opens: %s", (route, opens) => {
    const { result, opened } = navigate(route);
    if (opens) {
      expect(result).toEqual({ ok: true, data: { opened: route } });
      expect(opened).toEqual([route]);
    } else {
      expect(result).toEqual({ ok: false, error: `route ${route} is not a screen in this app` });
      expect(opened).toEqual([]);
    }
  });

  it("refuses an allowed route while no screen has given it a navigator", () => {
    setNavigator(null);
    expect(navigateTool.run({ route: "/tasks" })).toEqual({ ok: false, error: "navigation is not available right now" });
  });

  it("describes its routes to the model in the fixed wording", () => {
    expect(navigateTool.schema.properties.route.description).toBe(
      "One of /, /today, /tasks, /goals, /habits, /schedule, /rewards, /stats, /settings, /profile, /archive, /account, /agent, or a detail route such as /goals/<id>.",
    );
  });
});

describe("toChoices", () => {
  const opts = (...options: unknown[]) => ({ question: "Which one?", options });
  it.each([
    // arguments                                                     choices
    [opts("Yes", "No"), { question: "Which one?", options: ["Yes", "No"] }],
    [
      { question: "  Pick  ", options: [" a ", "b"] },
      { question: "Pick", options: ["a", "b"] },
    ],
    [opts(" Yes ", "yes"), null],
    [opts("Straße", "STRASSE"), { question: "Which one?", options: ["Straße", "STRASSE"] }],
    [opts("İ", "i̇"), null],
    [opts("x".repeat(40), "y"), { question: "Which one?", options: ["x".repeat(40), "y"] }],
    [opts("x".repeat(41), "y"), null],
    [opts("🗓".repeat(20), "y"), { question: "Which one?", options: ["🗓".repeat(20), "y"] }],
    [opts("🗓".repeat(20) + "x", "y"), null],
    [opts("Only"), null],
    [opts("1", "2", "3", "4", "5"), { question: "Which one?", options: ["1", "2", "3", "4", "5"] }],
    [opts("1", "2", "3", "4", "5", "6"), null],
    [opts("a", "  "), null],
    [opts("a", 2), null],
    [{ question: "   ", options: ["a", "b"] }, null],
    [{ question: 1, options: ["a", "b"] }, null],
    [{ question: "Q", options: "a,b" }, null],
    [null, null],
    ["Q", null],
  ])("%j gives %j", (value, choices) => {
    expect(toChoices(value)).toEqual(choices);
  });
});

describe("ask_user", () => {
  it("says only that the question was shown, or refuses with the fixed text", () => {
    expect(askUserTool.run({ question: "Q?", options: ["a", "b"] })).toEqual({ ok: true, data: { shown: true } });
    expect(askUserTool.run({ question: "Q?", options: ["a"] })).toEqual({
      ok: false,
      error: "need a non-empty question and 2-5 distinct non-empty options of at most 40 characters",
    });
    expect(askUserTool.endsTurn).toBe(true);
  });
});
