// The subset of the table and procedure interface the program calls. Every
// request runs in its own transaction under the caller's role with the
// caller's claims, so row-level security and grants decide as they do in the
// hosted project. Table, column, procedure and argument names come only from
// the allow lists below (checked against the catalogue at start); values
// travel only as statement parameters.

export class RestFailure extends Error {
  constructor(status, body) {
    super(body.message);
    this.status = status;
    this.body = body;
  }
}

const fail = (status, code, message, details = null, hint = null) => new RestFailure(status, { code, details, hint, message });

/** What clients may read or add, table by table. */
export const TABLES = {
  sync_rows: { select: ["seq", "user_id", "table_name", "id", "updated_at", "deleted_at", "ciphertext"] },
  dek_wraps: { select: ["user_id", "method", "wrapped_dek", "server_key", "salt", "argon2_params", "norm", "kdf", "created_at"] },
  dek_generation: { select: ["user_id", "generation"] },
  ai_reports: { insert: ["reason", "comment", "prompt", "answer", "model", "app_version"] },
};

export const PROCEDURES = [
  "push_sync_rows",
  "random_server_key",
  "provision_server_wrap",
  "begin_dek_rotation",
  "stage_rotated_rows",
  "rotate_dek_to_passphrase",
  "switch_to_server",
  "reset_cloud_data",
  "delete_my_account",
  "replace_web_push_schedule",
];

const OPERATORS = { eq: "=", neq: "<>", gt: ">", gte: ">=", lt: "<", lte: "<=" };
const RESERVED = new Set(["select", "order", "limit", "offset", "columns", "on_conflict"]);
const quote = (name) => `"${name.replaceAll('"', '""')}"`;

/** Reads each exposed procedure's argument names and types from the catalogue. */
export async function loadProcedures(pool) {
  const { rows } = await pool.query(
    `select p.proname as name, p.proretset as set, format_type(p.prorettype, null) as returns,
            coalesce(p.proargnames, '{}') as arg_names,
            coalesce(array(select format_type(t, null) from unnest(p.proargtypes) t), '{}') as arg_types,
            p.pronargs as nargs
       from pg_proc p join pg_namespace n on n.oid = p.pronamespace
      where n.nspname = 'public' and p.proname = any($1)`,
    [PROCEDURES],
  );
  const found = new Map();
  for (const r of rows) {
    const args = r.arg_names.slice(0, r.nargs).map((name, i) => ({ name, type: r.arg_types[i] }));
    found.set(r.name, { set: r.set, returns: r.returns, args });
  }
  return found;
}

