// The product's mark: two nested triangles.
import { useId } from "react";

import { Typography } from "@/theme/fonts";
import { IS_BETA, Radius } from "@/theme/tokens";
import { accentTint, themeAccent } from "@/theme/palettes";

import { BETA_LABEL } from "./brand";

export function BrandMark({ size, mono, on = "dark" }: { size: number; mono?: string; on?: "dark" | "light" }) {
  const id = useId().replace(/:/g, "");
  if (mono) {
    return (
      <svg width={size} height={size} viewBox="0 0 64 64" aria-hidden="true">
        <path d="M32 10 L58 54 H6 Z" fill={mono} />
      </svg>
    );
  }
  if (size < 16) {
    const [base, highlight] = on === "light" ? ["#3D557E", "#121A26"] : ["#6284B6", "#DCE8FA"];
    return (
      <svg width={size} height={size} viewBox="0 0 64 64" aria-hidden="true">
        <path d="M32 10 L58 54 H6 Z" fill={base} />
        <path d="M32 33 L45 54 H19 Z" fill={highlight} />
      </svg>
    );
  }
  return (
    <svg width={size} height={size} viewBox="0 0 64 64" aria-hidden="true">
      <defs>
        <linearGradient id={`${id}r`} gradientUnits="userSpaceOnUse" x1="32" y1="10" x2="58" y2="54">
          <stop offset="0" stopColor="#E5EFFF" />
          <stop offset="1" stopColor="#6284B6" />
        </linearGradient>
        <linearGradient id={`${id}l`} gradientUnits="userSpaceOnUse" x1="6" y1="54" x2="32" y2="10">
          <stop offset="0" stopColor="#344F7C" />
          <stop offset="1" stopColor="#BFD5F6" />
        </linearGradient>
        <linearGradient id={`${id}i`} gradientUnits="userSpaceOnUse" x1="19" y1="54" x2="45" y2="32">
          <stop offset="0" stopColor="#6284B6" />
          <stop offset="1" stopColor="#E5EFFF" />
        </linearGradient>
      </defs>
      <path d="M32 10 L58 54 H32 Z" fill={`url(#${id}r)`} />
      <path d="M32 10 L6 54 H32 Z" fill={`url(#${id}l)`} />
      <path d="M32 33 L45 54 H19 Z" fill={`url(#${id}i)`} />
    </svg>
  );
}

export function BetaPill({ theme, style }: { theme?: unknown; style?: React.CSSProperties }) {
  if (!IS_BETA) return null;
  return (
    <span
      data-beta-pill=""
      style={{
        ...Typography.caption,
        fontWeight: 600,
        letterSpacing: "normal",
        background: accentTint(theme),
        color: themeAccent(theme).primary,
        borderRadius: Radius.chip,
        padding: "0 6px",
        ...style,
      }}
    >
      {BETA_LABEL}
    </span>
  );
}
