// The product's legal links and texts. Addresses are deployment settings.
import type { Locale } from "@/lib/languages";

export const SITE_URL = "https://morvanith.app";
export const PRIVACY_URL = `${SITE_URL}/privacy`;
export const TERMS_URL = `${SITE_URL}/terms`;
export const REFUND_URL = `${SITE_URL}/refund`;
export const SUPPORT_EMAIL = "support@morvanith.app";
export const AUTHORS: readonly { name: string; url: string }[] = [
  { name: "hestrovale", url: SITE_URL },
  { name: "morvanith", url: SITE_URL },
];

type LegalText = {
  section: string;
  privacy: string;
  terms: string;
  refund: string;
  agreeStart: string;
  agreeGoogleStart: string;
  termsLink: string;
  agreeMid: string;
  privacyLink: string;
};

export const LEGAL_STR: Readonly<Record<Locale, LegalText>> = {
  en: {
    section: "Legal",
    privacy: "Privacy Policy",
    terms: "Terms of Service",
    refund: "Refund Policy",
    agreeStart: "By creating an account you agree to the",
    agreeGoogleStart: "By continuing with Google you agree to the",
    termsLink: "Terms",
    agreeMid: "and the",
    privacyLink: "Privacy Policy",
  },
  ru: {
    section: "Юридическая информация",
    privacy: "Политика конфиденциальности",
    terms: "Условия использования",
    refund: "Политика возврата",
    agreeStart: "Создавая аккаунт, ты соглашаешься с",
    agreeGoogleStart: "Продолжая с Google, ты соглашаешься с",
    termsLink: "Условиями использования",
    agreeMid: "и",
    privacyLink: "Политикой конфиденциальности",
  },
  uk: {
    section: "Юридична інформація",
    privacy: "Політика конфіденційності",
    terms: "Умови використання",
    refund: "Політика повернення коштів",
    agreeStart: "Створюючи акаунт, ти погоджуєшся з",
    agreeGoogleStart: "Продовжуючи з Google, ти погоджуєшся з",
    termsLink: "Умовами використання",
    agreeMid: "і",
    privacyLink: "Політикою конфіденційності",
  },
  ro: {
    section: "Informații legale",
    privacy: "Politica de confidențialitate",
    terms: "Termeni și condiții",
    refund: "Politica de rambursare",
    agreeStart: "Creând un cont, ești de acord cu",
    agreeGoogleStart: "Continuând cu Google, ești de acord cu",
    termsLink: "Termenii și condițiile",
    agreeMid: "și",
    privacyLink: "Politica de confidențialitate",
  },
  de: {
    section: "Rechtliches",
    privacy: "Datenschutzerklärung",
    terms: "Nutzungsbedingungen",
    refund: "Erstattungsrichtlinie",
    agreeStart: "Wenn du ein Konto erstellst, akzeptierst du die",
    agreeGoogleStart: "Wenn du mit Google fortfährst, akzeptierst du die",
    termsLink: "Nutzungsbedingungen",
    agreeMid: "und die",
    privacyLink: "Datenschutzerklärung",
  },
  fr: {
    section: "Mentions légales",
    privacy: "Politique de confidentialité",
    terms: "Conditions d'utilisation",
    refund: "Politique de remboursement",
    agreeStart: "En créant un compte, tu acceptes les",
    agreeGoogleStart: "En continuant avec Google, tu acceptes les",
    termsLink: "Conditions d'utilisation",
    agreeMid: "et la",
    privacyLink: "Politique de confidentialité",
  },
  es: {
    section: "Legal",
    privacy: "Política de privacidad",
    terms: "Términos del servicio",
    refund: "Política de reembolso",
    agreeStart: "Al crear una cuenta, aceptas los",
    agreeGoogleStart: "Al continuar con Google, aceptas los",
    termsLink: "Términos",
    agreeMid: "y la",
    privacyLink: "Política de privacidad",
  },
};
