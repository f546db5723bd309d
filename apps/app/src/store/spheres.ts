// Sphere actions: add a life area (or get the equal one back) and change one
// within the guards that keep the rest sphere and one visible sphere.
import { editablePatch } from "@/db/persist";
import * as T from "@/db/schema";
import { nowIso, uid } from "@/lib/day";
import { guardSpherePatch, SPHERE_ICONS, sphereKey, type SphereColorKey, type SpherePatch } from "@/rules/spheres";
import type { LifeSphere } from "@/types/records";

import { write } from "./commit";
import { asRecord, type StoreContext } from "./context";
import type { AddSphereInput } from "./types";

export interface SphereActions {
  addSphere(input: AddSphereInput): LifeSphere;
  updateSphere(id: string, patch: SpherePatch): void;
}

export function sphereActions(ctx: StoreContext): SphereActions {
  return {
    addSphere(input: AddSphereInput): LifeSphere {
      const state = ctx.get();
      if (input.name.trim() !== "") {
        const key = sphereKey(input);
        const equal = state.spheres.find((s) => sphereKey(s) === key);
        if (equal) return equal;
      }
      const at = nowIso();
      const sphere = asRecord<LifeSphere>({
        id: uid(),
        name: input.name,
        colorKey: input.colorKey,
        icon: input.icon ?? SPHERE_ICONS[input.colorKey as SphereColorKey] ?? SPHERE_ICONS.career,
        description: input.description ?? null,
        isArchived: false,
        order: state.spheres.length,
        createdAt: at,
        updatedAt: at,
      });
      ctx.commit({ spheres: [...state.spheres, sphere] }, [write.insert(T.spheres, sphere)]);
      return sphere;
    },

    updateSphere(id: string, patch: SpherePatch): void {
      const state = ctx.get();
      // What the row cannot hold (a null name, a field it has no column for) never reaches memory either.
      const defined = Object.fromEntries(Object.entries(patch).filter(([field, v]) => v !== undefined || field === "description")) as SpherePatch;
      const allowed = guardSpherePatch(state.spheres, id, editablePatch(T.spheres, defined) as SpherePatch);
      if (Object.keys(allowed).length === 0) return;
      const at = nowIso();
      const stored: Partial<LifeSphere> = { ...allowed, updatedAt: at };
      if ("description" in allowed && !allowed.description) stored.description = null;
      ctx.commit({ spheres: state.spheres.map((s) => (s.id === id ? { ...s, ...stored } : s)) }, [write.patch(T.spheres, id, stored)]);
    },
  };
}
