// The page of a progress screen. Under the Progress tab it can be swiped to
// the neighbouring section: the page follows the finger, leaves in the swipe's
// direction and hands the direction to the arriving page, which enters from
// the other side. Elsewhere it is a plain container.
import { motion } from "motion/react";
import { useEffect, useLayoutEffect, useRef, type CSSProperties, type PointerEvent, type ReactNode } from "react";
import { useLocation, useNavigate } from "react-router";

import { usePageSlide } from "@/components/page-slide";
import { useDevicePrefs } from "@/lib/prefs";
import { progressSections } from "@/lib/tab-config";
import { claimsSwipe, swipeStep } from "@/schedule";

import { sectionNeighbour, selectedSectionIndex } from "./sections";
import { setEnteringTransition, takeEnteringTransition } from "./transition";
import { useProgressSection } from "./use-progress-section";

/** How far a page leaves and enters when a swipe turns it. */
const SWIPE_FRACTION = 0.6;
/** Without a neighbour on that side the page only hints at the movement. */
const RESIST = 0.25;

type Drag = { id: number; x0: number; y0: number; claimed: boolean; offset: number };

export function SectionPage({ style, children }: { style?: CSSProperties; children?: ReactNode }) {
  const { hosted } = useProgressSection();
  if (!hosted) return <div style={style}>{children}</div>;
  return <SwipeablePage style={style}>{children}</SwipeablePage>;
}

function SwipeablePage({ style, children }: { style?: CSSProperties; children?: ReactNode }) {
  const slide = usePageSlide();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const tabs = useDevicePrefs((s) => s.tabBar.tabs);
  const sections = progressSections(tabs);
  const current = sections[selectedSectionIndex(sections, pathname)] ?? "";
  const drag = useRef<Drag | null>(null);
  const mounted = useRef(true);
  const firstPath = useRef(pathname);

  useLayoutEffect(() => {
    const t = takeEnteringTransition();
    if (t && firstPath.current.startsWith(t.path)) slide.enter(t.step, SWIPE_FRACTION, true);
  }, [slide]);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const onPointerDown = (e: PointerEvent<HTMLDivElement>) => {
    if (e.pointerType === "mouse" && e.button !== 0) return;
    drag.current = { id: e.pointerId, x0: e.clientX, y0: e.clientY, claimed: false, offset: 0 };
  };

  const onPointerMove = (e: PointerEvent<HTMLDivElement>) => {
    const d = drag.current;
    if (!d || d.id !== e.pointerId) return;
    const dx = e.clientX - d.x0;
    const dy = e.clientY - d.y0;
    if (!d.claimed) {
      if (!claimsSwipe(dx, dy)) return;
      d.claimed = true;
      e.currentTarget.setPointerCapture?.(e.pointerId);
    }
    // The distance covered before the claim counts, so the page jumps to the finger.
    d.offset = dx;
    slide.follow(sectionNeighbour(sections, current, dx) ? dx : dx * RESIST);
  };

  const release = (e: PointerEvent<HTMLDivElement>, cancelled: boolean) => {
    const d = drag.current;
    if (!d || d.id !== e.pointerId) return;
    drag.current = null;
    if (!d.claimed) return;
    const step = cancelled ? null : swipeStep(d.offset);
    const neighbour = step ? sectionNeighbour(sections, current, d.offset) : null;
    if (!step || !neighbour) {
      slide.settle();
      return;
    }
    const path = `/${neighbour}`;
    slide.leave(
      step,
      () => {
        if (!mounted.current) return;
        setEnteringTransition({ step, path });
        void navigate(path, { replace: true });
      },
      SWIPE_FRACTION,
    );
  };

  return (
    <motion.div
      ref={slide.onLayout}
      data-section-page=""
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={(e) => release(e, false)}
      onPointerCancel={(e) => release(e, true)}
      onLostPointerCapture={(e) => release(e, true)}
      // A claimed swipe must not end as a press on whatever is under the finger.
      onClickCapture={(e) => {
        if (slide.style.x.get() !== 0) e.stopPropagation();
      }}
      style={{ touchAction: "pan-y", ...style, x: slide.style.x, opacity: slide.style.opacity, scale: slide.style.scale }}
    >
      {children}
    </motion.div>
  );
}
