// The dialog that adds a sphere or edits one.
import { Dialog } from "@/components/Dialog";
import { FieldLabel } from "@/components/fields";
import { CUSTOM_SPHERE_COLORS } from "@/rules/spheres";
import { useAppStore } from "@/store";
import { Functional, Sphere, Surface, TextColor, Typography } from "@/theme";

import { canSaveSphereForm, SPHERE_DESCRIPTION_MAX, SPHERE_NAME_MAX, sphereFormTaken, sphereFormValues, type SphereForm } from "../sphere-form";
import { SPHERES_TEXT } from "../texts";
import { DialogButtons, inputStyle } from "./dialog-bits";

export function SphereEditor({ form, onChange, onClose }: { form: SphereForm | null; onChange: (form: SphereForm) => void; onClose: () => void }) {
  const locale = useAppStore((s) => s.locale);
  const spheres = useAppStore((s) => s.spheres);
  const addSphere = useAppStore((s) => s.addSphere);
  const updateSphere = useAppStore((s) => s.updateSphere);
  const t = SPHERES_TEXT[locale];
  if (!form) return null;
  const existing = form.id ? spheres.find((s) => s.id === form.id) : undefined;
  const taken = sphereFormTaken(spheres, form);
  const canSave = canSaveSphereForm(spheres, form);
  const save = () => {
    if (!canSave) return;
    const values = sphereFormValues(form);
    if (existing) updateSphere(existing.id, values);
    else addSphere({ ...values, description: values.description ?? undefined });
    onClose();
  };
  return (
    <Dialog visible onDismiss={onClose} label={existing ? t.editTitle : t.newTitle}>
      <span style={{ ...Typography.h2, color: TextColor.primary }}>{existing ? t.editTitle : t.newTitle}</span>
      <label style={{ display: "flex", flexDirection: "column", gap: 6 }}>
        <FieldLabel label={t.name} required />
        <input
          data-sphere-name=""
          autoFocus
          data-autofocus=""
          value={form.name}
          maxLength={SPHERE_NAME_MAX}
          placeholder={t.namePlaceholder}
          onChange={(e) => onChange({ ...form, name: e.target.value })}
          style={inputStyle}
        />
        {taken ? (
          <span data-sphere-taken="" style={{ fontSize: 13, color: Functional.danger }}>
            {t.taken}
          </span>
        ) : null}
      </label>
      {form.colorKey === "rest" ? null : (
        <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
          <FieldLabel label={t.color} />
          <div role="radiogroup" aria-label={t.color} style={{ display: "flex", gap: 12 }}>
            {CUSTOM_SPHERE_COLORS.map((key) => {
              const chosen = form.colorKey === key;
              return (
                <button
                  key={key}
                  type="button"
                  role="radio"
                  aria-checked={chosen}
                  aria-label={t.colors[key as keyof typeof t.colors]}
                  data-swatch={key}
                  onClick={() => onChange({ ...form, colorKey: key })}
                  style={{
                    width: 36,
                    height: 36,
                    borderRadius: 18,
                    border: 0,
                    cursor: "pointer",
                    background: Sphere[key],
                    boxShadow: chosen ? `0 0 0 2px ${Surface.elevated}, 0 0 0 4px ${TextColor.primary}` : undefined,
                  }}
                />
              );
            })}
          </div>
        </div>
      )}
      <label style={{ display: "flex", flexDirection: "column", gap: 6 }}>
        <FieldLabel label={t.description} optional />
        <input
          data-sphere-description=""
          value={form.description}
          maxLength={SPHERE_DESCRIPTION_MAX}
          placeholder={t.descriptionPlaceholder}
          onChange={(e) => onChange({ ...form, description: e.target.value })}
          style={inputStyle}
        />
      </label>
      <DialogButtons cancel={t.cancel} confirm={t.save} onCancel={onClose} onConfirm={save} disabled={!canSave} />
    </Dialog>
  );
}
