// What other features take from the reward shop.
export { CoinIcon } from "./CoinIcon";
