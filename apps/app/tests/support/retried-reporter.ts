// Names every case that passed only on a second try, at the end of the run,
// so that a run which retries the real-program and browser cases still shows
// which of them are unsteady.
import type { Reporter, TestCase } from "vitest/node";

export default class RetriedReporter implements Reporter {
  private readonly retried: string[] = [];

  onTestCaseResult(testCase: TestCase): void {
    const retries = testCase.diagnostic()?.retryCount ?? 0;
    if (retries > 0 && testCase.result().state === "passed") {
      this.retried.push(`${testCase.module.moduleId.replace(/^.*\/tests\//, "tests/")} > ${testCase.fullName}`);
    }
  }

  onTestRunEnd(): void {
    for (const name of this.retried) console.log(`passed on a second try: ${name}`);
  }
}
