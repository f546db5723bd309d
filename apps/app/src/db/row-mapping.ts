// Rows into records, fast for whole-table reads.
//
// The query builder maps every row by walking each field's path and checking
// each field's kind again, cell by cell. For a table of tens of thousands of
// rows that costs more in the page than carrying the rows from the shell.
// Every table read here has one shape — each field a column, at the top
// level, no joins — and for it the mapping is planned once per statement and
// applied as a plain loop: same keys in the same order, same decoders, null
// kept as null. Any other shape keeps the builder's own mapping.
import { Column, is } from "drizzle-orm";
import { RemotePreparedQuery } from "drizzle-orm/sqlite-proxy";

type Field = { path: string[]; field: unknown };
type Decoder = { mapFromDriverValue(value: unknown): unknown };
type RowMapper = (row: unknown[]) => Record<string, unknown>;

/** The plain mapping for `fields`, or null when their shape needs the builder's. */
export function planRowMapping(fields: readonly Field[] | undefined, joinsNotNullableMap: unknown): RowMapper | null {
  if (!fields || joinsNotNullableMap) return null;
  const keys: string[] = [];
  const decoders: Decoder[] = [];
  for (const { path, field } of fields) {
    if (path.length !== 1 || !is(field, Column)) return null;
    keys.push(path[0]);
    decoders.push(field as unknown as Decoder);
  }
  const count = keys.length;
  return (row) => {
    const record: Record<string, unknown> = {};
    for (let i = 0; i < count; i++) {
      const value = row[i];
      record[keys[i]] = value === null ? null : decoders[i].mapFromDriverValue(value);
    }
    return record;
  };
}

type PreparedInternals = {
  fields?: Field[];
  joinsNotNullableMap?: unknown;
  customResultMapper?: unknown;
};

let installed = false;

/** Routes the builder's mapping of whole results through planRowMapping. Idempotent. */
export function installRowMapping(): void {
  if (installed) return;
  installed = true;
  const proto = RemotePreparedQuery.prototype as unknown as {
    mapAllResult: (this: PreparedInternals, rows: unknown, isFromBatch?: boolean) => unknown;
  };
  const builderMapping = proto.mapAllResult;
  // A later version of the builder without this method keeps its own mapping.
  if (typeof builderMapping !== "function") return;
  proto.mapAllResult = function (this: PreparedInternals, rows: unknown, isFromBatch?: boolean) {
    const plan = isFromBatch || this.customResultMapper || !Array.isArray(rows) ? null : planRowMapping(this.fields, this.joinsNotNullableMap);
    if (!plan) return builderMapping.call(this, rows, isFromBatch);
    return (rows as unknown[][]).map((row) => plan(row));
  };
}
