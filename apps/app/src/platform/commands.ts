/**
 * The program's own native commands, typed. Each rejects with the shell's
 * plain error text.
 */
import { invoke } from "./shell";

/** One cell as the shell returns it: NULL as null, numbers, text, blobs as lower-case hex. */
export type Cell = string | number | null;
export type Row = Cell[];
/** A bound parameter: arrays and objects are stored as their compact JSON text. */
export type Param = string | number | boolean | null | Param[] | { [key: string]: Param };

/** Opens (or reopens) the encrypted database in `customDir`, or the default data folder. */
export function dbInit(customDir: string | null = null): Promise<null> {
  return invoke<null>("db_init", { customDir });
}

/** Runs one statement and returns its rows, each an array of cells in column order. */
export function dbQuery(sql: string, params: Param[] = []): Promise<Row[]> {
  return invoke<Row[]>("db_query", { sql, params });
}

/** Runs one statement that returns no rows. */
export function dbExecute(sql: string, params: Param[] = []): Promise<null> {
  return invoke<null>("db_execute", { sql, params });
}

/** Moves the database to `newDir` (null: the default data folder), keeping a backup of what was there. */
export function dbRelocate(newDir: string | null): Promise<null> {
  return invoke<null>("db_relocate", { newDir });
}

/** Reports the title bar's height in window pixels. */
export function seatTrafficLights(barHeight: number): Promise<null> {
  return invoke<null>("seat_traffic_lights", { barHeight });
}
