// The profile, gamification and appearance sections of the settings screen.
// The text fields keep what is typed and are seeded once when the screen
// opens; switches, pills and descriptions always show the stored values.
import { useEffect, useId, useRef, useState, type CSSProperties } from "react";
import { useNavigate } from "react-router";

import { Segmented, SegmentedPills, Toggle } from "@/components/controls";
import { HelpHintSlot } from "@/components/hint-slot";
import { RowButton, RowDivider, SettingRow, SettingsGroup, SettingsSection } from "@/components/settings-rows";
import { formatHm, type TimeFormat } from "@/lib/day";
import { formatPercent } from "@/lib/languages";
import { useDevicePrefs } from "@/lib/prefs";
import { ledgerTotals } from "@/rules/ledger";
import { useAppStore } from "@/store";
import { themeAccent } from "@/theme/palettes";
import { Border, Functional, Surface, TextColor } from "@/theme";

import { formatDayStart, isCompleteDayStart, parseDayStart, parsePositive, scalePercent, stepUiScale } from "../rules";
import { SETTINGS_COPY, type SettingsCopy } from "../texts";
import { FontSettingRow, LanguagePicker } from "./OptionPicker";

type Notify = (text: string) => void;

export const THEME_ORDER = ["system", "light", "dark", "morvanith", "amber", "cool", "violet"] as const;
type ThemeId = (typeof THEME_ORDER)[number];

const THEME_KEYS: Readonly<Record<ThemeId, [keyof SettingsCopy, keyof SettingsCopy]>> = {
  system: ["themeSystem", "themeSystemDesc"],
  light: ["themeLight", "themeLightDesc"],
  dark: ["themeDark", "themeDarkDesc"],
  morvanith: ["themeMorvanith", "themeMorvanithDesc"],
  amber: ["themeAmber", "themeAmberDesc"],
  cool: ["themeCool", "themeCoolDesc"],
  violet: ["themeViolet", "themeVioletDesc"],
};

export function fieldStyle(width?: number): CSSProperties {
  return {
    width,
    height: 32,
    boxSizing: "border-box",
    padding: "0 8px",
    border: `1px solid ${Border.hairline}`,
    borderRadius: 8,
    background: Surface.canvas,
    color: TextColor.primary,
    fontSize: 15,
    textAlign: "right",
    outline: "none",
  };
}

export function ProfileSection() {
  const locale = useAppStore((s) => s.locale);
  const setProfileName = useAppStore((s) => s.setProfileName);
  const [nameText, setNameText] = useState(() => useAppStore.getState().profile.name);
  const navigate = useNavigate();
  const t = SETTINGS_COPY[locale];
  return (
    <SettingsSection title={t.profile}>
      <SettingsGroup>
        <SettingRow
          title={t.name}
          desc={t.nameHint}
          control={
            <input
              aria-label={t.name}
              value={nameText}
              placeholder={t.namePlaceholder}
              onChange={(e) => {
                setNameText(e.target.value);
                setProfileName(e.target.value);
              }}
              style={{ ...fieldStyle(220), maxWidth: "100%" }}
            />
          }
        />
        <RowDivider />
        <SettingRow title={t.account} desc={t.accountDesc} onPress={() => navigate("/account")} />
        <RowDivider />
        <SettingRow title={t.spheres} desc={t.spheresDesc} onPress={() => navigate("/spheres")} />
      </SettingsGroup>
    </SettingsSection>
  );
}

