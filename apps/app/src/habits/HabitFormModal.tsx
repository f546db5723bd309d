// A habit's edit form in a modal card; without an initial habit it creates one.
import { useMemo, useRef, useState, type ReactNode, type RefCallback } from "react";

import { useCoachTarget } from "@/components/coach";
import { useBackToClose } from "@/components/DropdownLayer";
import { pickableSpheres } from "@/rules/spheres";
import { useAppStore } from "@/store";
import type { Habit } from "@/types/records";

import { FormCard, FormLayer } from "./FormCard";
import { HabitFields } from "./HabitFields";
import { emptyHabitForm, habitForm, habitPayload, type HabitFormValues } from "./rules";
import { HABIT_FORM_TEXT } from "./texts";

const CREATE = "\u0000create";

export function HabitFormModal({ visible, initial, onClose }: { visible: boolean; initial?: Habit; onClose: () => void }) {
  const locale = useAppStore((s) => s.locale);
  const allSpheres = useAppStore((s) => s.spheres);
  const t = HABIT_FORM_TEXT[locale];
  const [values, setValues] = useState<HabitFormValues>(emptyHabitForm);
  // Refilled whenever the form opens for another habit (or to create), so
  // every opening starts from what is stored.
  const filledFor = useRef<string | null>(null);
  const target = initial?.id ?? CREATE;
  if (!visible) filledFor.current = null;
  else if (filledFor.current !== target) {
    filledFor.current = target;
    const next = initial ? habitForm(initial) : emptyHabitForm();
    setValues(next);
  }
  useBackToClose(visible, onClose);
  const editing = !!initial;
  const spheres = useMemo(() => pickableSpheres(allSpheres, values.sphereId), [allSpheres, values.sphereId]);
  if (!visible) return null;
  const payload = habitPayload(values, spheres);
  const save = () => {
    const p = habitPayload(values, spheres);
    if (!p) return;
    const store = useAppStore.getState();
    if (initial) store.updateHabit(initial.id, { ...p, description: p.description ?? null });
    else store.addHabit(p);
    onClose();
  };
  return (
    <FormLayer onClose={onClose}>
      <FormBody editing={editing}>
        {(nameRef, saveRef) => (
          <FormCard
            form={editing ? "habit-edit" : "habit-create"}
            title={editing ? t.editModalTitle : t.modalTitle}
            onCloseRequest={onClose}
            cancelLabel={t.cancel}
            saveLabel={editing ? t.save : t.create}
            canSave={values.name.trim() !== ""}
            onSave={() => (payload ? save() : undefined)}
            saveRef={saveRef}
          >
            <HabitFields values={values} onChange={(patch) => setValues((v) => ({ ...v, ...patch }))} spheres={spheres} texts={t} locale={locale} targets={{ name: nameRef }} />
          </FormCard>
        )}
      </FormBody>
    </FormLayer>
  );
}

/** Registers the edit form's tour targets from inside the layer's scope, so they are highlighted above it. */
function FormBody({ editing, children }: { editing: boolean; children: (name: RefCallback<HTMLInputElement>, save: RefCallback<HTMLButtonElement>) => ReactNode }) {
  const nameRef = useCoachTarget<HTMLInputElement>("habitEdit.name", editing);
  const saveRef = useCoachTarget<HTMLButtonElement>("habitEdit.save", editing);
  return <>{children(nameRef, saveRef)}</>;
}
