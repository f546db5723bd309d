// The hit-test sweep: for every control a person could press on the screen as
// it stands, the element the browser finds at the control's centre must be the
// control or something inside it. A layer drawn over a control (an enlarged
// touch area, a fade, a bar) passes every script click and fails a real one;
// this finds it without knowing where to look. The same page script runs in
// the real program (WebDriver) and in Chromium (playwright).

/** The screens of the sweep, on the realistic seed (`seed.ts`): a name and the path it opens on. */
export function sweepScreens(ids: { task: string; habit: string; goal: string; stage: string; today: string }): { name: string; path: string }[] {
  const views = ["day", "3day", "4day", "week", "month", "year"].map((v) => ({ name: `schedule ${v}`, path: `/schedule?view=${v}&day=${ids.today}` }));
  return [
    { name: "today", path: "/today" },
    { name: "tasks", path: "/tasks" },
    { name: "a task", path: `/tasks/${ids.task}` },
    { name: "task form", path: "/tasks/new" },
    ...views,
    { name: "habits", path: "/habits" },
    { name: "a habit", path: `/habits/${ids.habit}` },
    { name: "goals", path: "/goals" },
    { name: "a goal", path: `/goals/${ids.goal}` },
    { name: "a stage", path: `/goals/${ids.goal}/stages/${ids.stage}` },
    { name: "rewards", path: "/rewards" },
    { name: "stats", path: "/stats" },
    { name: "profile", path: "/profile" },
    { name: "archive", path: "/archive" },
    { name: "spheres", path: "/spheres" },
    { name: "settings", path: "/settings" },
    { name: "account", path: "/account" },
    { name: "agent", path: "/agent" },
    { name: "guide", path: "/guide" },
  ];
}

/** A control the person could not press: what it is and what the pointer would land on. */
export type Miss = { control: string; hit: string };

/**
 * A function body for the page. It looks only at the topmost modal layer when
 * one is open (the page behind a scrim is not pressable), skips what is
 * hidden, disabled or passes pointer events through, scrolls each control to
 * the middle of its scrolling parents (as a person scrolls to what they want
 * to press) and returns the misses.
 */
export const HIT_SWEEP_SCRIPT = `
const CONTROLS = 'button, a[href], input:not([type=hidden]), select, textarea, summary, [role=button], [role=tab], [role=switch], [role=checkbox], [role=radio], [role=option], [role=menuitem], [role=link], [role=slider], [tabindex]:not([tabindex="-1"])';
const describe = (el) => {
  if (!el) return "nothing";
  const label = el.getAttribute("aria-label") || (el.textContent || "").trim().replace(/\\s+/g, " ").slice(0, 40);
  const data = [...el.attributes].filter((a) => a.name.startsWith("data-") && a.name !== "data-hit").map((a) => a.name).slice(0, 3).join(" ");
  const role = el.getAttribute("role");
  return el.tagName.toLowerCase() + (role ? "[role=" + role + "]" : "") + (data ? " " + data : "") + (label ? ' "' + label + '"' : "");
};
const layers = [...document.querySelectorAll("[data-modal-layer]")];
let root = document.body;
let best = -Infinity;
for (const layer of layers) {
  const z = Number(getComputedStyle(layer).zIndex) || 0;
  if (z >= best) { best = z; root = layer; }
}
// Under the interface zoom WebKitGTK reports rectangles in the zoomed
// subtree's own pixels while elementFromPoint takes window pixels (Chromium
// reports window pixels for both): probe once, and scale where needed.
const probe = document.createElement("div");
probe.style.cssText = "position:absolute;left:0;top:0;visibility:hidden;zoom:2";
probe.innerHTML = '<div style="width:50px;height:1px"></div>';
document.body.appendChild(probe);
const rectsZoomed = Math.abs(probe.firstChild.getBoundingClientRect().width - 100) < 1;
probe.remove();
const zoomOf = (el) => {
  if (rectsZoomed) return 1;
  let z = 1;
  for (let n = el; n; n = n.parentElement) z *= Number.parseFloat(getComputedStyle(n).zoom || "1") || 1;
  return z;
};
const misses = [];
for (const el of root.querySelectorAll(CONTROLS)) {
  if (el.closest('[inert], [hidden], [aria-hidden="true"]')) continue;
  if (el.disabled || el.getAttribute("aria-disabled") === "true") continue;
  const style = getComputedStyle(el);
  if (style.pointerEvents === "none" || style.visibility !== "visible") continue;
  if (el.checkVisibility && !el.checkVisibility({ opacityProperty: true, visibilityProperty: true })) continue;
  let rect = el.getBoundingClientRect();
  if (rect.width < 2 || rect.height < 2) continue;
  el.scrollIntoView({ block: "center", inline: "center" });
  rect = el.getBoundingClientRect();
  const x = rect.left + rect.width / 2;
  const y = rect.top + rect.height / 2;
  const k = zoomOf(el);
  if (x * k < 0 || y * k < 0 || x * k >= innerWidth || y * k >= innerHeight) continue;
  // Clipped away by a parent that cannot scroll it into view: not on screen.
  let clipped = false;
  for (let p = el.parentElement; p && p !== document.body; p = p.parentElement) {
    const o = getComputedStyle(p);
    if (o.overflowX === "visible" && o.overflowY === "visible") continue;
    const r = p.getBoundingClientRect();
    if (x < r.left || x > r.right || y < r.top || y > r.bottom) { clipped = true; break; }
  }
  if (clipped) continue;
  const hit = document.elementFromPoint(x * k, y * k);
  if (hit && (hit === el || el.contains(hit))) continue;
  // The schedule's empty-hour buttons lie beneath the hour's blocks by design:
  // a press on a block opens the block, and the free part of the hour stays pressable.
  if (el.hasAttribute("data-slot") && hit && hit.closest && hit.closest("[data-item-key]")) continue;
  const label = hit && hit.closest ? hit.closest("label") : null;
  if (label && (label.control === el || label.contains(el))) continue;
  misses.push({ control: describe(el), hit: describe(hit) });
}
return misses;
`;
