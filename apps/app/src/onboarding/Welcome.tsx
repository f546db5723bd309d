// The first-run welcome: a full-window run of pages (language, account,
// name, spheres, reminders) where every step can be skipped and the whole
// flow closed at any moment. Choices other than the name take effect the
// moment they are made; closing marks the welcome seen and offers the tour.
import { AnimatePresence, motion } from "motion/react";
import { useEffect, useRef, useState, useSyncExternalStore } from "react";

import type { Lazy, WelcomeAccountPort } from "@/app/ports";
import { useNotificationPrefs } from "@/lib/prefs";
import { pageEnterBack, pageEnterForward, pageExit } from "@/lib/motion";
import { notificationsSupported, requestNotificationPermission } from "@/platform/notification-permission";
import { useAppStore } from "@/store";
import { Border, Surface } from "@/theme";

import { IntroPage } from "./parts/WelcomeIntro";
import { AccountStep, NameStep, RemindersStep, SpheresStep } from "./parts/WelcomeSteps";
import { StepFooter, StepHeader } from "./parts/WelcomeFrame";
import { shouldOfferAccount, welcomeSteps, type WelcomeStepId } from "./rules";
import { useOnboardingStore } from "./state";
import { askForReminders, holdsLocalData, nameToStore, pageDirection, welcomeMove, type ReminderState } from "./steps";
import { WELCOME_TEXT } from "./welcome-texts";

const noSubscription = () => () => {};

/** The steps as they stand when the welcome opens; they do not change while it is open. */
function stepsFor(account: WelcomeAccountPort | null): WelcomeStepId[] {
  const offer =
    account !== null &&
    shouldOfferAccount({ syncConfigured: account.isSyncConfigured(), signedIn: account.signedInEmail() !== null, hasLocalData: holdsLocalData(useAppStore.getState()) });
  return welcomeSteps({ account: offer, reminders: notificationsSupported() });
}

export function Welcome({ account: loadAccount = null }: { account?: Lazy<WelcomeAccountPort> | null }) {
  const locale = useAppStore((s) => s.locale);
  const t = WELCOME_TEXT[locale];
  const [account, setAccount] = useState<WelcomeAccountPort | null>(null);
  const [steps, setSteps] = useState<WelcomeStepId[] | null>(() => (loadAccount ? null : stepsFor(null)));
  const [page, setPage] = useState(0);
  const [direction, setDirection] = useState<"forward" | "back">("forward");
  const [name, setName] = useState(() => useAppStore.getState().profile.name);
  const [reminders, setReminders] = useState<ReminderState>("asked");
  // A language pressed before the account answers moves on once the steps are known.
  const [pendingForward, setPendingForward] = useState(false);
  const introShown = useRef(false);
  const body = useRef<HTMLDivElement | null>(null);

  useEffect(() => {
    if (!loadAccount) return;
    let gone = false;
    loadAccount().then(
      (port) => {
        if (gone) return;
        setAccount(port);
        setSteps((s) => s ?? stepsFor(port));
      },
      (error: unknown) => {
        console.error("[onboarding] the account step could not load", error);
        if (!gone) setSteps((s) => s ?? stepsFor(null));
      },
    );
    return () => {
      gone = true;
    };
  }, [loadAccount]);

  const close = () => useOnboardingStore.getState().closeWelcome();

  const goTo = (target: number) => {
    setDirection(pageDirection(page, target));
    setPage(target);
    if (body.current) body.current.scrollTop = 0;
  };

  if (pendingForward && steps) {
    setPendingForward(false);
    setDirection("forward");
    setPage(1);
  }

  const move = (button: "back" | "skip" | "next") => {
    if (!steps) return;
    const to = welcomeMove(page, steps, button);
    if (to === "close") close();
    else goTo(to.page);
  };

  const onNext = () => {
    if (steps?.[page - 1] === "name") {
      const stored = nameToStore(name);
      if (stored !== null) useAppStore.getState().setProfileName(stored);
    }
    move("next");
  };

  const chooseLanguage = (id: typeof locale) => {
    void useAppStore.getState().setLocale(id);
    if (steps) goTo(1);
    else setPendingForward(true);
  };

  const turnOn = async () => {
    const state = await askForReminders(requestNotificationPermission, () => {
      const prefs = useNotificationPrefs.getState();
      prefs.setPrefs({ ...prefs.prefs, enabled: true });
    });
    setReminders(state);
  };

  const step = page > 0 && steps ? steps[page - 1] : null;
  const enter = direction === "forward" ? pageEnterForward : pageEnterBack;
  const signedInEmail = useSyncExternalStore(account?.subscribe ?? noSubscription, () => account?.signedInEmail() ?? null);

  return (
    <div data-welcome="" style={{ position: "relative", flex: 1, minHeight: 0, overflow: "hidden", background: Surface.canvas }}>
      <AnimatePresence initial={false}>
        <motion.div
          key={page}
          data-welcome-page={step ?? "intro"}
          initial={enter.initial}
          animate={enter.animate}
          exit={pageExit}
          style={{ position: "absolute", inset: 0, display: "flex", flexDirection: "column" }}
        >
          {step === null ? (
            <IntroPage
              locale={locale}
              text={t}
              animateIn={!introShown.current}
              onShown={() => {
                introShown.current = true;
              }}
              onChoose={chooseLanguage}
            />
          ) : (
            <>
              <StepHeader text={t.stepOf(page, steps!.length)} closeLabel={t.close} onClose={close} />
              <div ref={body} data-welcome-body="" style={{ flex: 1, minHeight: 0, overflowY: "auto", borderTop: `0.5px solid ${Border.hairline}` }}>
                <div style={{ maxWidth: 480, margin: "0 auto", padding: "28px 24px 32px", display: "flex", flexDirection: "column", gap: 16 }}>
                  {step === "account" && account ? (
                    <AccountStep
                      text={t}
                      first={page === 1}
                      account={account}
                      email={signedInEmail}
                      onSignedIn={close}
                      onSignedUp={(result) => {
                        if (!result.needsConfirmation) move("next");
                      }}
                    />
                  ) : null}
                  {step === "name" ? <NameStep text={t} first={page === 1} value={name} onChange={setName} onSubmit={onNext} /> : null}
                  {step === "spheres" ? <SpheresStep text={t} /> : null}
                  {step === "reminders" ? <RemindersStep text={t} state={reminders} onTurnOn={() => void turnOn()} onNotNow={() => move("skip")} /> : null}
                </div>
              </div>
              <StepFooter text={t} plainNext={step === "account" && signedInEmail === null} onBack={() => move("back")} onSkip={() => move("skip")} onNext={onNext} />
            </>
          )}
        </motion.div>
      </AnimatePresence>
    </div>
  );
}
