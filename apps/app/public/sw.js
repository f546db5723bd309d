// The website's service worker: makes the app start offline, keeps the
// bundles of the last two builds (a window still open on the older one keeps
// getting its chunks), shows reminders when a push wakes it, and routes
// notification clicks. The desktop program never registers it.
"use strict";

const CACHE = "morvanith-v2";
const SHELL = "/";
const BUILD = "morvanith-build-";
const KEEP_BUILDS = 2;
const PUSH_DB = "morvanith-push";
const PUSH_STORE = "reminders";
const LOOKAHEAD_MS = 30000;
const LATE_MS = 600000;
// A build whose start failed in this browser is passed over for this long in
// favour of the newest build held here; long enough that every start in the
// meantime lands on a build that works, short enough that a deployment mended
// under the same file names is taken up again.
const FAILED_START_MS = 3600000;
// The record of that build, in CACHE: a path the site itself never serves.
const FAILED_START = "/.morvanith-failed-start";
// The bundler's static-output folder; the scripts sit in it too.
const STATIC = "/assets/";
const SCRIPTS = STATIC;
const ICON = "/icons/icon-192.png";

// ---- paths and answers

function isImmutable(path) {
  return path.startsWith(STATIC) || path.endsWith(".wasm");
}

function isPublicStatic(path) {
  return path.startsWith("/fonts/") || path.startsWith("/icons/");
}

function isScript(path) {
  return path.startsWith(SCRIPTS) && path.endsWith(".js");
}

function isHtml(response) {
  return (response.headers.get("content-type") || "").includes("text/html");
}

/** The build id of a shell page: its entry chunk's name, the last module script it loads. */
function buildIdOf(html) {
  let id = null;
  const re = /<script\b[^>]*\bsrc="([^"]+)"[^>]*>/g;
  for (let m; (m = re.exec(html)); ) {
    const src = m[1];
    if (src.startsWith(SCRIPTS) && src.endsWith(".js")) id = src.slice(SCRIPTS.length, -3);
  }
  return id;
}

// ---- build caches

async function buildCaches() {
  const list = [];
  for (const name of await caches.keys()) {
    if (!name.startsWith(BUILD)) continue;
    const counter = parseInt(name.slice(BUILD.length), 10);
    if (Number.isFinite(counter)) list.push({ name, counter });
  }
  return list.sort((a, b) => a.counter - b.counter);
}

async function currentCacheName() {
  const list = await buildCaches();
  return list.length ? list[list.length - 1].name : CACHE;
}

/** `shell`: the host's answer that carried `html`, headers and all, when it was a 200. */
async function track(html, shell) {
  const id = buildIdOf(html);
  if (!id) return;
  const list = await buildCaches();
  const newest = list[list.length - 1];
  if (!newest || !newest.name.endsWith("-" + id)) {
    const counter = (newest ? newest.counter : 0) + 1;
    const name = BUILD + counter + "-" + id;
    await caches.open(name);
    list.push({ name, counter });
  }
  // Each build keeps its own shell, so that a later build that fails to start
  // can be passed over for this one.
  const own = await caches.open(list[list.length - 1].name);
  if (shell && !(await own.match(SHELL))) await own.put(SHELL, shell);
  for (const old of list.slice(0, Math.max(0, list.length - KEEP_BUILDS))) await caches.delete(old.name);
}

// One at a time: two navigations must not both append a cache for the same build.
let tracking = Promise.resolve();
function trackBuild(html, shell = null) {
  const run = tracking.then(() => track(html, shell)).catch(() => undefined);
  tracking = run;
  return run;
}

/** The scripts the entry chunk names, by file name (chunks refer to each other relatively). */
function scriptsNamedIn(text) {
  const out = new Set();
  const re = /[\w.-]+\.js\b/g;
  for (let m; (m = re.exec(text)); ) out.add(SCRIPTS + m[0]);
  return out;
}

