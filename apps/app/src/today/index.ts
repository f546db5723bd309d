// The today screen's figures other features may show.
export { todayProgress, type TodayProgress } from "./rules";
