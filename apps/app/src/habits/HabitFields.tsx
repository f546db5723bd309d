// The habit form's fields, shared by the edit modal and the new-habit screen:
// name and description; the sphere; polarity, cadence and the XP or penalty.
import { useState, type CSSProperties, type RefCallback } from "react";

import { SegmentedPills } from "@/components/controls";
import { FieldLabel, SpherePicker, textInputStyle } from "@/components/fields";
import type { Locale } from "@/lib/languages";
import { weekdayShort } from "@/lib/texts";
import { useAppStore } from "@/store";
import { accentTint, Border, Radius, Surface, TextColor, Typography, themeAccent } from "@/theme";
import type { LifeSphere } from "@/types/records";

import { cardStyle, Hairline } from "./frame";
import { toggleDay, type CadenceKind, type HabitFormValues } from "./rules";
import type { HabitFormTexts } from "./texts";
import { TITLE_MAX } from "@/rules/limits";

export type HabitFieldTargets = {
  name?: RefCallback<HTMLInputElement>;
  polarity?: RefCallback<HTMLDivElement>;
  cadence?: RefCallback<HTMLDivElement>;
};

export const inputStyle: CSSProperties = textInputStyle;

export const numberStyle: CSSProperties = {
  ...inputStyle,
  width: 72,
  textAlign: "right",
  fontVariantNumeric: "tabular-nums",
  flexShrink: 0,
};

const rowStyle: CSSProperties = { display: "flex", alignItems: "center", justifyContent: "space-between", gap: 12, padding: "10px 14px", flexWrap: "wrap" };

export function HabitFields({
  values,
  onChange,
  spheres,
  texts,
  locale,
  targets = {},
}: {
  values: HabitFormValues;
  onChange: (patch: Partial<HabitFormValues>) => void;
  spheres: readonly LifeSphere[];
  texts: HabitFormTexts;
  locale: Locale;
  targets?: HabitFieldTargets;
}) {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme).primary;
  const [pickerOpen, setPickerOpen] = useState(false);
  const selected = values.sphereId ?? spheres[0]?.id ?? null;
  const positive = values.polarity === "positive";
  const cadenceOptions: { key: CadenceKind; label: string }[] = [
    { key: "daily", label: texts.dailyOpt },
    { key: "weekdays", label: texts.weekdaysOpt },
    { key: "xPerWeek", label: texts.perWeekOpt },
    { key: "custom", label: texts.customOpt },
  ];
  return (
    <>
      <div style={{ display: "flex", flexDirection: "column", gap: 12 }}>
        <label style={{ display: "flex", flexDirection: "column", gap: 6 }}>
          <FieldLabel label={texts.name} required />
          <input
            ref={targets.name}
            data-field="name"
            data-autofocus=""
            maxLength={TITLE_MAX}
            value={values.name}
            placeholder={texts.namePlaceholder}
            onChange={(e) => onChange({ name: e.target.value })}
            style={inputStyle}
          />
        </label>
        <label style={{ display: "flex", flexDirection: "column", gap: 6 }}>
          <FieldLabel label={texts.description} optional />
          <textarea
            data-field="description"
            value={values.description}
            placeholder={texts.descriptionPlaceholder}
            rows={2}
            onChange={(e) => onChange({ description: e.target.value })}
            style={{ ...inputStyle, minHeight: 44, resize: "vertical", fontFamily: "inherit" }}
          />
        </label>
      </div>
      <div style={{ ...cardStyle, overflow: "visible" }}>
        <SpherePicker label={texts.sphere} spheres={spheres} selectedId={selected} onSelect={(id) => onChange({ sphereId: id })} open={pickerOpen} onOpenChange={setPickerOpen} />
      </div>
      <div style={cardStyle}>
        <div ref={targets.polarity} data-field="polarity" style={rowStyle}>
          <FieldLabel label={texts.polarity} />
          <SegmentedPills
            options={[
              { key: "positive", label: texts.positiveOpt },
              { key: "negative", label: texts.negativeOpt },
            ]}
            value={values.polarity}
            onChange={(k) => onChange({ polarity: k === "negative" ? "negative" : "positive" })}
          />
        </div>
        {positive ? (
          <>
            <Hairline />
            <div ref={targets.cadence} data-field="cadence" style={{ ...rowStyle, flexDirection: "column", alignItems: "stretch" }}>
              <div style={{ display: "flex", alignItems: "center", justifyContent: "space-between", gap: 12, flexWrap: "wrap" }}>
                <FieldLabel label={texts.cadence} />
                <SegmentedPills options={cadenceOptions} value={values.cadenceKind} onChange={(k) => onChange({ cadenceKind: k as CadenceKind })} />
              </div>
              {values.cadenceKind === "xPerWeek" ? (
                <div style={{ display: "flex", justifyContent: "flex-end" }}>
                  <input
                    data-field="times"
                    inputMode="numeric"
                    aria-label={texts.perWeekOpt}
                    value={values.timesPerWeek}
                    onChange={(e) => onChange({ timesPerWeek: e.target.value })}
                    style={numberStyle}
                  />
                </div>
              ) : null}
              {values.cadenceKind === "custom" ? (
                <div data-field="days" style={{ display: "flex", flexWrap: "wrap", gap: 6, justifyContent: "flex-end" }}>
                  {[0, 1, 2, 3, 4, 5, 6].map((d) => {
                    const on = values.customDays.includes(d);
                    return (
                      <button
                        key={d}
                        type="button"
                        aria-pressed={on}
                        data-day={d}
                        onClick={() => onChange({ customDays: toggleDay(values.customDays, d) })}
                        style={{
                          minWidth: 44,
                          height: 32,
                          padding: "0 8px",
                          borderRadius: Radius.chip,
                          border: on ? 0 : `1px solid ${Border.hover}`,
                          background: on ? accentTint(theme) : "transparent",
                          color: on ? accent : TextColor.secondary,
                          fontFamily: "inherit",
                          fontSize: 13,
                          fontWeight: on ? 600 : 500,
                          cursor: "pointer",
                        }}
                      >
                        {weekdayShort(d, locale)}
                      </button>
                    );
                  })}
                </div>
              ) : null}
            </div>
          </>
        ) : null}
        <Hairline />
        {positive ? (
          <div style={rowStyle}>
            <FieldLabel label={texts.xpPerCheckIn} optional hint={texts.xpHint} />
            <input data-field="xp" inputMode="numeric" aria-label={texts.xpPerCheckIn} value={values.xp} onChange={(e) => onChange({ xp: e.target.value })} style={numberStyle} />
          </div>
        ) : (
          <div style={rowStyle}>
            <FieldLabel label={texts.penaltyCoins} optional hint={texts.penaltyHint} />
            <input
              data-field="penalty"
              inputMode="numeric"
              aria-label={texts.penaltyCoins}
              value={values.penalty}
              onChange={(e) => onChange({ penalty: e.target.value })}
              style={numberStyle}
            />
          </div>
        )}
      </div>
    </>
  );
}
