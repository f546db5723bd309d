// The application manifest values the page reads at run time.
import { APP_VERSION } from "@/lib/version";

export { APP_VERSION };

export const APP_MANIFEST = {
  name: "morvanith",
  slug: "morvanith",
  scheme: "morvanith",
  version: APP_VERSION,
  orientation: "portrait",
  userInterfaceStyle: "automatic",
  web: { output: "single", shortName: "morvanith", name: "morvanith", backgroundColor: "#F5F5F7" },
  platforms: ["ios", "android", "web"],
} as const;
