// Which tour sections the start dialog has switched on, kept in tour order.
export function toggleSection(selected: readonly string[], id: string, order: readonly string[]): string[] {
  const on = new Set(selected);
  if (on.has(id)) on.delete(id);
  else on.add(id);
  return order.filter((s) => on.has(s));
}
