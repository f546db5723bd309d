// "New item" screens are drawn over the list the user came from.
const OVERLAY = /(?:^|\/)(?:tasks|goals|habits|rewards)\/new\/?$/;

export function isOverlayRoute(pathOrName: string): boolean {
  return OVERLAY.test(pathOrName);
}
