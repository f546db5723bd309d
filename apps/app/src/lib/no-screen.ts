// The route that stands in for a path whose screen is not built yet carries
// this handle, so the chrome can tell "nothing to draw" from a drawn screen.
export const NO_SCREEN = Object.freeze({ noScreen: true });
