export interface StandInSettings {
  autoConfirm: boolean;
  accessTokenSeconds: number;
  codeLifetimeSeconds: number;
  minPasswordLength: number;
  captchaToken: string | null;
  rateLimits: { emailIntervalSeconds: number; emailsPerHour: number; tokenRequestsPer5Min: number };
}
export interface MailMessage {
  to: string;
  kind: "signup" | "recovery" | "email";
  code: string;
  subject: string;
  text: string;
  at: string;
}
export interface QueryPool {
  query(sql: string, params?: unknown[]): Promise<{ rows: any[]; rowCount: number | null }>;
}
export type StandInFunction = (call: { userId: string; body: unknown }) => Promise<{ status: number; body: unknown }>;
export interface StandIn {
  url: string;
  publishableKey: string;
  outbox: MailMessage[];
  pings: { userId: string; body: unknown }[];
  pool: QueryPool;
  configure(changes: Partial<Omit<StandInSettings, "rateLimits">> & { rateLimits?: Partial<StandInSettings["rateLimits"]> }): void;
  latestCode(email: string, kind: MailMessage["kind"]): string | null;
  close(): Promise<void>;
}
export const STAND_IN_PUBLISHABLE_KEY: string;
export const DEFAULT_SETTINGS: Readonly<StandInSettings>;
export const REQUEST_BODY_LIMIT: number;
export const REQUEST_LINE_LIMIT: number;
export function migrate(databaseUrl: string): Promise<void>;
export function startStandIn(options: {
  databaseUrl: string;
  port?: number;
  publishableKey?: string;
  settings?: Partial<StandInSettings>;
  /** Where the token-signing secret is kept between runs; drawn afresh at every start without one. */
  secretFile?: string;
  functions?: Record<string, StandInFunction>;
  log?: (line: string) => void;
}): Promise<StandIn>;
export function createDatabase(adminUrl: string, name: string, template?: string | null): Promise<string>;
export function dropDatabase(adminUrl: string, name: string): Promise<void>;
