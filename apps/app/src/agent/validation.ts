/**
 * The small schema language the agent's tools declare their parameters in,
 * the validator the turn loop runs on every call, and the two time
 * conversions between the model's local wall time and the planner's UTC
 * instants.
 *
 * The same schema object goes to the model as the tool's parameters, so only
 * keywords the validator honours belong in it: anything else would promise
 * the model a check that never happens.
 */

export type StringSchema = { type: "string"; enum?: readonly string[]; description?: string };
export type NumberSchema = { type: "number"; minimum?: number; maximum?: number; description?: string };
export type BooleanSchema = { type: "boolean"; description?: string };
export type ArraySchema = { type: "array"; items: Schema; description?: string };
export type ObjectSchema = {
  type: "object";
  properties: Readonly<Record<string, Schema>>;
  required?: readonly string[];
  description?: string;
};
export type Schema = StringSchema | NumberSchema | BooleanSchema | ArraySchema | ObjectSchema;

export type Validation = { ok: true; value: Record<string, unknown> } | { ok: false; error: string };

type Checked = { ok: true; value: unknown } | { ok: false; error: string };

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function has(obj: Record<string, unknown>, name: string): boolean {
  return Object.prototype.hasOwnProperty.call(obj, name);
}

/** Shortest plain decimal form: 50, 0.5, 1e21 never appears in a bound. */
function num(n: number): string {
  return String(n);
}

function checkObject(path: string, schema: ObjectSchema, value: Record<string, unknown>): Checked {
  const prefix = path === "" ? "" : `${path}.`;
  for (const name of schema.required ?? []) {
    if (!has(value, name)) return { ok: false, error: `${prefix}${name} is required` };
  }
  const cleaned: Record<string, unknown> = {};
  for (const [name, propSchema] of Object.entries(schema.properties)) {
    if (!has(value, name)) continue;
    const r = checkMember(`${prefix}${name}`, propSchema, value[name]);
    if (!r.ok) return r;
    cleaned[name] = r.value;
  }
  return { ok: true, value: cleaned };
}

function checkMember(path: string, schema: Schema, member: unknown): Checked {
  switch (schema.type) {
    case "string":
      if (typeof member !== "string") return { ok: false, error: `${path} must be a string` };
      if (schema.enum && !schema.enum.includes(member)) {
        return { ok: false, error: `${path} must be one of: ${schema.enum.join(", ")}` };
      }
      return { ok: true, value: member };
    case "number":
      if (typeof member !== "number" || Number.isNaN(member)) return { ok: false, error: `${path} must be a number` };
      if (schema.minimum !== undefined && member < schema.minimum) {
        return { ok: false, error: `${path} must be >= ${num(schema.minimum)}` };
      }
      if (schema.maximum !== undefined && member > schema.maximum) {
        return { ok: false, error: `${path} must be <= ${num(schema.maximum)}` };
      }
      return { ok: true, value: member };
    case "boolean":
      if (typeof member !== "boolean") return { ok: false, error: `${path} must be a boolean` };
      return { ok: true, value: member };
    case "array": {
      if (!Array.isArray(member)) return { ok: false, error: `${path} must be an array` };
      const out: unknown[] = [];
      for (let i = 0; i < member.length; i++) {
        const r = checkMember(`${path}[${i}]`, schema.items, member[i]);
        if (!r.ok) return r;
        out.push(r.value);
      }
      return { ok: true, value: out };
    }
    case "object":
      if (!isRecord(member)) return { ok: false, error: `${path} must be an object` };
      return checkObject(path, schema, member);
    default:
      // No tool declares another type; pass the member through rather than
      // refuse every call of a tool over a schema typo.
      return { ok: true, value: member };
  }
}

/** Checks parsed arguments against a tool's object schema; the value keeps only declared members. */
export function validate(schema: ObjectSchema, value: unknown): Validation {
  if (!isRecord(value)) return { ok: false, error: "arguments must be a JSON object" };
  const r = checkObject("", schema, value);
  return r.ok ? { ok: true, value: r.value as Record<string, unknown> } : r;
}

