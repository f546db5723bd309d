// The guided tour's marks over the frame: nothing until the coach layer joins.
export function RootCoach() {
  return null;
}
