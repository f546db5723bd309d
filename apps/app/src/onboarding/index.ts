// What other features take from onboarding: the shared penalties-off wording.
export { PENALTIES_OFF_COPY } from "./hint-texts";
