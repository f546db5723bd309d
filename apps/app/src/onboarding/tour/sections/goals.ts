import { fixed, only, withId, type TourStep } from "../model";

const form = fixed("/goals/new");
const goal = withId("/goals/", "goalId");

export const STEPS_GOALS: readonly TourStep[] = [
  { id: "goals.new", section: "goals", target: "goals.new", kind: "do", group: "goalForm", until: { type: "target", id: "goalForm.title" }, route: only("desktop", "/goals") },
  { id: "goals.create", section: "goals", target: "create", kind: "do", group: "goalForm", until: { type: "target", id: "goalForm.title" }, route: only("mobile", "/goals") },
  { id: "goals.form.title", section: "goals", target: "goalForm.title", kind: "show", group: "goalForm", until: { type: "next" }, route: form },
  { id: "goals.form.deadline", section: "goals", target: "goalForm.deadline", kind: "show", group: "goalForm", until: { type: "next" }, route: form },
  { id: "goals.form.stages", section: "goals", target: "goalForm.stages", kind: "show", group: "goalForm", until: { type: "next" }, route: form },
  { id: "goals.form.check", section: "goals", target: "goalForm.check", kind: "show", group: "goalForm", until: { type: "next" }, route: form },
  { id: "goals.form.save", section: "goals", target: "goalForm.save", kind: "do", group: "goalForm", until: { type: "created", entity: "goals", capture: "goalId" }, route: form },
  {
    id: "goals.firstStep",
    section: "goals",
    target: "taskForm.title",
    kind: "do",
    group: "goalFirstStep",
    until: { type: "created", entity: "tasks" },
    route: fixed("/tasks/new"),
    requires: "goalId",
  },
  { id: "goals.open", section: "goals", target: "goals.row", kind: "do", until: { type: "target", id: "goal.edit" }, route: fixed("/goals"), requires: "goalId" },
  { id: "goals.edit", section: "goals", target: "goal.edit", kind: "do", group: "goalEdit", until: { type: "target", id: "goalEdit.title" }, route: goal, requires: "goalId" },
  { id: "goals.edit.title", section: "goals", target: "goalEdit.title", kind: "show", group: "goalEdit", until: { type: "next" }, route: goal, requires: "goalId" },
  {
    id: "goals.edit.save",
    section: "goals",
    target: "goalEdit.save",
    kind: "do",
    group: "goalEdit",
    until: { type: "updated", entity: "goals", key: "goalId" },
    route: goal,
    requires: "goalId",
  },
  {
    id: "goals.stage",
    section: "goals",
    target: "goal.addStage",
    kind: "do",
    group: "stageForm",
    until: { type: "target", id: "stageForm.title" },
    route: goal,
    requires: "goalId",
  },
  {
    id: "goals.stage.save",
    section: "goals",
    target: "stageForm.save",
    kind: "do",
    group: "stageForm",
    until: { type: "created", entity: "stages" },
    route: goal,
    requires: "goalId",
  },
];
