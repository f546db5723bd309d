import { fixed, type TourStep } from "../model";

const schedule = fixed("/schedule");

export const STEPS_SCHEDULE: readonly TourStep[] = [
  { id: "schedule.slot", section: "schedule", target: "schedule.slot", kind: "do", group: "blockForm", until: { type: "target", id: "blockForm.time" }, route: schedule },
  { id: "schedule.form.type", section: "schedule", target: "blockForm.type", kind: "show", group: "blockForm", until: { type: "next" }, route: schedule },
  { id: "schedule.form.time", section: "schedule", target: "blockForm.time", kind: "show", group: "blockForm", until: { type: "next" }, route: schedule },
  {
    id: "schedule.form.save",
    section: "schedule",
    target: "blockForm.save",
    kind: "do",
    group: "blockForm",
    until: { type: "created", entity: "blocks", capture: "blockId" },
    route: schedule,
  },
  {
    id: "schedule.block",
    section: "schedule",
    target: "schedule.block",
    kind: "do",
    group: "blockEdit",
    until: { type: "target", id: "blockEdit.time" },
    route: schedule,
    requires: "blockId",
  },
  { id: "schedule.edit.time", section: "schedule", target: "blockEdit.time", kind: "show", group: "blockEdit", until: { type: "next" }, route: schedule, requires: "blockId" },
  {
    id: "schedule.edit.save",
    section: "schedule",
    target: "blockEdit.save",
    kind: "do",
    group: "blockEdit",
    until: { type: "updated", entity: "blocks", key: "blockId" },
    route: schedule,
    requires: "blockId",
  },
];
