// One icon of the Material Symbols font (drawn by its ligature name), sized and
// coloured like text. The font face and the .morvanith-icon class live in the
// theme's fonts.css.

import type { CSSProperties } from "react";

export type IconProps = {
  /** Ligature name of the symbol, e.g. "trending_up". */
  name: string;
  size?: number;
  color?: string;
  /** The filled variant of the symbol. */
  filled?: boolean;
  /** Announced to screen readers; without it the icon is decoration. */
  label?: string;
  className?: string;
  style?: CSSProperties;
};

export function Icon({ name, size = 20, color, filled = false, label, className, style }: IconProps) {
  return (
    <span
      className={className ? `morvanith-icon ${className}` : "morvanith-icon"}
      style={{
        fontSize: size,
        width: size,
        height: size,
        color,
        overflow: "hidden",
        fontVariationSettings: filled ? "'FILL' 1" : undefined,
        ...style,
      }}
      role={label ? "img" : undefined}
      aria-label={label}
      aria-hidden={label ? undefined : true}
    >
      {name}
    </span>
  );
}
