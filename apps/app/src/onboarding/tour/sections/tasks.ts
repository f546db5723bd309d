import { fixed, only, withId, type TourStep } from "../model";

const form = fixed("/tasks/new");

export const STEPS_TASKS: readonly TourStep[] = [
  { id: "tasks.new", section: "tasks", target: "tasks.new", kind: "do", group: "taskForm", until: { type: "target", id: "taskForm.title" }, route: only("desktop", "/tasks") },
  { id: "tasks.create", section: "tasks", target: "create", kind: "do", group: "taskForm", until: { type: "target", id: "taskForm.title" }, route: only("mobile", "/tasks") },
  { id: "tasks.form.title", section: "tasks", target: "taskForm.title", kind: "show", group: "taskForm", until: { type: "next" }, route: form },
  { id: "tasks.form.difficulty", section: "tasks", target: "taskForm.difficulty", kind: "show", group: "taskForm", until: { type: "next" }, route: form },
  { id: "tasks.form.sphere", section: "tasks", target: "taskForm.sphere", kind: "show", group: "taskForm", until: { type: "next" }, route: form },
  { id: "tasks.form.link", section: "tasks", target: "taskForm.link", kind: "show", group: "taskForm", until: { type: "next" }, route: form },
  { id: "tasks.form.save", section: "tasks", target: "taskForm.save", kind: "do", group: "taskForm", until: { type: "created", entity: "tasks", capture: "taskId" }, route: form },
  { id: "tasks.open", section: "tasks", target: "tasks.row", kind: "do", until: { type: "target", id: "taskDetail.deadline" }, route: fixed("/tasks"), requires: "taskId" },
  {
    id: "tasks.edit",
    section: "tasks",
    target: "taskDetail.deadline",
    kind: "do",
    until: { type: "updated", entity: "tasks", key: "taskId" },
    route: withId("/tasks/", "taskId"),
    requires: "taskId",
  },
];
