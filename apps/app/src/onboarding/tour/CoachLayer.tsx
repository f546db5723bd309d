// What the user sees of a running tour: the window dimmed but for a ring
// around the step's control, a bubble with the step's text and buttons, and
// while the tour is paused a pill that offers to go on. One layer per coach
// host: the root one above all screens, one in every modal scope. The layers
// decide nothing about the tour's course; their buttons call the tour store.
import { motion, useReducedMotion } from "motion/react";
import { useLayoutEffect, useRef, useState, type CSSProperties } from "react";

import { floatingGap, floatingStrip, useFloatingRoom } from "@/chrome";
import { ROOT_HOST, useShell } from "@/components/coach";
import { Icon } from "@/components/Icon";
import { useBreakpoint } from "@/components/use-breakpoint";
import { hasDom } from "@/lib/platform";
import { Spring, toastEnter } from "@/lib/motion";
import { useAppStore } from "@/store";
import { Radius, Scrim, Shadow, Surface, TextColor, themeAccent, Typography } from "@/theme";

import { TOUR_COPY } from "./copy";
import { runStep, sectionProgress, selectSteps, snapshotOf, type TourStep } from "./engine";
import { highlightMode, holeOf, type HighlightMode } from "./overlay";
import { BUBBLE_H, placeBubble, type Hole, type Placement } from "./placement";
import { useTourStore } from "./store";

const LAYER_Z = 100;
/** The phone layout's bottom tab bar, which a docked bubble and the pill stand above. */
const TAB_BAR_H = 58;

function stepArgs(shell: "desktop" | "mobile") {
  return [snapshotOf(useAppStore.getState()), shell] as const;
}

export function CoachLayer({ hostId, scaled = false }: { hostId: string; scaled?: boolean }) {
  const run = useTourStore((s) => s.run);
  const shown = useTourStore((s) => s.shown);
  const rawScale = useAppStore((s) => s.settings.uiScale);
  const { width, height } = useBreakpoint();
  const shell = useShell();
  const [bubbleH, setBubbleH] = useState(BUBBLE_H);
  const room = useFloatingRoom((s) => s.room);

  if (!run || run.status !== "running") return null;
  const step = runStep(run);
  if (!step) return null;
  // The root view is zoomed by the interface scale and measured rectangles are window pixels.
  const scale = scaled && hasDom && typeof rawScale === "number" && rawScale > 0 ? rawScale : 1;
  const winW = width / scale;
  const winH = height / scale;
  if (step.target === null && hostId !== ROOT_HOST) return null;
  if (step.target !== null && (!shown || shown.hostId !== hostId)) return null;

  const hole = step.target !== null && shown ? holeOf(shown.rect, scale) : null;
  const withBubble = step.target === null || shown?.stepId === step.id;
  // The toast, the notice and the cards float in a strip at the bottom; the bubble
  // stays above it, so a press on Next never lands on a toast's Undo. The strip
  // is measured in the zoomed root's pixels, a scope's layer stands outside the zoom.
  const zoom = hasDom && typeof rawScale === "number" && rawScale > 0 ? rawScale : 1;
  const strip = floatingStrip(room, floatingGap(shell === "mobile")) * (scaled ? 1 : zoom);
  const placed = placeBubble({
    hole,
    winW,
    winH: shell === "mobile" ? winH : winH - strip,
    shell,
    // A phone's sheets and forms keep their buttons in the strip the tab bar takes
    // on a screen, so a bubble docked lower than the bar would hide them.
    dockBottom: shell === "mobile" ? TAB_BAR_H + 8 + strip : 8,
    dockTop: 16,
    bubbleH,
  });
  const place = shell !== "mobile" && "bottom" in placed ? { ...placed, bottom: placed.bottom + strip } : placed;

  return (
    <div data-coach-layer={hostId} style={{ position: "fixed", left: 0, top: 0, width: winW, height: winH, zIndex: LAYER_Z, pointerEvents: "none" }}>
      {hole ? (
        <Spotlight hole={hole} winW={winW} winH={winH} mode={highlightMode(step)} />
      ) : (
        <div data-coach-backdrop="" style={{ position: "absolute", inset: 0, background: Scrim, pointerEvents: "auto" }} />
      )}
      {withBubble ? <Bubble key={step.id} step={step} place={place} onHeight={setBubbleH} /> : null}
    </div>
  );
}

