// The phone layout's chrome as the composition root mounts it.
export { BottomTabBar } from "./BottomTabBar";
export { MobileTopBar } from "./MobileTopBar";