/** So that the first offline start after an upgrade still finds its bundles in the build's cache. */
async function carryOverBundles() {
  const shellCache = await caches.open(CACHE);
  const shell = await shellCache.match(SHELL);
  const html = shell ? await shell.clone().text() : "";
  await trackBuild(html, shell && shell.status === 200 ? shell : null);
  const list = await buildCaches();
  if (!list.length) return;
  const target = await caches.open(list[list.length - 1].name);
  const wanted = new Set();
  const id = buildIdOf(html);
  if (id) {
    const entry = SCRIPTS + id + ".js";
    wanted.add(entry);
    const hit = await caches.match(entry);
    if (hit) for (const path of scriptsNamedIn(await hit.text())) wanted.add(path);
  }
  for (const name of await caches.keys()) {
    if (!name.startsWith("morvanith-") || name.startsWith(BUILD)) continue;
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      const path = new URL(request.url).pathname;
      if (!isImmutable(path)) continue;
      if (!isScript(path) || wanted.has(path)) {
        const answer = await cache.match(request);
        if (answer && answer.status === 200 && !isHtml(answer) && !(await target.match(request))) await target.put(request, answer);
      }
      if (name === CACHE) await cache.delete(request);
    }
  }
}

/** Keeps a good answer: never a partial or failed one, never HTML under a file's path. */
function store(request, response) {
  if (response.status !== 200 || isHtml(response)) return Promise.resolve();
  const path = new URL(request.url).pathname;
  const target = isImmutable(path) ? currentCacheName() : Promise.resolve(CACHE);
  return target
    .then((name) => caches.open(name))
    .then((cache) => cache.put(request, response))
    .catch(() => undefined);
}

// ---- a build that fails to start

/**
 * The page of `id` could not start (a start-up file the host no longer has):
 * remember that. When `id` is the build just taken from the network, its
 * cache goes, so that the build held before it is current again (and is not
 * the one pushed out when the next deployment arrives); an older build keeps
 * what it holds.
 */
async function startFailed(id) {
  await tracking;
  const shellCache = await caches.open(CACHE);
  await shellCache.put(FAILED_START, new Response(JSON.stringify({ build: id, at: Date.now() }), { headers: { "content-type": "application/json" } }));
  const list = await buildCaches();
  const newest = list[list.length - 1];
  if (list.length > 1 && newest.name.endsWith("-" + id)) await caches.delete(newest.name);
}

/** The shell of the newest build held here, when the network's build `id` failed to start lately; else null. */
async function shellInsteadOf(id) {
  if (!id) return null;
  const record = await caches.match(FAILED_START, { cacheName: CACHE });
  if (!record) return null;
  const failed = await record.json().catch(() => null);
  if (!failed || failed.build !== id || !(Date.now() - failed.at < FAILED_START_MS)) return null;
  const list = await buildCaches();
  for (let i = list.length - 1; i >= 0; i--) {
    if (list[i].name.endsWith("-" + id)) continue;
    const shell = await (await caches.open(list[i].name)).match(SHELL);
    if (shell) return shell;
  }
  return null;
}

// ---- keeping a whole build

/**
 * The files a chunk's or a style sheet's text names: a chunk names the files
 * beside it by file name, a style sheet names its files (the fonts, under
 * their own folder) by URL, relative to the sheet.
 */
