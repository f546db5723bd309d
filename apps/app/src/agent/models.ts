/**
 * The gateway's model catalogue and its key check. Both send the key only in
 * the Authorization header, and no error made here carries the request.
 */
import { AgentError, kindForStatus } from "./errors";
import { GATEWAY_ORIGIN, gatewayUrls } from "./gateway";
import { DEFAULT_MODEL } from "./storage";

export type ModelEntry = { id: string; name: string; supportsTools: boolean; free: boolean };

const UNREACHABLE = "Could not reach OpenRouter";

async function get(url: string, key: string): Promise<Response> {
  try {
    return await fetch(url, { headers: { Authorization: `Bearer ${key}` } });
  } catch {
    throw new AgentError("network", 0, UNREACHABLE);
  }
}

async function errorMessage(res: Response): Promise<string> {
  let text = "";
  try {
    text = await res.text();
  } catch {
    text = "";
  }
  try {
    const message = (JSON.parse(text) as { error?: { message?: unknown } } | null)?.error?.message;
    if (typeof message === "string") return message;
  } catch {
    // not JSON: the status stands in for the message
  }
  return `OpenRouter returned ${res.status}`;
}

type CatalogueEntry = {
  id: string;
  name?: string;
  supported_parameters?: string[];
  pricing?: { prompt?: unknown; completion?: unknown };
};

function isZeroPrice(price: unknown): boolean {
  if (price === undefined || price === null || price === "") return false;
  return Number(price) === 0;
}

export function toModelEntry(raw: CatalogueEntry): ModelEntry {
  return {
    id: raw.id,
    name: typeof raw.name === "string" && raw.name !== "" ? raw.name : raw.id,
    supportsTools: (raw.supported_parameters ?? []).includes("tools"),
    free: isZeroPrice(raw.pricing?.prompt) && isZeroPrice(raw.pricing?.completion),
  };
}

export function makeCatalogue(origin: string) {
  const urls = gatewayUrls(origin);
  return {
    /** The models that can call tools, free ones first, the gateway's order kept within each group. */
    async fetchModels(key: string): Promise<ModelEntry[]> {
      const res = await get(urls.models, key);
      if (!res.ok) throw new AgentError(kindForStatus(res.status), res.status, await errorMessage(res));
      const body = (await res.json()) as { data: CatalogueEntry[] };
      const entries = body.data.map(toModelEntry).filter((m) => m.supportsTools);
      return [...entries.filter((m) => m.free), ...entries.filter((m) => !m.free)];
    },
    /** True when the gateway accepts the key, false when it refuses it as unauthorised. */
    async validateKey(key: string): Promise<boolean> {
      const res = await get(urls.key, key);
      if (res.ok) return true;
      if (res.status === 401 || res.status === 403) return false;
      throw new AgentError(kindForStatus(res.status), res.status, `OpenRouter returned ${res.status}`);
    },
  };
}

const BUILT = makeCatalogue(GATEWAY_ORIGIN);
export const fetchModels = (key: string): Promise<ModelEntry[]> => BUILT.fetchModels(key);
export const validateKey = (key: string): Promise<boolean> => BUILT.validateKey(key);

/** The model to fall back to: the default when offered, else the first offered. */
export function pickDefault(models: readonly ModelEntry[]): string | null {
  const usable = models.filter((m) => m.supportsTools);
  if (usable.some((m) => m.id === DEFAULT_MODEL)) return DEFAULT_MODEL;
  return usable[0]?.id ?? null;
}
