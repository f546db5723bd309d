/**
 * Where the model gateway lives. The origin and the product site sent as the
 * referrer are build settings (see build-settings.ts): the same value
 * feeds the native program's connect-src, so the page can reach no other
 * gateway than the one the policy lets through.
 */

export const GATEWAY_ORIGIN: string = __MORVANITH_LLM_ORIGIN__;
export const SITE_URL: string = __MORVANITH_SITE_URL__;

export type GatewayUrls = { chat: string; models: string; key: string };

export function gatewayUrls(origin: string): GatewayUrls {
  return {
    chat: `${origin}/api/v1/chat/completions`,
    models: `${origin}/api/v1/models`,
    key: `${origin}/api/v1/key`,
  };
}

const BUILT = gatewayUrls(GATEWAY_ORIGIN);
export const OPENROUTER_URL = BUILT.chat;
export const OPENROUTER_MODELS_URL = BUILT.models;
export const OPENROUTER_KEY_URL = BUILT.key;
