import { afterEach, describe, expect, it, vi } from "vitest";

import { DOWNLOAD_URLS, getInstallPromptState, installOptions, installTarget } from "./install-offer";
import { androidManifestUrl, createAndroidAdapter, parseAndroidManifest, scheduleTimes, webPushSupported } from "./mobile";

const UA = {
  windows: "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/131.0 Safari/537.36",
  mac: "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5) AppleWebKit/605.1.15 Version/17.5 Safari/605.1.15",
  linux: "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 Chrome/131.0 Safari/537.36",
  linuxArm: "Mozilla/5.0 (X11; Linux aarch64) AppleWebKit/537.36 Chrome/131.0 Safari/537.36",
  chromebook: "Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36 Chrome/131.0 Safari/537.36",
  iphone: "Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148",
  android: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/131.0 Mobile Safari/537.36",
};

describe("installTarget", () => {
  it.each<[string, string, number, boolean, ReturnType<typeof installTarget>]>([
    ["Windows", UA.windows, 0, false, "windows"],
    ["a Mac", UA.mac, 0, false, "mac"],
    ["an iPad calling itself a Mac", UA.mac, 5, false, "ios"],
    ["an iPhone", UA.iphone, 5, false, "ios"],
    ["Android, whose agent also says Linux", UA.android, 5, false, "android"],
    ["a Chromebook", UA.chromebook, 0, false, null],
    ["Linux on a PC", UA.linux, 0, false, "linux"],
    ["Linux on ARM", UA.linuxArm, 0, false, null],
    ["Linux with a touch screen", UA.linux, 10, false, null],
    ["an installed web app", UA.windows, 0, true, null],
  ])("%s", (_name, ua, touch, standalone, target) => {
    expect(installTarget(ua, touch, standalone)).toBe(target);
  });
});

describe("installOptions", () => {
  it("offers the download, and the browser's prompt only until the web app is installed", () => {
    expect(installOptions("windows", true, false)).toEqual({ download: DOWNLOAD_URLS.windows, web: "prompt" });
    expect(installOptions("windows", false, true)).toEqual({ download: DOWNLOAD_URLS.windows, web: null });
    expect(installOptions("ios", true, false)).toEqual({ download: null, web: "steps" });
    expect(installOptions("android", false, false)).toEqual({ download: DOWNLOAD_URLS.android, web: "steps" });
    expect(installOptions("android", true, false)).toEqual({ download: DOWNLOAD_URLS.android, web: "prompt" });
    expect(installOptions("android", true, true)).toEqual({ download: null, web: null });
    expect(installOptions(null, true, false)).toEqual({ download: null, web: null });
    expect(DOWNLOAD_URLS.linux).toMatch(/^https:\/\/[^/]+\/latest\/morvanith-linux\.AppImage$/);
  });
});

describe("outside a browser page", () => {
  it("has no prompt and no web push", () => {
    expect(getInstallPromptState()).toEqual({ canPrompt: false, webInstalled: false, standalone: false });
    expect(webPushSupported()).toBe(false);
  });
});

describe("the dormant phone pieces", () => {
  const now = Date.UTC(2026, 11, 17, 12);
  it("schedules distinct future wake-ups within the week, ascending", () => {
    const at = (ms: number) => ({ at: new Date(now + ms).toISOString() });
    expect(scheduleTimes([at(7_200_000), at(-1), at(3_600_000), at(3_600_000), at(691_140_000), at(691_140_001), { at: "garbage" }], now)).toEqual([
      new Date(now + 3_600_000).toISOString(),
      new Date(now + 7_200_000).toISOString(),
      new Date(now + 691_140_000).toISOString(),
    ]);
    expect(
      scheduleTimes(
        Array.from({ length: 300 }, (_, i) => at((i + 1) * 60_000)),
        now,
      ),
    ).toHaveLength(200);
  });

  const manifest = { version: "0.1.7", versionCode: 17, size: 1000, sha256: "a".repeat(64), url: `${new URL(DOWNLOAD_URLS.android).origin}/latest/morvanith.apk` };
  it("accepts only a complete Android manifest pointing at the download host", () => {
    expect(parseAndroidManifest(manifest)).toEqual(manifest);
    for (const bad of [
      { ...manifest, version: "0.1" },
      { ...manifest, versionCode: 0 },
      { ...manifest, size: 1.5 },
      { ...manifest, sha256: "A".repeat(64) },
      { ...manifest, url: manifest.url.replace("https:", "http:") },
      { ...manifest, url: "https://elsewhere.example/morvanith.apk" },
      null,
    ]) {
      expect(parseAndroidManifest(bad)).toBeNull();
    }
    expect(androidManifestUrl("test")).toMatch(/\/test\/android\/latest\.json$/);
    expect(androidManifestUrl("prod")).toMatch(/[^t]\/android\/latest\.json$/);
  });

  afterEach(() => vi.restoreAllMocks());
  it("the Android adapter answers only a newer release and reports a bad manifest", async () => {
    const answer = (status: number, body: unknown) => vi.fn(async () => new Response(JSON.stringify(body), { status }));
    expect(await createAndroidAdapter("0.1.6", answer(200, manifest)).check()).toEqual({ version: "0.1.7" });
    expect(await createAndroidAdapter("0.1.7", answer(200, manifest)).check()).toBeNull();
    await expect(createAndroidAdapter("0.1.6", answer(404, {})).check()).rejects.toThrow("manifest 404");
    await expect(createAndroidAdapter("0.1.6", answer(200, { version: "x" })).check()).rejects.toThrow();
  });
});