function Spotlight({ hole, winW, winH, mode }: { hole: Hole; winW: number; winH: number; mode: HighlightMode }) {
  const theme = useAppStore((s) => s.settings.theme);
  const reduced = useReducedMotion() ?? false;
  const catches = mode === "form" ? "none" : "auto";
  const pane = (style: CSSProperties) => <div data-coach-pane="" style={{ position: "absolute", pointerEvents: catches, ...style }} />;
  return (
    <>
      {pane({ left: 0, top: 0, width: winW, height: Math.max(0, hole.y) })}
      {pane({ left: 0, top: hole.y + hole.h, width: winW, height: Math.max(0, winH - hole.y - hole.h) })}
      {pane({ left: 0, top: hole.y, width: Math.max(0, hole.x), height: hole.h })}
      {pane({ left: hole.x + hole.w, top: hole.y, width: Math.max(0, winW - hole.x - hole.w), height: hole.h })}
      {mode === "show" ? <div data-coach-cover="" style={{ position: "absolute", left: hole.x, top: hole.y, width: hole.w, height: hole.h, pointerEvents: "auto" }} /> : null}
      {/* The ring carries the dimming as a wide shadow, so the dark area follows its spring. */}
      <motion.div
        data-coach-ring=""
        initial={false}
        animate={{ left: hole.x, top: hole.y, width: hole.w, height: hole.h }}
        transition={reduced ? { duration: 0 } : { type: "spring", ...Spring.snappy }}
        style={{
          position: "absolute",
          boxSizing: "border-box",
          border: `2px solid ${themeAccent(theme).primary}`,
          borderRadius: Radius.card,
          boxShadow: `0 0 0 9999px ${Scrim}`,
          pointerEvents: "none",
        }}
      />
    </>
  );
}

function placeStyle(place: Placement): CSSProperties {
  return "top" in place ? { left: place.left, top: place.top, width: place.width } : { left: place.left, bottom: place.bottom, width: place.width };
}

