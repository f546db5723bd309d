// The entrance every layer plays once when it mounts.
import { motion, type HTMLMotionProps } from "motion/react";

import { Duration, Spring } from "@/lib/motion";

export type RevealOptions = {
  fromOpacity?: number;
  fromScale?: number;
  fromX?: number;
  fromY?: number;
  duration?: number;
  spring?: boolean;
  delay?: number;
};

/** The motion props of a reveal: the start values and the transition to the rest state. */
export function useReveal({ fromOpacity = 0, fromScale = 1, fromX = 0, fromY = 0, duration = Duration.base, spring = false, delay = 0 }: RevealOptions = {}) {
  return {
    initial: { opacity: fromOpacity, scale: fromScale, x: fromX, y: fromY },
    animate: { opacity: 1, scale: 1, x: 0, y: 0 },
    transition: spring
      ? { type: "spring" as const, ...Spring.snappy, delay: delay > 0 ? delay / 1000 : 0 }
      : { duration: duration / 1000, ease: "easeOut" as const, delay: delay > 0 ? delay / 1000 : 0 },
  };
}

export function RevealView({ fromOpacity, fromScale, fromX, fromY, duration, spring, delay, ...rest }: RevealOptions & HTMLMotionProps<"div">) {
  const reveal = useReveal({ fromOpacity, fromScale, fromX, fromY, duration, spring, delay });
  return <motion.div {...reveal} {...rest} />;
}

export function RevealPressable({ fromOpacity, fromScale, fromX, fromY, duration, spring, delay, ...rest }: RevealOptions & HTMLMotionProps<"button">) {
  const reveal = useReveal({ fromOpacity, fromScale, fromX, fromY, duration, spring, delay });
  return <motion.button type="button" {...reveal} {...rest} />;
}