export function GamificationSection({ notify, narrow }: { notify: Notify; narrow: boolean }) {
  const locale = useAppStore((s) => s.locale);
  const settings = useAppStore((s) => s.settings);
  const updateSettings = useAppStore((s) => s.updateSettings);
  const applyManualPenalty = useAppStore((s) => s.applyManualPenalty);
  const timeFormat = useDevicePrefs((s) => s.timeFormat);
  const [penaltyAmountText, setPenaltyAmountText] = useState("20");
  const [dayStartText, setDayStartText] = useDayStartText(timeFormat);
  const [normWeightText, setNormWeightText] = useState(() => String(useAppStore.getState().settings.dailyNormWeight));
  const t = SETTINGS_COPY[locale];
  const accent = themeAccent(settings.theme).primary;

  const charge = () => {
    const amount = parsePositive(penaltyAmountText);
    if (amount === null) return;
    const { applied } = applyManualPenalty(amount, t.manualPenaltyNote);
    notify(applied > 0 ? t.penaltyCharged(applied) : t.nothingCharged);
  };

  const setEscrowEnabled = (enabled: boolean) => {
    if (!enabled) {
      const held = ledgerTotals(useAppStore.getState().ledger).heldXp;
      if (held > 0) notify(t.escrowPaidOut(held));
    }
    updateSettings({ escrow: { ...settings.escrow, enabled } });
  };

  const payout = String(settings.escrow.payoutPercent);
  return (
    <SettingsSection title={t.gamification}>
      <SettingsGroup>
        <SettingRow
          title={t.penalties}
          desc={settings.penaltiesEnabled ? t.penaltiesOnDesc : t.penaltiesOffDesc}
          control={<Toggle value={settings.penaltiesEnabled} onValueChange={(v) => updateSettings({ penaltiesEnabled: v })} accent={accent} label={t.penalties} />}
        />
        {settings.penaltiesEnabled ? (
          <>
            <RowDivider />
            <SettingRow
              title={t.manualPenalty}
              desc={t.manualPenaltyDesc}
              control={
                <div style={{ display: "flex", alignItems: "center", gap: 8 }}>
                  <input aria-label={t.manualPenalty} inputMode="numeric" value={penaltyAmountText} onChange={(e) => setPenaltyAmountText(e.target.value)} style={fieldStyle(64)} />
                  <RowButton label={t.charge} onPress={charge} />
                </div>
              }
            />
            <RowDivider />
            <SettingRow
              title={t.hardcoreBalance}
              desc={settings.hardcoreBalance ? t.hardcoreOnDesc : t.hardcoreOffDesc}
              control={<Toggle value={settings.hardcoreBalance} onValueChange={(v) => updateSettings({ hardcoreBalance: v })} accent={accent} label={t.hardcoreBalance} />}
            />
          </>
        ) : null}
        <RowDivider />
        <SettingRow
          title={t.escrow}
          help={<HelpHintSlot id="escrow" />}
          desc={settings.escrow.enabled ? t.escrowOnDesc(formatPercent(settings.escrow.payoutPercent, locale)) : t.escrowOffDesc}
          stacked={narrow}
          control={
            <div style={{ display: "flex", alignItems: "center", gap: 10 }}>
              <SegmentedPills
                options={[50, 70].map((p) => ({ key: String(p), label: formatPercent(p, locale) }))}
                value={payout}
                onChange={(key) => updateSettings({ escrow: { ...useAppStore.getState().settings.escrow, payoutPercent: Number(key) } })}
              />
              <Toggle value={settings.escrow.enabled} onValueChange={setEscrowEnabled} accent={accent} label={t.escrow} />
            </div>
          }
        />
        <RowDivider />
        <SettingRow
          title={t.qualityPrompt}
          desc={t.qualityPromptDesc}
          control={<Toggle value={settings.qualityPromptEnabled} onValueChange={(v) => updateSettings({ qualityPromptEnabled: v })} accent={accent} label={t.qualityPrompt} />}
        />
        <RowDivider />
        <SettingRow
          title={t.pauseMode}
          desc={t.pauseModeDesc}
          control={<Toggle value={!!settings.pauseMode} onValueChange={(v) => updateSettings({ pauseMode: v })} accent={accent} label={t.pauseMode} />}
        />
        <RowDivider />
        <SettingRow
          title={t.dayStart}
          desc={t.dayStartDesc}
          control={
            <CheckedField
              label={t.dayStart}
              text={dayStartText}
              setText={setDayStartText}
              width={timeFormat === "12h" ? 96 : 64}
              invalidText={t.dayStartInvalid}
              data-day-start=""
              accepts={(text) => parseDayStart(text, timeFormat, useAppStore.getState().settings.dayStartHour) !== null}
              complete={(text) => isCompleteDayStart(text, timeFormat)}
              save={(text) => {
                const hour = parseDayStart(text, timeFormat, useAppStore.getState().settings.dayStartHour);
                if (hour !== null) updateSettings({ dayStartHour: hour });
              }}
              stored={() => formatDayStart(useAppStore.getState().settings.dayStartHour, timeFormat)}
            />
          }
        />
        <RowDivider />
        <SettingRow
          title={t.normWeight}
          help={<HelpHintSlot id="loadNorm" />}
          desc={t.normWeightDesc}
          control={
            <CheckedField
              label={t.normWeight}
              text={normWeightText}
              setText={setNormWeightText}
              width={64}
              invalidText={t.normWeightInvalid}
              data-norm-weight=""
              accepts={(text) => parsePositive(text) !== null}
              save={(text) => {
                const n = parsePositive(text);
                if (n !== null) updateSettings({ dailyNormWeight: n });
              }}
              stored={() => String(useAppStore.getState().settings.dailyNormWeight)}
            />
          }
        />
      </SettingsGroup>
    </SettingsSection>
  );
}

