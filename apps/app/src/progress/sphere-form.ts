// The sphere editor's rules: when a typed name and colour collide with
// another sphere, and when the form may be saved.
import { nextSphereColor, sphereKey, sphereKeyTaken, type SphereColorKey } from "@/rules/spheres";
import type { LifeSphere } from "@/types/records";

export { SPHERE_DESCRIPTION_MAX, SPHERE_NAME_MAX } from "@/rules/limits";

export interface SphereForm {
  id: string | null;
  name: string;
  colorKey: string;
  description: string;
}

type SphereLike = Pick<LifeSphere, "id" | "name" | "colorKey">;

export function newSphereForm(spheres: readonly Pick<LifeSphere, "colorKey">[]): SphereForm {
  return { id: null, name: "", colorKey: nextSphereColor(spheres) as SphereColorKey, description: "" };
}

export function editSphereForm(sphere: Pick<LifeSphere, "id" | "name" | "colorKey" | "description">): SphereForm {
  return { id: sphere.id, name: sphere.name, colorKey: sphere.colorKey, description: sphere.description ?? "" };
}

/** A sphere keeping its own key is never taken, whatever else shares it. */
export function sphereFormTaken(spheres: readonly SphereLike[], form: SphereForm): boolean {
  const own = form.id ? spheres.find((s) => s.id === form.id) : undefined;
  if (own && sphereKey(form) === sphereKey(own)) return false;
  return sphereKeyTaken(spheres, form, form.id);
}

export function canSaveSphereForm(spheres: readonly SphereLike[], form: SphereForm): boolean {
  return form.name.trim() !== "" && !sphereFormTaken(spheres, form);
}

/** What the store is sent: the name trimmed, a blank description as none. */
export function sphereFormValues(form: SphereForm): { name: string; colorKey: string; description: string | null } {
  const description = form.description.trim();
  return { name: form.name.trim(), colorKey: form.colorKey, description: description === "" ? null : description };
}
