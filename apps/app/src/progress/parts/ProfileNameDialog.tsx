// The dialog that edits the profile name.
import { useEffect, useRef, useState } from "react";

import { Dialog } from "@/components/Dialog";
import { useAppStore } from "@/store";
import { TextColor, Typography } from "@/theme";

import { PROFILE_TEXT } from "../texts";
import { DialogButtons, inputStyle } from "./dialog-bits";

export function ProfileNameDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const locale = useAppStore((s) => s.locale);
  const current = useAppStore((s) => s.profile.name);
  const setProfileName = useAppStore((s) => s.setProfileName);
  const t = PROFILE_TEXT[locale];
  const [name, setName] = useState(current);
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (!open) return;
    setName(current);
    // The dialog grows in over a few frames; focus once it is in the page.
    const id = requestAnimationFrame(() => input.current?.focus());
    return () => cancelAnimationFrame(id);
    // Only on opening: the name written elsewhere meanwhile must not wipe what is typed.
  }, [open]);
  const save = () => {
    setProfileName(name.trim());
    onClose();
  };
  return (
    <Dialog visible={open} onDismiss={onClose} label={t.name}>
      <span style={{ ...Typography.h2, color: TextColor.primary }}>{t.name}</span>
      <input
        ref={input}
        data-profile-name-input=""
        value={name}
        onChange={(e) => setName(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === "Enter") {
            e.preventDefault();
            save();
          }
        }}
        placeholder={t.namePlaceholder}
        aria-label={t.name}
        style={inputStyle}
      />
      <DialogButtons cancel={t.cancel} confirm={t.save} onCancel={onClose} onConfirm={save} />
    </Dialog>
  );
}

