// Large whole numbers on the progress screens: digits in threes from the
// right, joined by a thin space in every language, so 12 345 never wraps
// apart and never reads as a decimal in languages that use a comma or a dot.
const THIN_SPACE = "\u2009";

export function groupThousands(n: number): string {
  if (!Number.isFinite(n)) return String(n);
  const whole = Math.trunc(n);
  const digits = String(Math.abs(whole));
  const grouped = digits.replace(/\B(?=(\d{3})+(?!\d))/g, THIN_SPACE);
  return whole < 0 ? `-${grouped}` : grouped;
}
