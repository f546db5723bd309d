// The program's version, as the settings and about screens show it.
export { APP_VERSION } from "@/lib/version";
