// The client library opens no socket unless asked, but under Node 20 it
// needs a WebSocket implementation to be constructed at all.
import { WebSocket } from "ws";

(globalThis as { WebSocket?: unknown }).WebSocket ??= WebSocket;