function parseList(text) {
  // in.(a,b,"c,d")
  const m = /^\((.*)\)$/s.exec(text);
  if (!m) throw fail(400, "PGRST100", `failed to parse filter (in.${text})`);
  const out = [];
  let cur = "";
  let quoted = false;
  let any = false;
  for (let i = 0; i < m[1].length; i++) {
    const c = m[1][i];
    if (quoted) {
      if (c === "\\" && i + 1 < m[1].length) cur += m[1][++i];
      else if (c === '"') quoted = false;
      else cur += c;
    } else if (c === '"') {
      quoted = true;
      any = true;
    } else if (c === ",") {
      out.push(cur);
      cur = "";
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any || out.length) out.push(cur);
  return out;
}

function readQuery(table, columns, query) {
  const params = [];
  const where = [];
  let select = columns;
  const order = [];
  let limit = null;
  let offset = null;
  for (const [key, value] of query) {
    if (key === "select") {
      if (value === "*" || value === "") continue;
      select = value.split(",").map((c) => c.trim());
      for (const c of select) if (!columns.includes(c)) throw fail(400, "42703", `column ${table}.${c} does not exist`);
    } else if (key === "order") {
      for (const part of value.split(",")) {
        const [col, dir = "asc", nulls] = part.split(".");
        if (!columns.includes(col) || !["asc", "desc"].includes(dir) || (nulls && !["nullsfirst", "nullslast"].includes(nulls))) {
          throw fail(400, "PGRST100", `failed to parse order (${part})`);
        }
        order.push(`${quote(col)} ${dir}${nulls ? (nulls === "nullsfirst" ? " nulls first" : " nulls last") : ""}`);
      }
    } else if (key === "limit" || key === "offset") {
      if (!/^\d+$/.test(value)) throw fail(400, "PGRST100", `failed to parse ${key} (${value})`);
      if (key === "limit") limit = Number(value);
      else offset = Number(value);
    } else if (!RESERVED.has(key)) {
      if (!columns.includes(key)) throw fail(400, "42703", `column ${table}.${key} does not exist`);
      const dot = value.indexOf(".");
      const op = dot < 0 ? "" : value.slice(0, dot);
      const arg = dot < 0 ? "" : value.slice(dot + 1);
      if (op in OPERATORS) {
        params.push(arg);
        where.push(`${quote(key)} ${OPERATORS[op]} $${params.length}`);
      } else if (op === "in") {
        params.push(parseList(arg));
        where.push(`${quote(key)} = any($${params.length})`);
      } else if (op === "is" && ["null", "true", "false"].includes(arg)) {
        where.push(`${quote(key)} is ${arg}`);
      } else {
        throw fail(400, "PGRST100", `failed to parse filter (${value})`);
      }
    }
  }
  return { select, where, params, order, limit, offset };
}

/**
 * @param {{ withRole: (claims: any, role: string, work: (client: import("pg").PoolClient) => Promise<any>) => Promise<any>, procedures: Map<string, any> }} ctx
 */
export function createRest(ctx) {
  async function readTable(r, table) {
    const rules = TABLES[table];
    if (!rules?.select) throw fail(404, "42P01", `relation "public.${table}" does not exist`);
    const q = readQuery(table, rules.select, r.query);
    const from = `public.${quote(table)}${q.where.length ? " where " + q.where.join(" and ") : ""}`;
    let sql = `select ${q.select.map(quote).join(", ")} from ${from}`;
    if (q.order.length) sql += ` order by ${q.order.join(", ")}`;
    if (q.limit !== null) sql += ` limit ${q.limit}`;
    if (q.offset !== null) sql += ` offset ${q.offset}`;
    const wantsCount = /count=exact/.test(r.headers.prefer ?? "");
    return ctx.withRole(r.claims, r.role, async (client) => {
      const rows = r.method === "HEAD" ? [] : (await client.query(`select coalesce(json_agg(t), '[]'::json)::text as body from (${sql}) t`, q.params)).rows[0].body;
      const headers = {};
      if (wantsCount) {
        const total = Number((await client.query(`select count(*) as n from ${from}`, q.params)).rows[0].n);
        const n = Array.isArray(rows) ? 0 : JSON.parse(rows).length;
        headers["content-range"] = n > 0 ? `${q.offset ?? 0}-${(q.offset ?? 0) + n - 1}/${total}` : `*/${total}`;
      }
      return { rows, headers };
    });
  }

  async function insertTable(r, table) {
    const rules = TABLES[table];
    if (!rules?.insert) throw fail(405, "PGRST105", `insert into ${table} is not allowed`);
    const items = Array.isArray(r.body) ? r.body : [r.body];
    if (items.length === 0 || items.some((i) => typeof i !== "object" || i === null || Array.isArray(i))) throw fail(400, "PGRST102", "Empty or invalid json");
    if (/return=representation/.test(r.headers.prefer ?? "")) throw fail(401, "42501", `permission denied for table ${table}`);
    return ctx.withRole(r.claims, r.role, async (client) => {
      for (const item of items) {
        const cols = Object.keys(item);
        for (const c of cols) if (!rules.insert.includes(c)) throw fail(400, "PGRST204", `Could not find the '${c}' column of '${table}' in the schema cache`);
        const values = cols.map((c) => (item[c] !== null && typeof item[c] === "object" ? JSON.stringify(item[c]) : item[c]));
        await client.query(
          `insert into public.${quote(table)} (${cols.map(quote).join(", ")}) values (${cols.map((_, i) => `$${i + 1}`).join(", ")})`,
          values,
        );
      }
    });
  }

  async function callProcedure(r, name) {
    const proc = ctx.procedures.get(name);
    if (!proc) throw fail(404, "PGRST202", `Could not find the function public.${name} without parameters in the schema cache`);
    const args = r.body ?? {};
    if (typeof args !== "object" || Array.isArray(args)) throw fail(400, "PGRST102", "Empty or invalid json");
    const params = [];
    const named = [];
    for (const [key, value] of Object.entries(args)) {
      const arg = proc.args.find((a) => a.name === key);
      if (!arg) throw fail(404, "PGRST202", `Could not find the function public.${name}(${Object.keys(args).sort().join(", ")}) in the schema cache`);
      params.push(value !== null && typeof value === "object" ? JSON.stringify(value) : value);
      named.push(`${quote(arg.name)} => $${params.length}::${arg.type}`);
    }
    const call = `public.${quote(name)}(${named.join(", ")})`;
    return ctx.withRole(r.claims, r.role, async (client) => {
      if (proc.returns === "void") {
        await client.query(`select ${call}`, params);
        return { rows: null };
      }
      if (proc.set) {
        return { rows: (await client.query(`select coalesce(json_agg(t), '[]'::json)::text as body from ${call} t`, params)).rows[0].body };
      }
      return { rows: (await client.query(`select to_json(${call})::text as body`, params)).rows[0].body };
    });
  }

  return {
    async handle(r) {
      const parts = r.path.split("/").filter(Boolean);
      let result;
      if (parts.length === 2 && parts[0] === "rpc" && r.method === "POST") {
        result = await callProcedure(r, parts[1]);
      } else if (parts.length === 1 && (r.method === "GET" || r.method === "HEAD")) {
        result = await readTable(r, parts[0]);
      } else if (parts.length === 1 && r.method === "POST") {
        await insertTable(r, parts[0]);
        return { status: 201, body: null };
      } else {
        throw fail(404, "PGRST125", `Invalid path specified in request URL`);
      }
      if (result.rows === null) return { status: 204, body: null, headers: result.headers };
      const singular = /application\/vnd\.pgrst\.object\+json/.test(r.headers.accept ?? "");
      if (singular) {
        const list = JSON.parse(result.rows);
        if (!Array.isArray(list)) return { status: 200, raw: result.rows, headers: result.headers };
        if (list.length !== 1) {
          throw fail(406, "PGRST116", "JSON object requested, multiple (or no) rows returned", `The result contains ${list.length} rows`);
        }
        return { status: 200, raw: JSON.stringify(list[0]), headers: result.headers };
      }
      return { status: r.method === "HEAD" ? 200 : 200, raw: r.method === "HEAD" ? "" : result.rows, headers: result.headers };
    },
  };
}

/** The HTTP status the hosted interface gives a database error. */
export function statusOfSqlState(state, anonymous) {
  if (!state) return 500;
  if (state === "42501") return anonymous ? 401 : 403;
  if (state === "P0001" || state.startsWith("22") || state === "23502" || state === "23514") return 400;
  if (state === "23505" || state === "23503") return 409;
  if (state === "42883" || state === "42P01") return 404;
  if (state === "40001" || state === "40P01") return 409;
  if (state.startsWith("53") || state.startsWith("57")) return 503;
  return 500;
}
