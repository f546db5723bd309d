// The dialog that reports one answer: a reason, optional details, then the
// outcome (sent, or an e-mail draft opened instead).
import { useRef, useState } from "react";

import { Dialog } from "@/components/Dialog";
import { FieldLabel } from "@/components/fields";
import { SegmentedPills } from "@/components/controls";
import { Spinner } from "@/components/settings-rows";
import { Border, Surface, TextColor, Typography } from "@/theme";

import { REPORT_LIMITS, REPORT_REASONS, submitAiReport, type AiReport, type ReportReason } from "../report";
import { TextButton, useAgentText } from "./parts";

type Phase = "form" | "sending" | "sent" | "email";

export type ReportDialogProps = {
  visible: boolean;
  onClose: () => void;
  answer: string;
  prompt: string;
  model: string;
  appVersion: string;
  submit?: (report: AiReport) => Promise<"sent" | "email">;
};

export function ReportDialog(props: ReportDialogProps) {
  // Remounted on every opening: each report starts afresh.
  return props.visible ? <ReportForm {...props} /> : null;
}

function ReportForm({ onClose, answer, prompt, model, appVersion, submit = submitAiReport }: ReportDialogProps) {
  const t = useAgentText();
  const [phase, setPhase] = useState<Phase>("form");
  const [reason, setReason] = useState<ReportReason>("offensive");
  const [comment, setComment] = useState("");
  const busy = useRef(false);

  const send = async () => {
    if (busy.current) return;
    busy.current = true;
    setPhase("sending");
    const outcome = await submit({ reason, comment, prompt, answer, model, appVersion });
    busy.current = false;
    setPhase(outcome);
  };
  const dismiss = () => {
    if (!busy.current) onClose();
  };
  const description = { ...Typography.small, color: TextColor.secondary, margin: 0 };

  return (
    <Dialog visible onDismiss={dismiss} label={t.reportTitle}>
      <div style={{ display: "flex", flexDirection: "column", gap: 14 }}>
        <div style={{ ...Typography.h2, color: TextColor.primary }}>{t.reportTitle}</div>
        {phase === "sent" || phase === "email" ? (
          <>
            <p role="status" aria-live="polite" style={description}>
              {phase === "sent" ? t.sent : t.email}
            </p>
            <div style={{ display: "flex", justifyContent: "flex-end" }}>
              <TextButton tone="accent" onClick={onClose}>
                {t.close}
              </TextButton>
            </div>
          </>
        ) : (
          <>
            <p style={description}>{t.reportPrivacy}</p>
            <div style={{ display: "flex", flexDirection: "column", gap: 6 }}>
              <FieldLabel label={t.reasonLabel} />
              <SegmentedPills
                options={REPORT_REASONS.map((key) => ({ key, label: t.reasons[key] }))}
                value={reason}
                onChange={(key) => phase === "form" && setReason(key as ReportReason)}
              />
            </div>
            <div style={{ display: "flex", flexDirection: "column", gap: 6 }}>
              <FieldLabel label={t.commentLabel} optional />
              <textarea
                value={comment}
                readOnly={phase === "sending"}
                maxLength={REPORT_LIMITS.comment}
                placeholder={t.commentPlaceholder}
                aria-label={t.commentLabel}
                onChange={(e) => setComment(e.target.value)}
                style={{
                  height: 96,
                  resize: "none",
                  border: `1px solid ${Border.hairline}`,
                  borderRadius: 10,
                  padding: 10,
                  font: "inherit",
                  fontSize: 15,
                  color: TextColor.primary,
                  background: Surface.card,
                  verticalAlign: "top",
                }}
              />
            </div>
            <div style={{ display: "flex", gap: 8 }}>
              <TextButton tone="tint" disabled={phase === "sending"} onClick={dismiss} style={{ flex: 1 }}>
                {t.cancel}
              </TextButton>
              <TextButton tone="accent" disabled={phase === "sending"} onClick={() => void send()} style={{ flex: 1 }}>
                {phase === "sending" ? (
                  <>
                    <Spinner colour="currentColor" />
                    {t.sending}
                  </>
                ) : (
                  t.sendReport
                )}
              </TextButton>
            </div>
          </>
        )}
      </div>
    </Dialog>
  );
}
