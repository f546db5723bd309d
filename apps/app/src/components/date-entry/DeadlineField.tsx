// A deadline: "No deadline" or a date, and the reminder to pick one of them.
import { SegmentedPills } from "@/components/controls";
import { NO_DEADLINE } from "@/lib/domain";
import { useAppStore } from "@/store";
import { Functional } from "@/theme";

import { DateField } from "./DateField";
import { DEADLINE_FIELD_TEXT } from "./texts";

export type DeadlineFieldProps = {
  dated: boolean;
  onDatedChange: (dated: boolean) => void;
  value: string;
  onChangeText: (text: string) => void;
  onOpenChange?: (open: boolean) => void;
  invalid?: boolean;
};

export function DeadlineField({ dated, onDatedChange, value, onChangeText, onOpenChange, invalid }: DeadlineFieldProps) {
  const locale = useAppStore((s) => s.locale);
  const t = DEADLINE_FIELD_TEXT[locale];
  return (
    <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
      <SegmentedPills
        options={[
          { key: "none", label: NO_DEADLINE[locale] },
          { key: "date", label: t.date },
        ]}
        value={dated ? "date" : "none"}
        onChange={(key) => {
          const next = key === "date";
          onDatedChange(next);
          if (!next) onChangeText("");
        }}
      />
      {dated ? <DateField value={value} onChangeText={onChangeText} onOpenChange={onOpenChange} /> : null}
      {invalid ? (
        <span role="alert" style={{ fontSize: 13, lineHeight: "18px", color: Functional.danger }}>
          {t.pick}
        </span>
      ) : null}
    </div>
  );
}
