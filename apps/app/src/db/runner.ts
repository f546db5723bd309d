// The statement runner behind the query builder: one statement in, its rows
// out as arrays of cell values. In the desktop shell it forwards to the
// native commands; the browser build plugs its own runner into the same seam.
import { wellFormedValue } from "@/lib/well-formed";

/** The native commands of the database, as the shell's `invoke` offers them. */
export type DbCommand = "db_init" | "db_query" | "db_execute" | "db_execute_batch" | "db_relocate";
export type NativeInvoke = (cmd: DbCommand, args: Record<string, unknown>) => Promise<unknown>;

export type Cell = string | number | null;
export type RunMethod = "run" | "all" | "values" | "get";

/**
 * What the query builder's proxy driver expects. `rows` of `get` is the first
 * row, or undefined when there is none: the driver maps an empty array to a
 * record of undefined fields, so "no row" must stay "no record".
 */
export type StatementRunner = (sql: string, params: unknown[], method: RunMethod) => Promise<{ rows: any }>;

// Every statement, whoever built it, sends only well-formed text.
function wellFormedParams(params: unknown[]): unknown[] {
  return params.map(wellFormedValue);
}

/**
 * Forwards each statement as one native command. A rejection (the shell's
 * plain error text) is passed on untouched; the adapter never retries.
 */
export function createNativeRunner(invoke: NativeInvoke): StatementRunner {
  return async (sql, rawParams, method) => {
    const params = wellFormedParams(rawParams);
    if (method === "run") {
      await invoke("db_execute", { sql, params });
      return { rows: [] };
    }
    const rows = (await invoke("db_query", { sql, params })) as Cell[][];
    if (method === "get") return { rows: rows[0] };
    return { rows };
  };
}

/** One writing statement of a batch: its text and its bound values. */
export interface BatchStatement {
  sql: string;
  params: unknown[];
}

/**
 * Runs writing statements one after another inside the transaction the
 * caller opened, stopping at the first failure (whose error it rejects with).
 */
export type BatchRunner = (statements: readonly BatchStatement[]) => Promise<void>;

/**
 * Sends many statements in one native command: a bulk write would otherwise
 * spend most of its time on round trips through the command channel.
 */
export function createNativeBatchRunner(invoke: NativeInvoke): BatchRunner {
  return async (statements) => {
    await invoke("db_execute_batch", { statements: statements.map((s) => ({ sql: s.sql, params: wellFormedParams(s.params) })) });
  };
}

/**
 * Runs writing statements as one transaction of their own, opened and ended
 * within the call so that nothing else on the connection can land inside it:
 * either every statement is committed, or (the promise rejects with the first
 * failure) none is.
 */
export type TransactionRunner = (statements: readonly BatchStatement[]) => Promise<void>;

export function createNativeTransactionRunner(invoke: NativeInvoke): TransactionRunner {
  return async (statements) => {
    await invoke("db_execute_batch", {
      statements: statements.map((s) => ({ sql: s.sql, params: wellFormedParams(s.params) })),
      transaction: true,
    });
  };
}

// Where the statements end up: in the desktop shell the native commands (the
// shell owns the encrypted file and migrates it), in a plain browser an
// in-browser engine.
export interface NativeDbHost {
  kind: "native";
  invoke: NativeInvoke;
  /** The remembered data folder, or null for the default one. */
  customDataDir: () => string | null;
}

/** The in-browser database, opened: each call is one message to its engine, run in the order sent. */
export interface BrowserConnection {
  run: StatementRunner;
  batch: BatchRunner;
  transaction: TransactionRunner;
}

export interface BrowserDbHost {
  kind: "browser";
  /** Opens and migrates the in-browser database. */
  open: () => Promise<BrowserConnection>;
}

export type DbHost = NativeDbHost | BrowserDbHost;
