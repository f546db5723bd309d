// The schedule's pure core: recurrence rules, block series with their
// occurrence edits, and the geometry of the schedule views.
export * from "./wall-time";
export * from "./rrule";
export * from "./expand";
export * from "./series";
export * from "./rule-edit";
export * from "./plans";
export * from "./views";
export * from "./grid";
export * from "./time-text";
export * from "./day-items";
