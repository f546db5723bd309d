import { describe, expect, it } from "vitest";

import { LOCALES } from "@/lib/languages";

import { DB_ERROR_TEXT } from "./db-error-texts";

describe("the insecure-address text", () => {
  it.each(LOCALES)("in %s tells the user to open the https:// address, with no advice for developers", (locale) => {
    const text = DB_ERROR_TEXT[locale]["insecure-origin"];
    expect(text).toContain("https://");
    expect(text).not.toMatch(/develop|entwickl|dezvolt|développ|desarroll|разработ|розробк|serve|sers-la|sírvela|servește|liefere/i);
  });
});
