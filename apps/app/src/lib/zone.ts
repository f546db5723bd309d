// Which time zone the device is in now. A move to another zone while the
// program runs changes the logical day of every stored instant, so whatever
// remembers day keys keeps them per zone. The zone's name is the key: two
// zones may share today's offset (New York and Cancún in winter) and still
// put a summer instant on different days. Reading the name costs the
// platform a formatter (a fraction of a millisecond), too much for every
// render; the offsets at a few instants of the year cost nothing and tell
// most moves at once, and the name is read again when they change, or when
// a second has passed since it was last read.

const NAME_TTL_MS = 1000;

let lastName = "";
let lastSignature = "";
let readAt = Number.NEGATIVE_INFINITY;

function offsets(now: number): string {
  const year = new Date(now).getFullYear();
  return `${new Date(year, 0, 1).getTimezoneOffset()}|${new Date(year, 6, 1).getTimezoneOffset()}|${new Date(now).getTimezoneOffset()}`;
}

function zoneName(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone ?? "";
  } catch {
    return "";
  }
}

/** A text that differs whenever the device's time zone does. */
export function deviceZoneKey(): string {
  const now = Date.now();
  const signature = offsets(now);
  if (signature !== lastSignature || !(now - readAt < NAME_TTL_MS && now >= readAt)) {
    lastName = zoneName();
    lastSignature = signature;
    readAt = now;
  }
  return `${lastName}|${lastSignature}`;
}
