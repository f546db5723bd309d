// The program's version: one source, the repository's VERSION file, which
// the build writes in (a build without it fails) and the native build reads too.
export const APP_VERSION: string = __MORVANITH_VERSION__;
