/** The program version, from the repository's VERSION file at build time. */
declare const __MORVANITH_VERSION__: string;
