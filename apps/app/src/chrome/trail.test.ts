import { describe, expect, it } from "vitest";

import { buildTrail, type TrailData } from "./trail";

const data: TrailData = {
  goals: [
    { id: "g1", title: "Run a marathon" },
    { id: "g2", title: "Learn Rust" },
  ],
  tasks: [{ id: "t1", title: "Buy shoes" }],
  habits: [{ id: "h1", title: "Stretch" }],
  plans: [
    { id: "p1", goalId: "g1" },
    { id: "p2", goalId: "g2" },
  ],
  stages: [
    { id: "s1", planId: "p1", title: "Base miles" },
    { id: "s2", planId: "p2", title: "Ownership" },
  ],
};

const trail = (path: string, query = "", locale: "en" | "de" = "en") => buildTrail(path, new URLSearchParams(query), locale, data);

describe("title bar trail", () => {
  it.each([
    ["/", "", [{ label: "Today" }]],
    ["/today", "", [{ label: "Today" }]],
    ["/today/deeper", "", [{ label: "Today" }]],
    ["/archive", "", [{ label: "Archive" }]],
    ["/account", "", [{ label: "Settings", href: "/settings" }, { label: "Account" }]],
    ["/guide", "", [{ label: "Settings", href: "/settings" }, { label: "Guide" }]],
    ["/about", "", [{ label: "Settings", href: "/settings" }, { label: "About morvanith" }]],
    ["/licenses", "", [{ label: "Settings", href: "/settings" }, { label: "About morvanith", href: "/about" }, { label: "Licenses" }]],
    ["/goals/g1", "", [{ label: "Goals", href: "/goals" }, { label: "Run a marathon" }]],
    ["/goals/g1/stages/s1", "", [{ label: "Goals", href: "/goals" }, { label: "Run a marathon", href: "/goals/g1" }, { label: "Base miles" }]],
    // The stage belongs to another goal: no title leaks across goals.
    ["/goals/g1/stages/s2", "", [{ label: "Goals", href: "/goals" }, { label: "Run a marathon", href: "/goals/g1" }, { label: "..." }]],
    ["/goals/gone", "", [{ label: "Goals", href: "/goals" }, { label: "..." }]],
    ["/tasks/new", "parent=t1", [{ label: "Tasks", href: "/tasks" }, { label: "New subtask" }]],
    ["/tasks/new", "", [{ label: "Tasks", href: "/tasks" }, { label: "New task" }]],
    ["/goals/new", "", [{ label: "Goals", href: "/goals" }, { label: "New goal" }]],
    ["/schedule/new", "", [{ label: "Schedule", href: "/schedule" }, { label: "New" }]],
    ["/foo/new", "", [{ label: "foo", href: "/foo" }, { label: "New" }]],
    ["/tasks/t1", "", [{ label: "Tasks", href: "/tasks" }, { label: "Buy shoes" }]],
    ["/tasks/missing", "", [{ label: "Tasks", href: "/tasks" }, { label: "..." }]],
    ["/habits/h1", "", [{ label: "Habits", href: "/habits" }, { label: "Stretch" }]],
    ["/schedule", "", [{ label: "Schedule" }]],
    ["/profile", "", [{ label: "Profile" }]],
    ["/progress", "", [{ label: "morvanith" }]],
  ])("%s?%s", (path, query, expected) => {
    expect(trail(path, query)).toEqual(expected);
  });

  it("speaks the locale", () => {
    expect(trail("/licenses", "", "de").map((e) => e.label)).toEqual(["Einstellungen", "Über morvanith", "Lizenzen"]);
    expect(trail("/tasks/new", "parent=x", "de")).toEqual([{ label: "Aufgaben", href: "/tasks" }, { label: "Neue Teilaufgabe" }]);
  });
});
