// Every amount of the game is rounded the same way: to the nearest whole
// number, halves toward positive infinity (2.5 → 3, −2.5 → −2). That is what
// Math.round does; the wrapper only keeps −0 out of stored amounts, where it
// would compare unequal with Object.is and print oddly in tests.
export function roundHalfUp(x: number): number {
  return Math.round(x) + 0;
}
