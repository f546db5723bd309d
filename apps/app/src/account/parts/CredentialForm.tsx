// The form frame of the account forms: one submission whether it comes from
// a button or from the Enter key, and no validation of the engine's own.
import { forwardRef, useImperativeHandle, useRef, type CSSProperties, type ReactNode } from "react";

export interface CredentialFormHandle {
  submit(): void;
}

export const CredentialForm = forwardRef<CredentialFormHandle, { style?: CSSProperties; onSubmit: () => void; children?: ReactNode }>(function CredentialForm(
  { style, onSubmit, children },
  ref,
) {
  const form = useRef<HTMLFormElement>(null);
  useImperativeHandle(ref, () => ({
    submit() {
      const el = form.current;
      if (!el) return;
      if (typeof el.requestSubmit === "function") el.requestSubmit();
      else el.dispatchEvent(new Event("submit", { cancelable: true, bubbles: true }));
    },
  }));
  return (
    <form
      ref={form}
      noValidate
      style={style}
      onSubmit={(e) => {
        e.preventDefault();
        onSubmit();
      }}
    >
      {children}
    </form>
  );
});