/**
 * A field that saves only text it accepts: at once when the entry is finished
 * as it stands (`complete`), otherwise on Enter or on leaving the field. A
 * saved keystroke could be the start of a longer entry that is refused ("2"
 * of "25:99"), and the setting would move to a value nobody typed. While the
 * text cannot be saved it says so; on leaving the field it shows what is
 * stored, so the field never reads differently from the setting it edits.
 */
function CheckedField({
  label,
  text,
  setText,
  width,
  invalidText,
  accepts,
  complete,
  save,
  stored,
  ...rest
}: {
  label: string;
  text: string;
  setText: (text: string) => void;
  width: number;
  invalidText: string;
  accepts: (text: string) => boolean;
  complete?: (text: string) => boolean;
  save: (text: string) => void;
  stored: () => string;
  [data: `data-${string}`]: string;
}) {
  const [invalid, setInvalid] = useState(false);
  const messageId = useId();
  // The text not yet saved, so that leaving the screen while the field has
  // focus still keeps an accepted entry (a removed field gets no blur).
  const pending = useRef<string | null>(null);
  const latest = useRef({ accepts, save });
  latest.current = { accepts, save };
  const commit = (value: string) => {
    pending.current = null;
    if (accepts(value)) save(value);
  };
  useEffect(
    () => () => {
      const value = pending.current;
      if (value !== null && latest.current.accepts(value)) latest.current.save(value);
    },
    [],
  );
  return (
    <div style={{ display: "flex", flexDirection: "column", alignItems: "flex-end", gap: 4 }}>
      <input
        {...rest}
        aria-label={label}
        aria-invalid={invalid || undefined}
        aria-describedby={invalid ? messageId : undefined}
        inputMode="numeric"
        value={text}
        onChange={(e) => {
          const value = e.target.value;
          setText(value);
          setInvalid(!accepts(value));
          if (complete?.(value) && accepts(value)) commit(value);
          else pending.current = value;
        }}
        onKeyDown={(e) => {
          if (e.key !== "Enter" || e.nativeEvent.isComposing) return;
          if (pending.current !== null) commit(pending.current);
          if (!invalid) setText(stored());
        }}
        onBlur={() => {
          if (pending.current !== null) commit(pending.current);
          setText(stored());
          setInvalid(false);
        }}
        style={{ ...fieldStyle(width), borderColor: invalid ? Functional.danger : Border.hairline }}
      />
      {invalid ? (
        <span id={messageId} role="status" style={{ fontSize: 12, lineHeight: "16px", color: Functional.danger, textAlign: "right" }}>
          {invalidText}
        </span>
      ) : null}
    </div>
  );
}

/**
 * The day-start field's text: seeded when the screen opens and rewritten
 * only when the time format changes, never while the user types.
 */
