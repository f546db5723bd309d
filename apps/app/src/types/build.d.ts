/** The program version, from the repository's VERSION file at build time. */
declare const __MORVANITH_VERSION__: string;
/** The model gateway's origin (build-settings.json, or MORVANITH_LLM_ORIGIN). */
declare const __MORVANITH_LLM_ORIGIN__: string;
/** The product site's address, sent to the gateway as the referrer. */
declare const __MORVANITH_SITE_URL__: string;
/** Google's origins: consent page, OAuth service and Calendar API (build-settings.json, or MORVANITH_GOOGLE_*_ORIGIN). */
declare const __MORVANITH_GOOGLE_ORIGINS__: { accounts: string; oauth: string; api: string };
/** The product's download host (release files for the install offer), https. */
declare const __MORVANITH_DOWNLOAD_ORIGIN__: string;
/** What one backend request and one synced row may carry, in bytes (build-settings.json; the stand-in enforces the same). */
declare const __MORVANITH_SYNC_LIMITS__: { backendRequestBytes: number; syncRowBytes: number };
