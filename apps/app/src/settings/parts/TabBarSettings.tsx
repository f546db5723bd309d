// Which five screens the bottom tab bar shows, in which order, and which one
// opens at launch. Rows are reordered by dragging their handle; the slot a
// drag lands on is worked out in the page's own (unzoomed) pixels, so the
// interface scale does not shift the targets.
import { useLayoutEffect, useRef, useState } from "react";

import { tabMeta } from "@/commands/labels";
import { haptic } from "@/components/hooks";
import { Icon } from "@/components/Icon";
import { RowButton, RowDivider, SettingRow, SettingsGroup, SettingsSection } from "@/components/settings-rows";
import { useDevicePrefs } from "@/lib/prefs";
import { DEFAULT_TAB_CONFIG, dropSlot, isDefaultTabConfig, moveTab, setSlot, setStart, slotDuringMove, TAB_IDS, TAB_SLOTS, type TabId } from "@/lib/tab-config";
import { effectiveZoom } from "@/platform/geometry";
import { useAppStore } from "@/store";
import { FloatSurface, TextColor, Typography } from "@/theme";

import { TAB_BAR_COPY } from "../texts";
import { OptionPicker, type PickerOption } from "./OptionPicker";

type Drag = { from: number; dy: number; settling: boolean };
const IDLE: Drag = { from: -1, dy: 0, settling: false };
const SETTLE_MS = 200;

/** Every row's height plus the divider line, in unzoomed pixels. */
function rowPitch(el: HTMLElement | null): number {
  return el ? el.offsetHeight + 1 : 0;
}

