import { afterEach, describe, expect, it, vi } from "vitest";
import {
  crashReportingAvailable,
  initCrashReports,
  scrubBreadcrumb,
  scrubEvent,
  setupCrashReports,
  stripUrl,
  type ReportingClient,
  type ReportingClientOptions,
} from "@/lib/crash-reports";
import { useDevicePrefs } from "@/lib/prefs";

describe("scrubbers", () => {
  it("cuts query and fragment", () => {
    expect(stripUrl("https://a.example/x/y?token=1#frag")).toBe("https://a.example/x/y");
    expect(stripUrl("/tasks#top")).toBe("/tasks");
    expect(stripUrl("/tasks")).toBe("/tasks");
  });

  it("keeps only the origin of fetches and drops what cannot be read", () => {
    const base = { category: "fetch", type: "http", level: "info", timestamp: 1, message: "secret" };
    expect(scrubBreadcrumb({ ...base, data: { url: "https://user:pw@api.example:8443/rest/v1/rows?email=a@b.c", method: "POST", status_code: 500, body: "x" } })).toEqual({
      category: "fetch",
      type: "http",
      level: "info",
      timestamp: 1,
      data: { url: "https://api.example:8443", method: "POST", status_code: 500 },
    });
    expect(scrubBreadcrumb({ ...base, category: "xhr", data: { url: "/relative?q=1" } })).toBeNull();
    expect(scrubBreadcrumb({ ...base, data: {} })).toBeNull();
  });

  it("strips navigations and drops everything else", () => {
    expect(scrubBreadcrumb({ category: "navigation", data: { from: "/tasks?id=7", to: "/goals/3#stage", extra: 1 } })).toEqual({
      category: "navigation",
      data: { from: "/tasks", to: "/goals/3" },
    });
    expect(scrubBreadcrumb({ category: "navigation", data: { from: 7 } })).toEqual({ category: "navigation", data: {} });
    for (const category of ["console", "ui.click", "ui.input", undefined]) {
      expect(scrubBreadcrumb({ category, message: "typed text", data: { arguments: ["me@x.y"] } })).toBeNull();
    }
  });

  it("removes user, extras, request details and unsafe breadcrumbs from an event", () => {
    const event = {
      exception: { values: [{ type: "Error", value: "boom" }] },
      tags: { area: "db" },
      user: { id: "u1", email: "me@x.y", ip_address: "1.2.3.4" },
      extra: { state: "everything" },
      request: { url: "https://app.example/tasks?q=private", headers: { cookie: "c" }, query_string: "q=private" },
      breadcrumbs: [
        { category: "console", message: "me@x.y" },
        { category: "navigation", data: { to: "/today?x=1" } },
      ],
    };
    const out = scrubEvent(event);
    expect(out).toBe(event);
    expect(out).toEqual({
      exception: { values: [{ type: "Error", value: "boom" }] },
      tags: { area: "db" },
      request: { url: "https://app.example/tasks" },
      breadcrumbs: [{ category: "navigation", data: { to: "/today" } }],
    });
    const noUrl = scrubEvent({ request: { headers: { cookie: "c" } } });
    expect("request" in noUrl).toBe(false);
  });
});

describe("set-up", () => {
  afterEach(() => useDevicePrefs.getState().setCrashReports(true));

  function fakeClient() {
    let options: ReportingClientOptions | undefined;
    const client: ReportingClient & { closed: number } = {
      closed: 0,
      init: (o) => {
        options = o;
      },
      close: () => {
        client.closed++;
      },
    };
    return { client, options: () => options! };
  }

  it("loads nothing in this build, whatever the preference says", async () => {
    expect(crashReportingAvailable).toBe(false);
    useDevicePrefs.getState().setCrashReports(true);
    await expect(initCrashReports("1.2.3")).resolves.toBeUndefined();
    const loadClient = vi.fn();
    await setupCrashReports({ address: null, loadClient });
    expect(loadClient).not.toHaveBeenCalled();
  });

  it("stays unloaded while the preference is off", async () => {
    useDevicePrefs.getState().setCrashReports(false);
    const loadClient = vi.fn();
    await setupCrashReports({ address: "https://key@reports.example/1", loadClient });
    expect(loadClient).not.toHaveBeenCalled();
  });

  it("scrubs while on, drops while off, and closes when switched off", async () => {
    const { client, options } = fakeClient();
    await setupCrashReports({ address: "https://key@reports.example/1", loadClient: async () => client, appVersion: "" });
    expect(options()).toMatchObject({ release: "morvanith@0.0.0", environment: "production", sendDefaultPii: false, autoSessionTracking: false });
    expect(options().beforeSend({ user: { id: "u" } })).toEqual({});
    useDevicePrefs.getState().setCrashReports(false);
    expect(client.closed).toBe(1);
    expect(options().beforeSend({ message: "x" })).toBeNull();
    useDevicePrefs.getState().setCrashReports(true);
    useDevicePrefs.getState().setCrashReports(false);
    expect(client.closed).toBe(1);
  });
});
