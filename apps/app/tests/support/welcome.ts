// On a fresh database the program opens with the first-run welcome. Tests
// about the frame pass it as a user would: pick a language, close, and decline
// the tour it offers.
import type { ProgramSession } from "./webdriver";

/** Waits for the welcome or the frame; when the welcome is up, closes it and the tour offer, and waits for the frame. */
export async function passWelcome(app: ProgramSession, timeoutMs = 30_000): Promise<void> {
  const first = await app.waitFor<string>(
    `return document.querySelector("[data-welcome]") ? "welcome" : document.querySelector("[data-title-bar]") ? "frame" : null`,
    [],
    timeoutMs,
  );
  if (first === "welcome") {
    await app.clickWhenShown('[data-welcome-locale="en"]');
    await app.clickWhenShown("[data-welcome-close]");
    await app.clickWhenShown("[data-tour-start-not-now]");
    await app.waitFor(`return !document.querySelector("[data-dialog-card]")`, [], 10_000);
  }
  await app.waitFor(`return !!document.querySelector("[data-title-bar]") && !document.getElementById("boot")`, [], timeoutMs);
}
