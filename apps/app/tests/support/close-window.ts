// Closing the program's window as a window manager does when the user
// presses its close button: a WM_DELETE_WINDOW message to each of the
// program's visible windows. (xdotool's windowclose destroys the window
// outright, which no user can do.) Xlib is reached from Python's ctypes, so
// no helper needs building.
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";

const SEND_DELETE = `
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit("no display")
protocols = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
delete = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
for arg in sys.argv[1:]:
    e = Event()
    e.xclient.type = 33
    e.xclient.window = int(arg)
    e.xclient.message_type = protocols
    e.xclient.format = 32
    e.xclient.l[0] = delete
    x.XSendEvent(d, int(arg), 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
`;

/** Asks every visible window of process `pid` to close, as the close button does. */
export function requestWindowClose(pid: number): void {
  const windows = execFileSync("xdotool", ["search", "--onlyvisible", "--pid", String(pid)], { encoding: "utf8" })
    .trim()
    .split(/\s+/)
    .filter(Boolean);
  if (windows.length === 0) throw new Error(`no visible window of process ${pid}`);
  execFileSync("python3", ["-c", SEND_DELETE, ...windows]);
}

/** A process as /proc names it: its id and its start time, which tells it from a later process given the same id. */
export interface ProcessId {
  pid: number;
  start: string;
}

function statFields(pid: number): string[] | null {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    // After the command name in parentheses: state, parent, …; the start time is the 20th of these.
    return stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  } catch {
    return null;
  }
}

/** Whether process `pid` is still running (a zombie has ended). */
export function processRunning(pid: number): boolean {
  const fields = statFields(pid);
  return fields !== null && fields[0] !== "Z";
}

/** The processes below `pid` (the engine's page and network helpers, for the program). */
export function processDescendants(pid: number): ProcessId[] {
  const childrenOf = new Map<number, ProcessId[]>();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    const fields = statFields(Number(entry));
    if (!fields) continue;
    const parent = Number(fields[1]);
    childrenOf.set(parent, [...(childrenOf.get(parent) ?? []), { pid: Number(entry), start: fields[19]! }]);
  }
  const found: ProcessId[] = [];
  const queue = [pid];
  while (queue.length > 0) {
    for (const child of childrenOf.get(queue.shift()!) ?? []) {
      found.push(child);
      queue.push(child.pid);
    }
  }
  return found;
}

/** Whether that very process still runs (not a zombie, and its id not handed to another). */
export function sameProcessRunning(p: ProcessId): boolean {
  const fields = statFields(p.pid);
  return fields !== null && fields[0] !== "Z" && fields[19] === p.start;
}

/** Waits up to `ms` for the processes to end by themselves, then kills those left. */
export async function waitForProcessesToEnd(processes: ProcessId[], ms = 5_000): Promise<void> {
  const until = Date.now() + ms;
  while (processes.some(sameProcessRunning) && Date.now() < until) await new Promise((r) => setTimeout(r, 50));
  for (const p of processes.filter(sameProcessRunning)) {
    try {
      process.kill(p.pid, "SIGKILL");
    } catch {
      // ended meanwhile
    }
  }
}

/** Closes the program's windows as the close button does and waits up to `ms` for it to end; whether it ended. */
export async function closeWindowAndWait(pid: number, ms = 15_000): Promise<boolean> {
  requestWindowClose(pid);
  const until = Date.now() + ms;
  while (processRunning(pid) && Date.now() < until) await new Promise((r) => setTimeout(r, 50));
  return !processRunning(pid);
}

/** Whether process `pid` still shows a window. */
export function hasVisibleWindow(pid: number): boolean {
  try {
    return execFileSync("xdotool", ["search", "--onlyvisible", "--pid", String(pid)], { encoding: "utf8" }).trim() !== "";
  } catch {
    return false; // xdotool fails when it finds none
  }
}

/** Waits up to `ms` until `done` holds; the time it first held (or gave up). */
export async function waitUntil(done: () => boolean, ms: number): Promise<number> {
  const until = Date.now() + ms;
  while (!done() && Date.now() < until) await new Promise((r) => setTimeout(r, 10));
  return Date.now();
}
