export * from "@/theme/palettes";
export * from "@/theme/tokens";
export * from "@/theme/fonts";
