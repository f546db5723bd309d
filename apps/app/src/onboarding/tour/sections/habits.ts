import { fixed, only, withId, type TourStep } from "../model";

const form = fixed("/habits/new");
const list = fixed("/habits");
const habit = withId("/habits/", "habitId");

export const STEPS_HABITS: readonly TourStep[] = [
  { id: "habits.new", section: "habits", target: "habits.new", kind: "do", group: "habitForm", until: { type: "target", id: "habitForm.name" }, route: only("desktop", "/habits") },
  { id: "habits.create", section: "habits", target: "create", kind: "do", group: "habitForm", until: { type: "target", id: "habitForm.name" }, route: only("mobile", "/habits") },
  { id: "habits.form.name", section: "habits", target: "habitForm.name", kind: "show", group: "habitForm", until: { type: "next" }, route: form },
  { id: "habits.form.polarity", section: "habits", target: "habitForm.polarity", kind: "show", group: "habitForm", until: { type: "next" }, route: form },
  // No group: the cell exists only for a positive habit, and a missing
  // control should move on to saving rather than back to the form's button.
  { id: "habits.form.cadence", section: "habits", target: "habitForm.cadence", kind: "show", until: { type: "next" }, route: form },
  {
    id: "habits.form.save",
    section: "habits",
    target: "habitForm.save",
    kind: "do",
    group: "habitForm",
    until: { type: "created", entity: "habits", capture: "habitId" },
    route: form,
  },
  { id: "habits.checkIn", section: "habits", target: "habits.checkIn", kind: "do", until: { type: "checkedIn", key: "habitId" }, route: list, requires: "habitId" },
  { id: "habits.open", section: "habits", target: "habits.row", kind: "do", until: { type: "target", id: "habit.edit" }, route: list, requires: "habitId" },
  {
    id: "habits.edit",
    section: "habits",
    target: "habit.edit",
    kind: "do",
    group: "habitEdit",
    until: { type: "target", id: "habitEdit.name" },
    route: habit,
    requires: "habitId",
  },
  { id: "habits.edit.name", section: "habits", target: "habitEdit.name", kind: "show", group: "habitEdit", until: { type: "next" }, route: habit, requires: "habitId" },
  {
    id: "habits.edit.save",
    section: "habits",
    target: "habitEdit.save",
    kind: "do",
    group: "habitEdit",
    until: { type: "updated", entity: "habits", key: "habitId" },
    route: habit,
    requires: "habitId",
  },
];
