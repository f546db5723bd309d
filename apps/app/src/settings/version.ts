// The version the build records in its manifest, or the first version when it records none.
export const APP_VERSION: string = __MORVANITH_VERSION__ || "0.1.0";
