// The new-reward form: a card over the page it was opened from that creates
// one recovery or bonus reward, and asks before dropping a typed name.
import { useState, type CSSProperties } from "react";

import { useCoachTarget } from "@/components/coach";
import { SegmentedPills } from "@/components/controls";
import { FieldLabel, textInputStyle } from "@/components/fields";
import { cardStyle, DiscardConfirm, FormCard, Hairline, useLeave } from "@/habits";
import { selectCoinBalance, useAppStore } from "@/store";
import { Border, Radius, Surface, TextColor, Typography } from "@/theme";

import { emptyRewardForm, rewardInput, type RewardFormValues } from "./rules";
import { NEW_REWARD_TEXT } from "./texts";
import { TITLE_MAX } from "@/rules/limits";

const rowStyle: CSSProperties = { display: "flex", alignItems: "center", justifyContent: "space-between", gap: 12, padding: "10px 14px", flexWrap: "wrap" };

export default function NewRewardScreen() {
  const locale = useAppStore((s) => s.locale);
  const balance = useAppStore(selectCoinBalance);
  const t = NEW_REWARD_TEXT[locale];
  const [values, setValues] = useState<RewardFormValues>(emptyRewardForm);
  const [asking, setAsking] = useState(false);
  const leave = useLeave("/rewards");
  const categoryRef = useCoachTarget<HTMLDivElement>("rewardForm.category");
  const saveRef = useCoachTarget<HTMLButtonElement>("rewardForm.save");
  const input = rewardInput(values);
  const set = (patch: Partial<RewardFormValues>) => setValues((v) => ({ ...v, ...patch }));
  const bonus = values.category === "bonus";

  return (
    <>
      <FormCard
        form="reward-new"
        title={t.modalTitle}
        onCloseRequest={() => (input ? setAsking(true) : leave())}
        cancelLabel={t.cancel}
        saveLabel={t.create}
        canSave={input !== null}
        onSave={() => {
          if (!input) return;
          useAppStore.getState().addReward(input);
          leave();
        }}
        saveRef={saveRef}
        topOnMobile
      >
        <label style={{ display: "flex", flexDirection: "column", gap: 6 }}>
          <FieldLabel label={t.name} required />
          <input
            data-field="name"
            data-autofocus=""
            aria-label={t.name}
            maxLength={TITLE_MAX}
            value={values.name}
            placeholder={t.namePlaceholder}
            onChange={(e) => set({ name: e.target.value })}
            style={textInputStyle}
          />
        </label>
        <div style={cardStyle}>
          <div ref={categoryRef} data-field="category" style={rowStyle}>
            <FieldLabel label={t.category} />
            <SegmentedPills
              options={[
                { key: "recovery", label: t.recoveryOpt },
                { key: "bonus", label: t.bonusOpt },
              ]}
              value={values.category}
              onChange={(k) => set({ category: k === "bonus" ? "bonus" : "recovery" })}
            />
          </div>
          <Hairline />
          <div style={rowStyle}>
            <FieldLabel label={t.cost} hint={bonus ? t.balanceHint(balance) : t.freeHint} />
            {bonus ? (
              <input
                data-field="cost"
                inputMode="numeric"
                aria-label={t.cost}
                value={values.cost}
                onChange={(e) => set({ cost: e.target.value })}
                style={{
                  ...Typography.body,
                  width: 96,
                  boxSizing: "border-box",
                  minHeight: 40,
                  padding: "8px 12px",
                  borderRadius: Radius.chip + 2,
                  border: `1px solid ${Border.hover}`,
                  background: Surface.card,
                  color: TextColor.primary,
                  textAlign: "right",
                  fontVariantNumeric: "tabular-nums",
                  outline: "none",
                }}
              />
            ) : (
              <span style={{ ...Typography.bodyMed, color: TextColor.secondary }}>{t.free}</span>
            )}
          </div>
        </div>
        <div style={cardStyle}>
          <div data-field="repeatable" style={rowStyle}>
            <FieldLabel label={t.repeatable} />
            <SegmentedPills
              options={[
                { key: "yes", label: t.yes },
                { key: "no", label: t.no },
              ]}
              value={values.repeatable ? "yes" : "no"}
              onChange={(k) => set({ repeatable: k === "yes" })}
            />
          </div>
        </div>
      </FormCard>
      {asking ? (
        <DiscardConfirm
          texts={t}
          onKeep={() => setAsking(false)}
          onDiscard={() => {
            setAsking(false);
            leave();
          }}
        />
      ) : null}
    </>
  );
}
