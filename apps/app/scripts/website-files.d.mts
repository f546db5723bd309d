import type { Plugin } from "vite";

export declare const DESKTOP_ORIGINS: string[];
export declare function inlineScripts(html: string): string[];
export declare function scriptHash(text: string): string;
export declare function websitePolicy(input: { launchHashes: string[]; backendOrigin: string | null; llmOrigin: string }): string;
export declare function headersFile(input: { policy: string; staticDir: string }): string;
export declare function robotsFile(siteOrigin: string): string;
export declare function sitemapFile(siteOrigin: string): string;
export declare function websiteFilesPlugin(settings: { webOrigin: string; backendOrigin: string | null; llmOrigin: string; staticDir: string }): Plugin;
