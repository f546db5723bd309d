// The new-habit screen: a form card over the page it was opened from. It asks
// before dropping a typed name or description.
import { useMemo, useState } from "react";
import { useNavigate } from "react-router";

import { useCoachTarget } from "@/components/coach";
import { pickableSpheres } from "@/rules/spheres";
import { useAppStore } from "@/store";

import { DiscardConfirm, FormCard } from "./FormCard";
import { HabitFields } from "./HabitFields";
import { emptyHabitForm, habitPayload, hasEnteredText, type HabitFormValues } from "./rules";
import { HABIT_FORM_TEXT, NEW_HABIT_TEXT } from "./texts";

/** Back where the user came from, or to the list when the form was opened directly. */
export function useLeave(fallback: string): () => void {
  const navigate = useNavigate();
  return () => {
    const idx = (window.history.state as { idx?: number } | null)?.idx ?? 0;
    if (idx > 0) void navigate(-1);
    else void navigate(fallback, { replace: true });
  };
}

export default function NewHabitScreen() {
  const locale = useAppStore((s) => s.locale);
  const allSpheres = useAppStore((s) => s.spheres);
  const texts = useMemo(() => ({ ...HABIT_FORM_TEXT[locale], ...NEW_HABIT_TEXT[locale] }), [locale]);
  const [values, setValues] = useState<HabitFormValues>(emptyHabitForm);
  const [asking, setAsking] = useState(false);
  const leave = useLeave("/habits");
  const spheres = useMemo(() => pickableSpheres(allSpheres, values.sphereId), [allSpheres, values.sphereId]);
  const payload = habitPayload(values, spheres);
  const nameRef = useCoachTarget<HTMLInputElement>("habitForm.name");
  const polarityRef = useCoachTarget<HTMLDivElement>("habitForm.polarity");
  const cadenceRef = useCoachTarget<HTMLDivElement>("habitForm.cadence", values.polarity === "positive");
  const saveRef = useCoachTarget<HTMLButtonElement>("habitForm.save");

  const closeRequest = () => {
    if (hasEnteredText(values)) setAsking(true);
    else leave();
  };

  return (
    <>
      <FormCard
        form="habit-new"
        title={texts.modalTitle}
        onCloseRequest={closeRequest}
        cancelLabel={texts.cancel}
        saveLabel={texts.create}
        canSave={payload !== null}
        onSave={() => {
          if (!payload) return;
          useAppStore.getState().addHabit(payload);
          leave();
        }}
        saveRef={saveRef}
        topOnMobile
      >
        <HabitFields
          values={values}
          onChange={(patch) => setValues((v) => ({ ...v, ...patch }))}
          spheres={spheres}
          texts={texts}
          locale={locale}
          targets={{ name: nameRef, polarity: polarityRef, cadence: cadenceRef }}
        />
      </FormCard>
      {asking ? (
        <DiscardConfirm
          texts={texts}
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
