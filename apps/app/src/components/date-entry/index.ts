export { AmPmToggle } from "./AmPmToggle";
export { DateField, dateFieldLabel, type DateFieldProps } from "./DateField";
export { DeadlineField, type DeadlineFieldProps } from "./DeadlineField";
export { MonthCalendar, type MonthCalendarProps } from "./MonthCalendar";
export { DATE_FIELD_TEXT, DEADLINE_FIELD_TEXT, MONTH_CALENDAR_TEXT } from "./texts";
export { TimeEntry, TimeInput } from "./TimeEntry";
export { formatTypedDate, formatTypedTime, completeTime, isInvalidTypedDate, typedDateStep } from "./typing";
