// The life spheres: add, rename, recolour, describe, hide and show. Nothing
// is ever deleted here; a sphere leaves the pickers only by being hidden.
import { useState } from "react";

import { Toggle } from "@/components/controls";
import { PageHeader } from "@/components/PageHeader";
import { PressableScale } from "@/components/PressableScale";
import { RowDivider, SettingRow, SettingsGroup } from "@/components/settings-rows";
import { canHideSphere } from "@/rules/spheres";
import { useAppStore } from "@/store";
import { accentTint, Sphere, TextColor, themeAccent, Typography } from "@/theme";
import type { LifeSphere } from "@/types/records";

import { ProgressPage } from "./parts/page";
import { SphereEditor } from "./parts/SphereEditor";
import { editSphereForm, newSphereForm, type SphereForm } from "./sphere-form";
import { SPHERES_TEXT } from "./texts";

export default function SpheresScreen() {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const spheres = useAppStore((s) => s.spheres);
  const updateSphere = useAppStore((s) => s.updateSphere);
  const t = SPHERES_TEXT[locale];
  const [form, setForm] = useState<SphereForm | null>(null);

  const note = (s: LifeSphere): string | null => {
    if (s.isArchived) return t.hiddenNote;
    if (s.colorKey === "rest") return t.restNote;
    if (!canHideSphere(spheres, s.id)) return t.lastNote;
    return null;
  };

  return (
    <ProgressPage column={{ maxWidth: 560, gap: 24 }} label="spheres">
      <PageHeader title={t.title} meta={<span style={{ ...Typography.body, color: TextColor.secondary }}>{t.tagline}</span>} />
      <SettingsGroup>
        {spheres.map((s, i) => {
          const lines = [s.description?.trim() ? s.description : null, note(s)].filter((x): x is string => !!x);
          const hasToggle = s.isArchived || canHideSphere(spheres, s.id);
          return (
            <div key={s.id} data-sphere={s.id} data-hidden={s.isArchived ? "true" : "false"}>
              {i > 0 ? <RowDivider /> : null}
              <SettingRow
                leading={<span style={{ width: 12, height: 12, borderRadius: 6, flexShrink: 0, background: (Sphere as Record<string, string>)[s.colorKey] ?? TextColor.muted }} />}
                title={s.name}
                desc={lines.length ? lines.join("\n") : undefined}
                control={
                  hasToggle ? (
                    // The row opens the editor; the switch acts on its own.
                    <span data-sphere-toggle="" onClick={(e) => e.stopPropagation()} style={{ display: "inline-flex" }}>
                      <Toggle value={!s.isArchived} onValueChange={(visible) => updateSphere(s.id, { isArchived: !visible })} label={s.name} />
                    </span>
                  ) : null
                }
                onPress={() => setForm(editSphereForm(s))}
              />
            </div>
          );
        })}
      </SettingsGroup>
      <div>
        <PressableScale
          data-add-sphere=""
          onClick={() => setForm(newSphereForm(spheres))}
          style={{
            height: 40,
            padding: "0 16px",
            border: 0,
            borderRadius: 10,
            background: accentTint(theme),
            color: themeAccent(theme).primary,
            fontSize: 14,
            fontWeight: 600,
            cursor: "pointer",
            fontFamily: "inherit",
          }}
        >
          {t.add}
        </PressableScale>
      </div>
      <SphereEditor form={form} onChange={setForm} onClose={() => setForm(null)} />
    </ProgressPage>
  );
}
