// The files that only the website needs and that depend on the build: the
// static host's header rules (with the launch page's inline-script hashes
// and the site's security policy), robots.txt and sitemap.xml on the site's
// own origin, and the bundler record. The desktop program embeds them too
// but never reads them.
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

/** The desktop program's page origin, in its Linux/macOS scheme form and its Windows http form. */
export const DESKTOP_ORIGINS = ["morvanith://localhost", "http://morvanith.localhost"];
const TURNSTILE_ORIGIN = "https://challenges.cloudflare.com";
const DOH_ORIGIN = "https://cloudflare-dns.com";
const ERROR_REPORT_HOSTS = ["ingest.sentry.io", "ingest.us.sentry.io", "ingest.de.sentry.io"];
const PERMISSIONS = [
  "accelerometer",
  "camera",
  "display-capture",
  "geolocation",
  "gyroscope",
  "hid",
  "idle-detection",
  "magnetometer",
  "microphone",
  "midi",
  "payment",
  "screen-wake-lock",
  "serial",
  "usb",
  "xr-spatial-tracking",
];

/** Every inline script's text as written, in document order. */
export function inlineScripts(html) {
  const out = [];
  const re = /<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi;
  for (let m; (m = re.exec(html));) {
    if (!/\bsrc\s*=/i.test(m[1])) out.push(m[2]);
  }
  return out;
}

export function scriptHash(text) {
  return `'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`;
}

function origin(value, name) {
  const url = new URL(value);
  if (url.origin !== value.replace(/\/$/, "")) throw new Error(`[build] ${name} is not an origin: "${value}"`);
  return url.origin;
}

export function websitePolicy({ launchHashes, backendOrigin, llmOrigin }) {
  const connect = ["connect-src 'self'", ...(backendOrigin ? [backendOrigin] : []), llmOrigin, DOH_ORIGIN, ...ERROR_REPORT_HOSTS.map((h) => `https://*.${h}`)];
  return [
    "default-src 'self'",
    ["script-src 'self' 'wasm-unsafe-eval'", ...launchHashes, TURNSTILE_ORIGIN].join(" "),
    "style-src 'self' 'unsafe-inline'",
    "font-src 'self'",
    "img-src 'self' data: blob:",
    connect.join(" "),
    `frame-src ${TURNSTILE_ORIGIN}`,
    "worker-src 'self'",
    "object-src 'none'",
    "base-uri 'self'",
    "form-action 'self'",
    "frame-ancestors 'none'",
  ].join("; ");
}

export function headersFile({ policy, staticDir }) {
  const captcha = [
    "  ! Content-Security-Policy",
    "  ! X-Frame-Options",
    `  Content-Security-Policy: frame-ancestors 'self' ${DESKTOP_ORIGINS.join(" ")}`,
    "  Cache-Control: no-cache",
  ];
  return [
    "/*",
    "  Strict-Transport-Security: max-age=31536000; includeSubDomains",
    "  X-Content-Type-Options: nosniff",
    "  Referrer-Policy: strict-origin-when-cross-origin",
    "  X-Frame-Options: DENY",
    "  Cross-Origin-Opener-Policy: same-origin",
    `  Permissions-Policy: ${PERMISSIONS.map((p) => `${p}=()`).join(", ")}`,
    `  Content-Security-Policy: ${policy}`,
    "",
    ...["/", "/index.html", "/sw.js"].flatMap((p) => [p, "  Cache-Control: no-cache", ""]),
    `/${staticDir}/*`,
    "  Cache-Control: public, max-age=31536000, immutable",
    "",
    "/*.wasm",
    "  Content-Type: application/wasm",
    "",
    "/captcha.html",
    ...captcha,
    "",
    "/captcha",
    ...captcha,
    "",
  ].join("\n");
}

export function robotsFile(siteOrigin) {
  return ["User-agent: *", "Content-Signal: search=yes, ai-input=yes, ai-train=yes", "Allow: /$", "Disallow: /", `Sitemap: ${siteOrigin}/sitemap.xml`, ""].join("\n");
}

export function sitemapFile(siteOrigin) {
  return ['<?xml version="1.0" encoding="UTF-8"?>', '<urlset xmlns="http://www.sitemaps.org/schemas/sitemap/0.9">', `  <url><loc>${siteOrigin}/</loc></url>`, "</urlset>", ""].join(
    "\n",
  );
}

/**
 * Writes the website files into the build output once the launch page is
 * final. `settings`: the site's own origin, the backend and the model
 * gateway (the policy's connect-src), and the static-output folder.
 */
export function websiteFilesPlugin(settings) {
  let outDir = "dist";
  let isMainBuild = true;
  return {
    name: "morvanith-website-files",
    apply: "build",
    configResolved(config) {
      outDir = path.resolve(config.root, config.build.outDir);
      // Builds of other inputs (the widget gallery) have no launch page to hash.
      const input = config.build.rollupOptions?.input;
      isMainBuild = input === undefined;
    },
    writeBundle() {
      if (!isMainBuild) return;
      const siteOrigin = origin(settings.webOrigin, "the web origin");
      const html = readFileSync(path.join(outDir, "index.html"), "utf8");
      const launchHashes = inlineScripts(html).map(scriptHash);
      const policy = websitePolicy({ launchHashes, backendOrigin: settings.backendOrigin, llmOrigin: settings.llmOrigin });
      writeFileSync(path.join(outDir, "_headers"), headersFile({ policy, staticDir: settings.staticDir }));
      writeFileSync(path.join(outDir, "robots.txt"), robotsFile(siteOrigin));
      writeFileSync(path.join(outDir, "sitemap.xml"), sitemapFile(siteOrigin));
      writeFileSync(path.join(outDir, "metadata.json"), `${JSON.stringify({ version: 0, fileMetadata: {} })}\n`);
    },
  };
}
