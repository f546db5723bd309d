// The navigator's slot: renders the current screen, and an overlay route over
// the screen the user came from.
import { useRef } from "react";
import { useLocation, useMatches, useNavigate, useOutlet } from "react-router";

import { NO_SCREEN } from "@/lib/no-screen";

import { CloseRequestProvider, useCloseRequestSlot } from "@/components/close-request";
import { CoachScope } from "@/components/coach";
import { ModalLayer } from "@/components/Modal";
import { isOverlayRoute } from "@/lib/overlay-routes";
import { ZoomBlock } from "@/components/zoom";

export { isOverlayRoute } from "@/lib/overlay-routes";

export function OverlaySlot() {
  const outlet = useOutlet();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const beneath = useRef<{ element: React.ReactNode; path: string } | null>(null);
  const closeRequest = useCloseRequestSlot();
  const matches = useMatches();
  // A creation path whose screen is not built yet draws nothing, so it gets no
  // layer either: an empty full-window layer would swallow every click.
  const hasScreen = matches[matches.length - 1]?.handle !== NO_SCREEN;
  const overlay = isOverlayRoute(pathname);
  if (!overlay) beneath.current = { element: outlet, path: pathname };
  const base = overlay ? beneath.current : { element: outlet };
  // The base keeps its place in the tree whether or not an overlay is open, so
  // the list under a form keeps its state and scroll position.
  return (
    <>
      <div data-route-base="" style={{ position: "relative", flex: 1, minHeight: 0, display: "flex", flexDirection: "column" }}>
        {base?.element ?? null}
      </div>
      {overlay && hasScreen ? (
        <ModalLayer
          onClose={() => {
            // Escape asks the screen first, as its close button would: a
            // filled form asks before it drops what was typed.
            if (closeRequest.current) closeRequest.current();
            else if (beneath.current) void navigate(-1);
            else void navigate(pathname.replace(/\/new\/?$/, ""), { replace: true });
          }}
          zIndex={900}
        >
          <CloseRequestProvider slot={closeRequest}>
            <CoachScope>
              <ZoomBlock>
                <div data-overlay-route="" style={{ position: "absolute", inset: 0, display: "flex", flexDirection: "column" }}>
                  {outlet}
                </div>
              </ZoomBlock>
            </CoachScope>
          </CloseRequestProvider>
        </ModalLayer>
      ) : null}
    </>
  );
}