function filesNamedIn(text, from) {
  const out = new Set();
  if (from.endsWith(".css")) {
    const base = new URL(from, self.location.origin);
    const re = /url\(\s*(["']?)([^"')]+)\1\s*\)/g;
    for (let m; (m = re.exec(text)); ) {
      let url;
      try {
        url = new URL(m[2], base);
      } catch {
        continue;
      }
      if (url.origin === self.location.origin) out.add(url.pathname);
    }
    return out;
  }
  const re = /[\w.-]+\.(?:js|css|wasm|woff2?|svg)\b/g;
  for (let m; (m = re.exec(text)); ) out.add(STATIC + m[0]);
  return out;
}

/**
 * Puts one file of the build into its cache (fetching it when no cache has
 * it); its text when it can name others. The fonts and icons go where their
 * own requests look for them.
 */
async function keepFile(buildCache, path) {
  const cache = isPublicStatic(path) ? await caches.open(CACHE) : buildCache;
  let answer = await cache.match(path);
  if (!answer) {
    answer = await caches.match(path);
    if (answer) await cache.put(path, answer.clone());
  }
  if (!answer) {
    const response = await fetch(path);
    // A name that is no file of the build gets the host's HTML fallback.
    if (response.status !== 200 || isHtml(response)) return null;
    await cache.put(path, response.clone());
    answer = response;
  }
  return path.endsWith(".js") || path.endsWith(".css") ? answer.text() : null;
}

/**
 * Fetches every file the build's entry chunk reaches, chunk by chunk, into
 * the build's cache: so that a screen never opened online still opens
 * offline. Asked for by the page after a start that went well online.
 */
async function keepWholeBuild(id) {
  await tracking;
  const own = (await buildCaches()).find((c) => c.name.endsWith("-" + id));
  if (!own) return;
  const cache = await caches.open(own.name);
  // A walk that went to the end leaves this mark; later starts need not read every chunk again.
  const mark = STATIC + id + ".kept";
  if (await cache.match(mark)) return;
  const seen = new Set([SCRIPTS + id + ".js"]);
  let failed = false;
  let level = [...seen];
  while (level.length) {
    const current = level;
    const texts = await Promise.all(
      current.map((path) =>
        keepFile(cache, path).catch(() => {
          failed = true;
          return null;
        }),
      ),
    );
    level = [];
    for (const [i, text] of texts.entries()) {
      if (!text) continue;
      for (const path of filesNamedIn(text, current[i])) {
        if (seen.has(path)) continue;
        seen.add(path);
        level.push(path);
      }
    }
  }
  if (!failed) await cache.put(mark, new Response("", { status: 200, headers: { "content-type": "text/plain" } }));
}

// One walk per build and worker life; a failed one may be asked again.
const keeping = new Map();
function keepBuild(id) {
  if (!keeping.has(id)) {
    keeping.set(
      id,
      keepWholeBuild(id).catch(() => {
        keeping.delete(id);
      }),
    );
  }
  return keeping.get(id);
}

self.addEventListener("message", (event) => {
  const data = event.data;
  if (!data || typeof data.build !== "string" || !/^[\w.-]+$/.test(data.build)) return;
  if (data.type === "keep-build") event.waitUntil(keepBuild(data.build));
  // Answered once recorded, whether that worked or not: the page reloads then.
  const reply = event.ports && event.ports[0];
  if (data.type === "start-failed") event.waitUntil(startFailed(data.build).catch(() => undefined).then(() => reply && reply.postMessage("recorded")));
});

// ---- life cycle

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.add(SHELL))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      try {
        await carryOverBundles();
      } catch {
        /* the worker serves without the carried files */
      }
      for (const name of await caches.keys()) {
        if (name !== CACHE && !name.startsWith(BUILD)) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

// ---- fetch

async function navigate(request) {
  try {
    const response = await fetch(request);
    if (!isHtml(response)) return response;
    const html = await response.clone().text();
    const held = await shellInsteadOf(buildIdOf(html)).catch(() => null);
    if (held) {
      // Also the shell of an offline start from now on.
      await caches
        .open(CACHE)
        .then((cache) => cache.put(SHELL, held.clone()))
        .catch(() => undefined);
      return held;
    }
    // Awaited, so that the page's next bundle requests land in the new build's cache.
    await trackBuild(html, response.status === 200 ? response.clone() : null);
    if (response.status === 200) {
      const copy = response.clone();
      caches
        .open(CACHE)
        .then((cache) => cache.put(SHELL, copy))
        .catch(() => undefined);
    }
    return response;
  } catch {
    const shell = await caches.match(SHELL, { cacheName: CACHE, ignoreSearch: true });
    return shell || Response.error();
  }
}

async function serveHashed(request) {
  const current = await caches.open(await currentCacheName());
  const own = await current.match(request);
  if (own) return own;
  const elsewhere = await caches.match(request);
  if (elsewhere) {
    current.put(request, elsewhere.clone()).catch(() => undefined);
    return elsewhere;
  }
  let response = await fetch(request);
  // A host answers a missing file with its HTML fallback; ask once more past
  // the HTTP cache in case that answer was a stale cached one.
  if (isHtml(response)) response = await fetch(request, { cache: "reload" });
  store(request, response.clone());
  return response;
}

async function servePublic(event, request) {
  const cache = await caches.open(CACHE);
  const cached = await cache.match(request);
  const refresh = fetch(request).then((response) => {
    store(request, response.clone());
    return response;
  });
  if (cached) {
    event.waitUntil(refresh.catch(() => undefined));
    return cached;
  }
  return refresh;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // Media seeking: a partial answer must never stand in for the whole file.
  if (request.headers.has("range")) return;
  // The captcha page is HTML too and would replace the cached shell.
  if (url.pathname.startsWith("/captcha")) return;
  if (request.mode === "navigate") event.respondWith(navigate(request));
  else if (isImmutable(url.pathname)) event.respondWith(serveHashed(request));
  else if (isPublicStatic(url.pathname)) event.respondWith(servePublic(event, request));
});

// ---- reminders

function openPushDb() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open(PUSH_DB, 1);
    open.onupgradeneeded = () => {
      if (!open.result.objectStoreNames.contains(PUSH_STORE)) open.result.createObjectStore(PUSH_STORE);
    };
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
}

function pushStore(db, mode, work) {
  return new Promise((resolve, reject) => {
    const tx = db.transaction(PUSH_STORE, mode);
    const result = work(tx.objectStore(PUSH_STORE));
    tx.oncomplete = () => resolve(result && "result" in result ? result.result : undefined);
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error);
  });
}

