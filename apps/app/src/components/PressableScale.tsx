// A button that shrinks under the pointer and dims while pressed.
import { motion, type HTMLMotionProps } from "motion/react";
import { useState, type CSSProperties } from "react";

import { Duration, Spring } from "@/lib/motion";

export type PressableScaleProps = Omit<HTMLMotionProps<"button">, "style"> & {
  scaleTo?: number;
  style?: CSSProperties;
  hoverStyle?: CSSProperties;
};

export function PressableScale({ scaleTo = 0.96, style, hoverStyle, onPointerDown, onPointerUp, onPointerLeave, onPointerEnter, ...rest }: PressableScaleProps) {
  const [pressed, setPressed] = useState(false);
  const [hovered, setHovered] = useState(false);
  const merged: CSSProperties = { ...style, ...(hovered ? hoverStyle : null) };
  const baseOpacity = typeof merged.opacity === "number" ? merged.opacity : 1;
  const { opacity: _opacity, ...styleWithoutOpacity } = merged;
  return (
    <motion.button
      type="button"
      {...rest}
      style={styleWithoutOpacity as HTMLMotionProps<"button">["style"]}
      animate={{ scale: pressed ? scaleTo : 1, opacity: baseOpacity * (pressed ? 0.7 : 1) }}
      transition={{
        scale: { type: "spring", ...(pressed ? Spring.press : Spring.release) },
        opacity: { duration: (pressed ? Duration.fast : Duration.base) / 1000 },
      }}
      onPointerDown={(e) => {
        setPressed(true);
        onPointerDown?.(e);
      }}
      onPointerUp={(e) => {
        setPressed(false);
        onPointerUp?.(e);
      }}
      onPointerLeave={(e) => {
        setPressed(false);
        setHovered(false);
        onPointerLeave?.(e);
      }}
      onPointerEnter={(e) => {
        setHovered(true);
        onPointerEnter?.(e);
      }}
    />
  );
}

/** The animatable button both press helpers build on. */
export const AnimatedPressable = motion.button;

/** Scale-only press feedback (no dimming): motion props for any animatable element. */
export function usePressScale(scale = 0.94) {
  return {
    whileTap: { scale },
    transition: { type: "spring" as const, ...Spring.press },
  };
}
