// Imported first by a test file: the process's zone, before any module reads it.
process.env.TZ = "Europe/Berlin";
