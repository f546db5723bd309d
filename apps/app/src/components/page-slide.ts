// The sideways page animation shared by screens that page through neighbours
// (schedule days, progress sections): a page leaves in the swipe's direction
// and the next one comes in from the other side, or follows the finger while a
// swipe is still undecided. The values are motion values, so a drag moves the
// page without re-rendering the screen.
import { animate, useMotionValue, useReducedMotion, type MotionValue } from "motion/react";
import { useMemo, useRef, type RefCallback } from "react";

export type SlideDirection = "next" | "prev";

/** The width a page is taken to have until its first layout. */
export const DEFAULT_PAGE_WIDTH = 360;

/** −1 for "next" (the page moves left, its successor comes from the right), +1 for "prev". */
export function slideSign(direction: SlideDirection): -1 | 1 {
  return direction === "next" ? -1 : 1;
}

/** Where an entering page starts: half the leaving distance, on the side it comes from. */
export function enterOffset(direction: SlideDirection, width: number, fraction: number): number {
  return -slideSign(direction) * width * fraction * 0.5;
}

/** Where a leaving page ends. */
export function leaveOffset(direction: SlideDirection, width: number, fraction: number): number {
  return slideSign(direction) * width * fraction;
}

/** A following page fades with distance, never below half. */
export function followOpacity(offset: number, width: number): number {
  return 1 - Math.min(0.5, Math.abs(offset) / width);
}

const easeOutCubic = [0.33, 1, 0.68, 1] as const;
const easeInQuad = [0.11, 0, 0.5, 0] as const;
const ENTER_MS = 220;
const LEAVE_MS = 140;
const SWAP_OUT_MS = 90;
const SWAP_IN_MS = 200;

export type PageSlideStyle = { x: MotionValue<number>; opacity: MotionValue<number>; scale: MotionValue<number> };

export type PageSlide = {
  /** For the page's `motion` element. */
  style: PageSlideStyle;
  /** For the page element's `ref`: measures its width now and whenever it changes. */
  onLayout: RefCallback<HTMLElement>;
  slide: (direction: SlideDirection, change: () => void, fraction?: number) => void;
  leave: (direction: SlideDirection, done: () => void, fraction?: number) => void;
  enter: (direction: SlideDirection, fraction?: number, startTransparent?: boolean) => void;
  swap: (change: () => void) => void;
  follow: (offset: number) => void;
  settle: () => void;
};

type Running = { stop: () => void; finished: Promise<unknown> };

export function usePageSlide(): PageSlide {
  const x = useMotionValue(0);
  const opacity = useMotionValue(1);
  const scale = useMotionValue(1);
  const reduced = useReducedMotion() ?? false;
  const reducedRef = useRef(reduced);
  reducedRef.current = reduced;
  const width = useRef(DEFAULT_PAGE_WIDTH);
  const running = useRef<Running[]>([]);
  const observer = useRef<ResizeObserver | null>(null);

  return useMemo<PageSlide>(() => {
    // A new movement replaces the one under way, so a quick second swipe
    // never leaves two animations pulling at one value.
    const stopAll = () => {
      for (const a of running.current) a.stop();
      running.current = [];
    };
    const track = (...animations: Running[]): Promise<boolean> => {
      running.current = animations;
      return Promise.all(animations.map((a) => a.finished)).then(
        () => running.current === animations,
        () => false,
      );
    };

    const enter: PageSlide["enter"] = (direction, fraction = 0.5, startTransparent = false) => {
      if (reducedRef.current) return;
      stopAll();
      x.jump(enterOffset(direction, width.current, fraction));
      if (startTransparent) opacity.jump(0);
      void track(animate(x, 0, { duration: ENTER_MS / 1000, ease: easeOutCubic }), animate(opacity, 1, { duration: ENTER_MS / 1000, ease: easeOutCubic }));
    };

    const leave: PageSlide["leave"] = (direction, done, fraction = 0.5) => {
      stopAll();
      if (reducedRef.current) {
        x.jump(0);
        opacity.jump(1);
        done();
        return;
      }
      void track(
        animate(x, leaveOffset(direction, width.current, fraction), { duration: LEAVE_MS / 1000, ease: easeInQuad }),
        animate(opacity, 0, { duration: LEAVE_MS / 1000, ease: easeInQuad }),
      ).then((current) => {
        // An interrupted leave (a new swipe, an unmount) must not change the page.
        if (current) done();
      });
    };

    const slide: PageSlide["slide"] = (direction, change, fraction = 0.5) => {
      leave(
        direction,
        () => {
          change();
          enter(direction, fraction);
        },
        fraction,
      );
    };

    const swap: PageSlide["swap"] = (change) => {
      stopAll();
      if (reducedRef.current) {
        change();
        return;
      }
      void track(animate(opacity, 0, { duration: SWAP_OUT_MS / 1000, ease: easeInQuad }), animate(scale, 0.98, { duration: SWAP_OUT_MS / 1000, ease: easeInQuad })).then(
        (current) => {
          if (!current) return;
          change();
          x.jump(0);
          void track(animate(opacity, 1, { duration: SWAP_IN_MS / 1000, ease: easeOutCubic }), animate(scale, 1, { duration: SWAP_IN_MS / 1000, ease: easeOutCubic }));
        },
      );
    };

    const follow: PageSlide["follow"] = (offset) => {
      if (reducedRef.current) return;
      stopAll();
      x.jump(offset);
      opacity.jump(followOpacity(offset, width.current));
    };

    const settle: PageSlide["settle"] = () => {
      stopAll();
      void track(animate(x, 0, { type: "spring" }), animate(opacity, 1, { duration: ENTER_MS / 1000 }));
    };

    const onLayout: RefCallback<HTMLElement> = (el) => {
      observer.current?.disconnect();
      observer.current = null;
      if (!el) {
        stopAll();
        return;
      }
      const measure = () => {
        const w = el.getBoundingClientRect().width;
        if (w > 0) width.current = w;
      };
      measure();
      if (typeof ResizeObserver === "function") {
        observer.current = new ResizeObserver(measure);
        observer.current.observe(el);
      }
    };

    return { style: { x, opacity, scale }, onLayout, slide, leave, enter, swap, follow, settle };
  }, [x, opacity, scale]);
}
