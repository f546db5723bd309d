export interface Cluster {
  host: string;
  port: number;
  user: string;
  dir: string;
  url(database?: string): string;
  stop(): void;
}
export function postgresBinDir(): string;
export function freePort(): Promise<number>;
export function startCluster(options?: { dir?: string; port?: number }): Promise<Cluster>;
