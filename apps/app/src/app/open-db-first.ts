// Imported by the entry right after the theme and before the rest of the
// page's code, so the shell opens the database while that code is evaluated.
import { openDatabaseEarly } from "@/db/early-open";

openDatabaseEarly();
