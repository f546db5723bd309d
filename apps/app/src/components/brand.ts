// The product's name as the interface shows it.
import { IS_BETA } from "@/theme/tokens";

export const BRAND_NAME = "morvanith";
export const BETA_LABEL = "Beta";
export const BRAND_LABEL = IS_BETA ? `${BRAND_NAME} ${BETA_LABEL}` : BRAND_NAME;