export function TabBarSettings() {
  const locale = useAppStore((s) => s.locale);
  const config = useDevicePrefs((s) => s.tabBar);
  const setTabBar = useDevicePrefs((s) => s.setTabBar);
  const t = TAB_BAR_COPY[locale];
  const meta = tabMeta(locale);
  const [drag, setDrag] = useState<Drag>(IDLE);
  const [snap, setSnap] = useState(false);
  const [openPicker, setOpenPicker] = useState<number | "start" | null>(null);
  const rowRef = useRef<HTMLDivElement | null>(null);
  const pitch = rowPitch(rowRef.current);
  const pending = useRef<TabId[] | null>(null);

  const option = (id: TabId): PickerOption => ({ id, label: meta[id].label, leading: <Icon name={meta[id].symbol} size={16} color={TextColor.secondary} /> });
  const allOptions = TAB_IDS.map(option);
  const startOptions = TAB_IDS.filter((id) => config.tabs.includes(id)).map(option);

  const target = drag.from >= 0 ? dropSlot(drag.from, drag.dy, pitch, TAB_SLOTS) : -1;
  const opened = (marker: number | "start") => (open: boolean) => setOpenPicker((cur) => (open ? marker : cur === marker ? null : cur));

  // The new order is laid out before the drag record returns to rest, so the rows do not jump.
  useLayoutEffect(() => {
    if (pending.current && pending.current.join() === config.tabs.join()) {
      pending.current = null;
      setSnap(true);
      setDrag(IDLE);
    }
  }, [config]);

  // Rows at their new places take no slide back from their old offsets.
  useLayoutEffect(() => {
    if (!snap) return;
    const frame = requestAnimationFrame(() => setSnap(false));
    return () => cancelAnimationFrame(frame);
  }, [snap]);

  const startDrag = (slot: number, e: React.PointerEvent<HTMLElement>) => {
    if (drag.settling) return;
    const el = e.currentTarget;
    el.setPointerCapture(e.pointerId);
    const zoom = effectiveZoom(el);
    const y0 = e.clientY;
    haptic("lift");
    setDrag({ from: slot, dy: 0, settling: false });
    let moved = false;
    const onMove = (ev: PointerEvent) => {
      moved = true;
      setDrag({ from: slot, dy: (ev.clientY - y0) / zoom, settling: false });
    };
    const finish = (ev: PointerEvent, cancelled: boolean) => {
      el.removeEventListener("pointermove", onMove);
      el.removeEventListener("pointerup", onUp);
      el.removeEventListener("pointercancel", onCancel);
      if (!moved) return setDrag(IDLE);
      const p = rowPitch(rowRef.current);
      const to = cancelled ? slot : dropSlot(slot, (ev.clientY - y0) / zoom, p, TAB_SLOTS);
      if (!cancelled) haptic("drop");
      setDrag({ from: slot, dy: (to - slot) * p, settling: true });
      setTimeout(() => {
        if (to === slot) return setDrag(IDLE);
        const next = moveTab(useDevicePrefs.getState().tabBar, slot, to);
        pending.current = next.tabs;
        setTabBar(next);
      }, SETTLE_MS);
    };
    const onUp = (ev: PointerEvent) => finish(ev, false);
    const onCancel = (ev: PointerEvent) => finish(ev, true);
    el.addEventListener("pointermove", onMove);
    el.addEventListener("pointerup", onUp);
    el.addEventListener("pointercancel", onCancel);
  };

  const raised = openPicker !== null;
  return (
    <SettingsSection title={t.title} raised={raised}>
      <SettingsGroup clip={false} raised={raised}>
        {config.tabs.map((id, index) => {
          const held = drag.from === index;
          const shown = drag.from >= 0 && target >= 0 ? slotDuringMove(index, drag.from, target) : index;
          const offset = held ? drag.dy : drag.from >= 0 && pitch > 0 ? (shown - index) * pitch : 0;
          return (
            <div key={id} data-tab-slot={index}>
              {index > 0 ? <RowDivider /> : null}
              <div
                ref={index === 0 ? rowRef : undefined}
                style={{
                  position: "relative",
                  zIndex: openPicker === index ? 40 : held ? 2 : undefined,
                  transform: `translateY(${offset}px) scale(${held && !drag.settling ? 1.02 : 1})`,
                  transition: snap ? "none" : held ? (drag.settling ? `transform ${SETTLE_MS}ms ease-out` : "none") : "transform 180ms ease-out",
                }}
              >
                {held ? <div style={{ ...FloatSurface, position: "absolute", inset: 0, pointerEvents: "none", opacity: drag.settling ? 0 : 1, transition: "opacity 120ms" }} /> : null}
                <SettingRow
                  leading={
                    <span
                      role="button"
                      aria-label={t.reorder}
                      data-drag-handle={index}
                      onPointerDown={(e) => startDrag(index, e)}
                      style={{
                        width: 24,
                        height: 24,
                        display: "inline-flex",
                        alignItems: "center",
                        justifyContent: "center",
                        cursor: held ? "grabbing" : "grab",
                        touchAction: "none",
                        padding: "10px 8px 10px 16px",
                        margin: "-10px -8px -10px -16px",
                      }}
                    >
                      <Icon name="drag_indicator" size={20} color={TextColor.secondary} />
                    </span>
                  }
                  title={t.slot(shown + 1)}
                  control={<OptionPicker value={id} options={allOptions} onChange={(picked) => setTabBar(setSlot(config, index, picked as TabId))} onOpenChange={opened(index)} />}
                />
              </div>
            </div>
          );
        })}
        <RowDivider />
        <div style={{ position: "relative", zIndex: openPicker === "start" ? 40 : undefined }}>
          <SettingRow
            title={t.start}
            desc={t.startDesc}
            control={<OptionPicker value={config.start} options={startOptions} onChange={(picked) => setTabBar(setStart(config, picked as TabId))} onOpenChange={opened("start")} />}
          />
        </div>
      </SettingsGroup>
      <div style={{ display: "flex", alignItems: "center", gap: 12, padding: "0 4px" }}>
        <span style={{ ...Typography.caption, color: TextColor.secondary, flex: 1 }}>{t.hint}</span>
        {!isDefaultTabConfig(config) ? <RowButton label={t.reset} onPress={() => setTabBar({ ...DEFAULT_TAB_CONFIG, tabs: [...DEFAULT_TAB_CONFIG.tabs] })} /> : null}
      </div>
    </SettingsSection>
  );
}
