// The welcome's first page: the brand mark gliding up from the middle of the
// window, the product's name and tagline, and the language choice.
import { animate, motion, useMotionValue, useReducedMotion } from "motion/react";
import { useLayoutEffect, useRef, useState } from "react";

import { BetaPill, BrandMark } from "@/components/BrandMark";
import { BRAND_LABEL, BRAND_NAME } from "@/components/brand";
import { Flag } from "@/components/Flag";
import { LOCALE_OPTIONS, type Locale } from "@/lib/languages";
import { introRise } from "@/lib/motion";
import { useAppStore } from "@/store";
import { accentTint, Surface, TextColor, themeAccent, Typography } from "@/theme";

import type { WelcomeText } from "../welcome-texts";

const MARK_SIZE = 76;
const RISE_BASE = 150;
const easeOutCubic = [0.33, 1, 0.68, 1] as const;

function noRise() {
  return { initial: false as const, animate: undefined };
}

export function IntroPage({
  locale,
  text,
  animateIn,
  onShown,
  onChoose,
}: {
  locale: Locale;
  text: WelcomeText;
  /** Only the first showing plays the entrance; a return by Back arrives by the page slide alone. */
  animateIn: boolean;
  onShown: () => void;
  onChoose: (locale: Locale) => void;
}) {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme).primary;
  const tint = accentTint(theme);
  const reduced = useReducedMotion() ?? false;
  const page = useRef<HTMLDivElement | null>(null);
  const mark = useRef<HTMLDivElement | null>(null);
  const y = useMotionValue(0);
  const [play] = useState(animateIn);
  const [hover, setHover] = useState<Locale | null>(null);

  useLayoutEffect(() => {
    onShown();
    if (!play || reduced || !page.current || !mark.current) return;
    // Start from the window's middle: the offset between the page's centre and the mark's laid-out centre.
    const box = page.current.getBoundingClientRect();
    const at = mark.current.getBoundingClientRect();
    y.jump(box.top + box.height / 2 - (at.top + at.height / 2));
    const glide = animate(y, 0, { delay: 0.15, duration: 0.65, ease: easeOutCubic });
    return () => glide.stop();
    // Measured once, on the first layout of the page.
  }, []);

  const rise = (i: number) => (play ? introRise(i, RISE_BASE) : noRise());

  return (
    // The credits sit at the foot of the window while everything fits, and after the list when it scrolls.
    <div ref={page} data-welcome-intro="" style={{ flex: 1, minHeight: 0, overflowY: "auto", display: "flex", flexDirection: "column", alignItems: "center" }}>
      <div
        style={{
          flex: "1 0 auto",
          padding: "12px 24px 8px",
          display: "flex",
          flexDirection: "column",
          alignItems: "center",
          justifyContent: "center",
          width: "100%",
          boxSizing: "border-box",
        }}
      >
        <motion.div
          ref={mark}
          initial={play ? { opacity: 0 } : false}
          animate={{ opacity: 1, transition: { duration: 0.3 } }}
          style={{ y, width: MARK_SIZE, height: MARK_SIZE, marginBottom: 12, flexShrink: 0 }}
        >
          <BrandMark size={MARK_SIZE} />
        </motion.div>
        <motion.div {...rise(0)} aria-label={BRAND_LABEL} role="heading" aria-level={1} style={{ display: "flex", alignItems: "center", gap: 8 }}>
          <span aria-hidden style={{ ...Typography.h1, color: TextColor.primary }}>
            {BRAND_NAME}
          </span>
          <BetaPill theme={theme} />
        </motion.div>
        <motion.p {...rise(1)} style={{ ...Typography.body, color: TextColor.secondary, textAlign: "center", textWrap: "balance", maxWidth: 320, margin: "6px 0 0" }}>
          {text.introTagline}
        </motion.p>
        <motion.div {...rise(2)} style={{ width: "100%", maxWidth: 320, marginTop: 32, display: "flex", flexDirection: "column" }}>
          <div style={{ ...Typography.smallMed, color: TextColor.secondary, textAlign: "center", marginBottom: 6 }}>{text.introLanguage}</div>
          {LOCALE_OPTIONS.map((option) => {
            const current = option.id === locale;
            return (
              <button
                key={option.id}
                type="button"
                lang={option.id}
                aria-pressed={current}
                data-welcome-locale={option.id}
                onClick={() => onChoose(option.id)}
                onPointerEnter={() => setHover(option.id)}
                onPointerLeave={() => setHover(null)}
                style={{
                  height: 52,
                  display: "flex",
                  alignItems: "center",
                  gap: 12,
                  padding: "0 16px",
                  flexShrink: 0,
                  border: 0,
                  borderRadius: 12,
                  cursor: "pointer",
                  background: current ? tint : hover === option.id ? Surface.hover : "transparent",
                  color: current ? accent : TextColor.primary,
                  ...Typography.bodyMed,
                  fontWeight: current ? 600 : 500,
                }}
              >
                <Flag locale={option.id} size={20} />
                <span>{option.name}</span>
              </button>
            );
          })}
        </motion.div>
      </div>
      <motion.div {...rise(3)} data-welcome-credits="" style={{ flexShrink: 0, padding: "4px 24px 16px", textAlign: "center", ...Typography.caption, color: TextColor.muted }}>
        {text.credits}
      </motion.div>
    </div>
  );
}
