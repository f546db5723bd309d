// The create menu as a bottom sheet, for the narrow layout.
import { CREATE_TITLE, useOpenCreate } from "@/commands/create";
import { useCreateMenu } from "./create-menu";
import { useAppStore } from "@/store";

import { BottomSheet } from "@/components/BottomSheet";
import { CreateMenuList } from "./CreateMenuList";

export function CreateMenuSheet() {
  const open = useCreateMenu((s) => s.open);
  const hide = useCreateMenu((s) => s.hide);
  const locale = useAppStore((s) => s.locale);
  const openCreate = useOpenCreate();
  return (
    <BottomSheet open={open} onClose={hide} title={CREATE_TITLE[locale]}>
      <div style={{ padding: "0 8px" }}>
        <CreateMenuList
          onPick={(kind) => {
            hide();
            openCreate(kind);
          }}
        />
      </div>
    </BottomSheet>
  );
}
