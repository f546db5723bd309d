// The application manifest values the page reads at run time.
export const APP_MANIFEST = {
  name: "morvanith",
  slug: "morvanith",
  scheme: "morvanith",
  version: __MORVANITH_VERSION__,
  orientation: "portrait",
  userInterfaceStyle: "automatic",
  web: { output: "single", shortName: "morvanith", name: "morvanith", backgroundColor: "#F5F5F7" },
  platforms: ["ios", "android", "web"],
} as const;

export const APP_VERSION: string = APP_MANIFEST.version || "0.1.0";