function showFallback() {
  return self.registration.showNotification("morvanith", { body: "You have a reminder", tag: "morvanith-reminder", icon: ICON });
}

async function showDue() {
  const db = await openPushDb();
  try {
    const planned = await pushStore(db, "readonly", (s) => s.get("planned"));
    const shownUntil = Number(await pushStore(db, "readonly", (s) => s.get("shownUntil"))) || 0;
    const now = Date.now();
    const recent = (Array.isArray(planned) ? planned : [])
      .map((r) => ({ ...r, atMs: Date.parse(r.at) }))
      .filter((r) => Number.isFinite(r.atMs) && r.atMs >= now - LATE_MS && r.atMs <= now + LOOKAHEAD_MS)
      .sort((a, b) => a.atMs - b.atMs);
    const fresh = recent.filter((r) => r.atMs > shownUntil);
    let show = fresh;
    if (fresh.length) {
      await pushStore(db, "readwrite", (s) => s.put(Math.max(shownUntil, now + LOOKAHEAD_MS), "shownUntil"));
    } else if (recent.length) {
      // The same tag replaces the shown one without a second alert; answering a
      // push with nothing makes some browsers drop the subscription.
      show = [recent[recent.length - 1]];
    }
    if (!show.length) return showFallback();
    await Promise.all(show.map((r) => self.registration.showNotification(r.title, { body: r.body, tag: r.id, icon: ICON, data: { url: r.url } })));
  } finally {
    db.close();
  }
}

self.addEventListener("push", (event) => {
  event.waitUntil(showDue().catch(() => showFallback()));
});

self.addEventListener("notificationclick", (event) => {
  event.notification.close();
  let target = "/";
  try {
    const url = new URL((event.notification.data && event.notification.data.url) || "/", self.location.origin);
    if (url.origin === self.location.origin) target = url.pathname + url.search + url.hash;
  } catch {
    /* not a URL: the start page */
  }
  event.waitUntil(
    (async () => {
      const windows = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
      const open = windows[0];
      if (open) {
        open.postMessage({ type: "notification-click", url: target });
        await open.focus();
      } else {
        await self.clients.openWindow(target);
      }
    })(),
  );
});
