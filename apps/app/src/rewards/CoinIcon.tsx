// The coin: a gold disc with an inner ring, sized like text.
import { Functional } from "@/theme";

export function CoinIcon({ size = 16, color = Functional.xpGold }: { size?: number; color?: string }) {
  return (
    <svg width={size} height={size} viewBox="0 0 24 24" aria-hidden="true" style={{ flexShrink: 0, display: "block" }}>
      <circle cx="12" cy="12" r="10" fill={color} />
      <circle cx="12" cy="12" r="6.5" fill="none" stroke="rgba(255,255,255,0.55)" strokeWidth="1.6" />
      <path d="M12 8.6v6.8" stroke="rgba(255,255,255,0.75)" strokeWidth="1.8" strokeLinecap="round" />
    </svg>
  );
}