function Bubble({ step, place, onHeight }: { step: TourStep; place: Placement; onHeight: (h: number) => void }) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const run = useTourStore((s) => s.run);
  const shell = useShell();
  const reduced = useReducedMotion() ?? false;
  const [more, setMore] = useState(false);
  const box = useRef<HTMLDivElement | null>(null);
  const copy = TOUR_COPY[locale];
  const text = copy.steps[step.id];
  const finish = step.section === "finish";
  const accent = themeAccent(theme);

  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    const report = () => onHeight(el.offsetHeight);
    report();
    if (typeof ResizeObserver !== "function") return;
    const observer = new ResizeObserver(report);
    observer.observe(el);
    return () => observer.disconnect();
  }, [onHeight]);

  if (!run) return null;
  const tour = useTourStore.getState();
  const progress = sectionProgress(run, selectSteps(run.sections), shell);
  const link: CSSProperties = { ...Typography.smallMed, border: 0, background: "none", padding: "8px 4px", cursor: "pointer", color: TextColor.secondary };

  return (
    <motion.div
      ref={box}
      role="dialog"
      aria-label={text?.title}
      data-coach-bubble={step.id}
      initial={reduced ? false : { opacity: 0, scale: 0.94 }}
      animate={{ opacity: 1, scale: 1 }}
      transition={{ duration: 0.18, ease: "easeOut" }}
      style={{
        position: "absolute",
        ...placeStyle(place),
        boxSizing: "border-box",
        padding: 16,
        display: "flex",
        flexDirection: "column",
        gap: 8,
        background: Surface.elevated,
        borderRadius: Radius.card,
        boxShadow: Shadow.overlay,
        pointerEvents: "auto",
      }}
    >
      {!finish ? <div style={{ ...Typography.caption, color: TextColor.muted }}>{copy.ui.progress(copy.sections[step.section], progress.index, progress.total)}</div> : null}
      <div data-coach-title="" style={{ ...Typography.bodyMed, fontWeight: 600, color: TextColor.primary }}>
        {text?.title}
      </div>
      <div aria-live="polite" style={{ ...Typography.small, color: TextColor.secondary }}>
        {text?.body}
      </div>
      {more ? (
        <div style={{ display: "flex", gap: 8 }}>
          <button type="button" data-coach-skip-section="" style={link} onClick={() => tour.skipSection(step.id, ...stepArgs(shell))}>
            {copy.ui.skipSection}
          </button>
          {/* The pointer's way to what Escape does: step away and come back later. */}
          <button type="button" data-coach-pause="" style={link} onClick={() => tour.pause()}>
            {copy.ui.pauseTour}
          </button>
          <button type="button" data-coach-end="" style={link} onClick={() => tour.end()}>
            {copy.ui.endTour}
          </button>
        </div>
      ) : null}
      <div style={{ display: "flex", alignItems: "center", gap: 4, minHeight: 44 }}>
        {!finish ? (
          <>
            <button type="button" data-coach-skip-step="" style={link} onClick={() => tour.skipStep(step.id, ...stepArgs(shell))}>
              {copy.ui.skipStep}
            </button>
            <button
              type="button"
              aria-label={copy.ui.more}
              aria-expanded={more}
              onClick={() => setMore((m) => !m)}
              style={{ ...link, display: "flex", alignItems: "center", padding: 6, borderRadius: 8 }}
            >
              <Icon name="more_horiz" size={18} color={TextColor.secondary} />
            </button>
          </>
        ) : null}
        <div style={{ flex: 1 }} />
        {step.kind === "show" ? (
          <button
            type="button"
            data-coach-next=""
            onClick={() => (finish ? tour.end() : tour.complete(step.id, ...stepArgs(shell)))}
            style={{
              ...Typography.bodyMed,
              fontWeight: 600,
              height: 44,
              padding: "0 20px",
              borderRadius: 10,
              border: 0,
              cursor: "pointer",
              background: accent.primary,
              color: accent.onPrimary,
            }}
          >
            {finish ? copy.ui.finish : copy.ui.next}
          </button>
        ) : null}
      </div>
    </motion.div>
  );
}

export function TourResumePill() {
  const run = useTourStore((s) => s.run);
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const shell = useShell();
  const reduced = useReducedMotion() ?? false;
  const strip = useFloatingRoom((s) => floatingStrip(s.room, floatingGap(shell === "mobile")));
  if (!run || run.status !== "paused") return null;
  const copy = TOUR_COPY[locale].ui;
  const where: CSSProperties = shell === "mobile" ? { left: "50%", bottom: TAB_BAR_H + 8 + strip, transform: "translateX(-50%)" } : { right: 24, bottom: 24 + strip };
  return (
    <div style={{ position: "fixed", zIndex: LAYER_Z, ...where }}>
      <motion.div
        data-coach-resume=""
        {...(reduced ? {} : toastEnter)}
        style={{ height: 44, borderRadius: 22, display: "flex", alignItems: "center", gap: 4, padding: "0 8px 0 18px", background: Surface.elevated, boxShadow: Shadow.overlay }}
      >
        <button
          type="button"
          data-coach-continue=""
          onClick={() => useTourStore.getState().resume()}
          style={{ ...Typography.bodyMed, fontWeight: 600, border: 0, background: "none", cursor: "pointer", color: themeAccent(theme).primary, padding: 8, margin: -8 }}
        >
          {copy.resume}
        </button>
        <button
          type="button"
          aria-label={copy.endTour}
          onClick={() => useTourStore.getState().end()}
          style={{ border: 0, background: "none", cursor: "pointer", color: TextColor.secondary, fontSize: 18, width: 32, height: 32, marginLeft: 8 }}
        >
          ×
        </button>
      </motion.div>
    </div>
  );
}
