// The help hints beside field labels belong to onboarding, which a shared
// widget may not import; the composition root registers them here instead.
// With none registered a field draws no hint.
import { lazy, Suspense, type ComponentType } from "react";

type HintLoaders = {
  HelpHint: () => Promise<ComponentType<{ id: string }>>;
  XpGuideHint: () => Promise<ComponentType>;
};

type Hints = { HelpHint: ComponentType<{ id: string }>; XpGuideHint: ComponentType } | null;

let hints: Hints = null;

export function registerHints(loaders: HintLoaders | null): void {
  hints = loaders
    ? {
        HelpHint: lazy(async () => ({ default: await loaders.HelpHint() })),
        XpGuideHint: lazy(async () => ({ default: await loaders.XpGuideHint() })),
      }
    : null;
}

export function HelpHintSlot({ id }: { id: string }) {
  if (!hints) return null;
  const { HelpHint } = hints;
  return (
    <Suspense fallback={null}>
      <HelpHint id={id} />
    </Suspense>
  );
}

export function XpGuideHintSlot() {
  if (!hints) return null;
  const { XpGuideHint } = hints;
  return (
    <Suspense fallback={null}>
      <XpGuideHint />
    </Suspense>
  );
}