// ---- Time conversions

const LOCAL_DATE_TIME = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d+))?)?(?:([+-])(\d{2}):(\d{2}))?$/;
const UTC_INSTANT = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?Z$/;

function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

const UTC_INSTANT_PARTS = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?Z$/;

/** A UTC instant text that names a real moment: 30 February or 24:00 is none. */
export function isUtcInstant(text: string): boolean {
  const m = UTC_INSTANT_PARTS.exec(text);
  if (!m) return false;
  const [year, month, day, hour, minute] = [m[1], m[2], m[3], m[4], m[5]].map(Number);
  const second = m[6] === undefined ? 0 : Number(m[6]);
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) && hour <= 23 && minute <= 59 && second <= 59;
}

/**
 * The UTC milliseconds of a local date-time text, or null when the text is
 * not one or names no real moment. A day the month lacks (30 February) is
 * refused rather than rolled into March: the model meant some other day,
 * and guessing which would put data on a date nobody asked for.
 */
function localDateTimeMs(text: string): number | null {
  const m = LOCAL_DATE_TIME.exec(text);
  if (!m) return null;
  const [year, month, day, hour, minute] = [m[1], m[2], m[3], m[4], m[5]].map(Number);
  const second = m[6] === undefined ? 0 : Number(m[6]);
  const ms = m[7] === undefined ? 0 : Math.floor(Number(`0.${m[7]}`) * 1000);
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  if (hour > 23 || minute > 59 || second > 59) return null;
  if (m[8] === undefined) {
    // The platform reads a wall time that summer time skips with the offset
    // in force before the change, as the planner's own day helpers do.
    const d = new Date(year, month - 1, day, hour, minute, second, ms);
    // Years 0-99 are taken as 1900-1999 by the constructor.
    d.setFullYear(year, month - 1, day);
    const t = d.getTime();
    return Number.isNaN(t) ? null : t;
  }
  const offH = Number(m[9]);
  const offM = Number(m[10]);
  if (offH > 23 || offM > 59) return null;
  const sign = m[8] === "+" ? 1 : -1;
  const utc = Date.UTC(year, month - 1, day, hour, minute, second, ms);
  const t = new Date(utc).setUTCFullYear(year, month - 1, day) - sign * (offH * 60 + offM) * 60_000;
  return Number.isNaN(t) ? null : t;
}

/** Replaces every local date-time text in the arguments with its UTC instant. */
export function utcArgs<T>(value: T): T;
export function utcArgs(value: unknown): unknown {
  if (typeof value === "string") {
    const t = localDateTimeMs(value);
    return t === null ? value : new Date(t).toISOString();
  }
  if (Array.isArray(value)) return value.map((v) => utcArgs(v));
  if (isRecord(value)) {
    const out: Record<string, unknown> = {};
    for (const [k, v] of Object.entries(value)) out[k] = utcArgs(v);
    return out;
  }
  return value;
}

function pad(n: number): string {
  return String(n).padStart(2, "0");
}

/** An instant as the device's wall time with the offset in force at that moment. */
export function toLocalIso(text: string): string {
  const t = Date.parse(text);
  if (Number.isNaN(t)) return text;
  const offset = -Math.round(new Date(t).getTimezoneOffset());
  const d = new Date(t + offset * 60_000);
  const abs = Math.abs(offset);
  const year = d.getUTCFullYear();
  const yearText = year >= 0 && year <= 9999 ? String(year).padStart(4, "0") : String(year);
  return (
    `${yearText}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}` +
    `T${pad(d.getUTCHours())}:${pad(d.getUTCMinutes())}:${pad(d.getUTCSeconds())}` +
    `${offset >= 0 ? "+" : "-"}${pad(Math.floor(abs / 60))}:${pad(abs % 60)}`
  );
}

/** JSON replacer: every UTC instant text is written in local wall time. */
export function localTimes(_key: string, value: unknown): unknown {
  return typeof value === "string" && UTC_INSTANT.test(value) ? toLocalIso(value) : value;
}