function useDayStartText(format: TimeFormat): [string, (text: string) => void] {
  const [state, setState] = useState(() => ({ format, text: formatDayStart(useAppStore.getState().settings.dayStartHour, format) }));
  if (state.format !== format) {
    const next = { format, text: formatDayStart(useAppStore.getState().settings.dayStartHour, format) };
    setState(next);
    return [next.text, (text) => setState({ format, text })];
  }
  return [state.text, (text) => setState({ format, text })];
}

export function AppearanceSection({ narrow }: { narrow: boolean }) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const uiScale = useAppStore((s) => s.settings.uiScale);
  const updateSettings = useAppStore((s) => s.updateSettings);
  const setLocale = useAppStore((s) => s.setLocale);
  const timeFormat = useDevicePrefs((s) => s.timeFormat);
  const setTimeFormat = useDevicePrefs((s) => s.setTimeFormat);
  const [languageOpen, setLanguageOpen] = useState(false);
  const [fontOpen, setFontOpen] = useState(false);
  const t = SETTINGS_COPY[locale];
  const current = (THEME_ORDER as readonly string[]).includes(theme as string) ? (theme as ThemeId) : "system";

  const chooseTheme = (id: string) => {
    if (id !== useAppStore.getState().settings.theme) updateSettings({ theme: id as ThemeId });
  };
  const scaleButton = (label: string, direction: 1 | -1, name: string) => (
    <button
      type="button"
      aria-label={name}
      onClick={() => updateSettings({ uiScale: stepUiScale(useAppStore.getState().settings.uiScale, direction) })}
      style={{ width: 32, height: 32, border: 0, borderRadius: 8, background: Surface.hover, color: TextColor.primary, fontSize: 17, cursor: "pointer" }}
    >
      {label}
    </button>
  );

  return (
    <SettingsSection title={t.appearance} raised={languageOpen || fontOpen}>
      <SettingsGroup clip={false}>
        <SettingRow
          title={t.theme}
          desc={t[THEME_KEYS[current][1]] as string}
          stacked={narrow}
          control={<SegmentedPills options={THEME_ORDER.map((id) => ({ key: id, label: t[THEME_KEYS[id][0]] as string }))} value={current} onChange={chooseTheme} />}
        />
        <RowDivider />
        <SettingRow
          title={t.uiScale}
          desc={narrow ? t.uiScaleDescTouch : t.uiScaleDesc}
          control={
            <div style={{ display: "flex", alignItems: "center", gap: 8 }}>
              {scaleButton("\u2212", -1, `${t.uiScale} \u2212`)}
              <span data-ui-scale="" style={{ minWidth: 52, textAlign: "center", fontSize: 15, color: TextColor.primary, fontVariantNumeric: "tabular-nums" }}>
                {formatPercent(scalePercent(uiScale), locale)}
              </span>
              {scaleButton("+", 1, `${t.uiScale} +`)}
            </div>
          }
        />
        <RowDivider />
        <div style={{ position: "relative", zIndex: fontOpen ? 40 : undefined }}>
          <FontSettingRow onOpenChange={setFontOpen} />
        </div>
        <RowDivider />
        <SettingRow
          title={t.timeFormat}
          desc={t.timeFormatDesc}
          stacked={narrow}
          control={
            <Segmented
              items={[
                { id: "24h", label: formatHm("13:00", "24h") },
                { id: "12h", label: formatHm("13:00", "12h") },
              ]}
              value={timeFormat}
              onChange={(id) => setTimeFormat(id as TimeFormat)}
            />
          }
        />
        <RowDivider />
        <div style={{ position: "relative", zIndex: languageOpen ? 40 : undefined }}>
          <SettingRow
            title={t.language}
            desc={t.languageDesc}
            control={<LanguagePicker value={locale} onChange={(l) => void setLocale(l)} onOpenChange={setLanguageOpen} label={t.language} />}
          />
        </div>
      </SettingsGroup>
    </SettingsSection>
  );
}
