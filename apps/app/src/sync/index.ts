// What other features use of sync: the password-protected export format.
export { canExportProtected, decryptExport, encryptExport, InvalidExportFormatError, isEncryptedExport, MIN_EXPORT_PASSWORD_LEN } from "./export";
