// The AM/PM switch every 12-hour time entry uses.
import { Segmented } from "@/components/controls";

export function AmPmToggle({ label, pm, onChange }: { label: string; pm: boolean; onChange: (pm: boolean) => void }) {
  return (
    <Segmented
      items={[
        { id: "am", label: "AM", a11y: `${label}, AM` },
        { id: "pm", label: "PM", a11y: `${label}, PM` },
      ]}
      value={pm ? "pm" : "am"}
      onChange={(id) => onChange(id === "pm")}
    />
  );
}
