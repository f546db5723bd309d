// The guided tour above every screen: the driver that follows the running
// step, the root coach layer (drawn in the root view's zoom) and the pill
// that continues a paused tour.
import { ROOT_HOST } from "@/components/coach";

import { CoachLayer, TourResumePill } from "./tour/CoachLayer";
import { TourDriver } from "./tour/TourDriver";

export function RootCoach() {
  return (
    <>
      <TourDriver />
      <CoachLayer hostId={ROOT_HOST} scaled />
      <TourResumePill />
    </>
  );
}
