// What other features use of the goal screens: the goal card and the rules
// behind the list and the goal check.
export { GoalCard } from "./GoalCard";
export { checkGoal, goalCheckVerdict, type GoalCheckInput, type GoalCheckItem, type GoalCheckVerdict } from "./goal-check";
export { groupGoalsBySphere, type GoalGroup } from "./rules";
