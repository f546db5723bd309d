export { default } from "@/settings/LicensesScreen";
