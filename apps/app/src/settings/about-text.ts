// The About screen's closing line: the year and every author, in list order.
export function closingLine(year: number, authors: readonly { name: string }[]): string {
  return `\u00a9 ${year} ${authors.map((a) => a.name).join(", ")}`;
}
