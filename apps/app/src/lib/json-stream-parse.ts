// JSON.parse for a text that arrives in pieces and may be hundreds of
// megabytes long: a planner's backup is one object whose members are mostly
// long arrays of records. The object's own punctuation is checked here; every
// member's value, and each array a slice of its elements at a time, goes to
// JSON.parse, which checks the rest. The text is never held whole, the value
// is exactly what JSON.parse gives for the whole text, and a text it refuses
// is refused here too (with a SyntaxError).

/** About the length of the slices of an array's elements parsed at once. */
const SLICE_CHARS = 1 << 20;

const enum At {
  /** Before the document's first character. */
  Start,
  /** After "{": a key or "}". */
  KeyOrEnd,
  /** After ",": a key. */
  Key,
  InKey,
  Colon,
  Value,
  /** Inside a member's value that is not an array. */
  InValue,
  /** Inside a member's array, between or inside its elements. */
  InArray,
  /** After a member's array: "," or "}". */
  AfterValue,
  /** After the closing "}": only white space. */
  End,
  /** The document is not an object: kept whole for JSON.parse. */
  Whole,
}

const QUOTE = 0x22;
const BACKSLASH = 0x5c;

function isSpace(c: number): boolean {
  return c === 0x20 || c === 0x0a || c === 0x0d || c === 0x09;
}

function syntaxError(what: string): SyntaxError {
  return new SyntaxError(`JSON: ${what}`);
}

// As JSON.parse makes a member: an own data property, even for "__proto__".
function setMember(target: Record<string, unknown>, key: string, value: unknown): void {
  Object.defineProperty(target, key, { value, writable: true, enumerable: true, configurable: true });
}

/** Feeds the pieces of one JSON text; `end` gives its value. */
export class JsonStreamParser {
  private at: At = At.Start;
  /** The text of the token or slice being collected that came in earlier pieces. */
  private carry: string[] = [];
  /** Whether a token or slice is being collected. */
  private collecting = false;
  /** Characters collected for the current slice. */
  private collected = 0;
  /** The whole text, for a document that is not an object. */
  private whole: string[] = [];
  private inString = false;
  private escaped = false;
  private depth = 0;
  private key = "";
  private readonly result: Record<string, unknown> = {};
  /**
   * The current array's slices, joined once when it ends: no long-lived
   * array is written to, element by element, while the file is read.
   */
  private slices: unknown[][] = [];
  /** Commas between the current array's elements so far. */
  private arrayCommas = 0;

  constructor(private readonly sliceChars = SLICE_CHARS) {}

  end(): unknown {
    if (this.at === At.Whole || this.at === At.Start) return JSON.parse(this.whole.join(""));
    if (this.at !== At.End) throw syntaxError("unexpected end of text");
    return this.result;
  }

  /**
   * Scans one piece. Nothing is copied but the tokens and slices themselves:
   * a piece is scanned where it lies, and the part of a slice it holds is
   * kept aside until the slice ends in a later piece.
   */
  push(piece: string): void {
    const n = piece.length;
    let start = 0; // where in `piece` the token or slice being collected starts
    const taken = (i: number) => {
      const text = this.carry.length === 0 ? piece.slice(start, i) : this.carry.join("") + piece.slice(start, i);
      this.carry = [];
      this.collecting = false;
      return text;
    };
    const collect = (i: number) => {
      this.collecting = true;
      this.carry = [];
      this.collected = 0;
      start = i;
    };
    let i = 0;
    while (i < n) {
      const c = piece.charCodeAt(i);
      switch (this.at) {
        case At.Start:
          if (isSpace(c)) break;
          if (c !== 0x7b) {
            this.at = At.Whole;
            this.whole.push(piece.slice(i));
            return;
          }
          this.at = At.KeyOrEnd;
          break;
        case At.KeyOrEnd:
        case At.Key:
          if (isSpace(c)) break;
          if (c === 0x7d && this.at === At.KeyOrEnd) {
            this.at = At.End;
            break;
          }
          if (c !== QUOTE) throw syntaxError("unexpected character at a member's key");
          this.at = At.InKey;
          this.escaped = false;
          collect(i);
          break;
        case At.InKey:
          if (this.escaped) this.escaped = false;
          else if (c === BACKSLASH) this.escaped = true;
          else if (c === QUOTE) {
            this.key = JSON.parse(taken(i + 1)) as string;
            this.at = At.Colon;
          }
          break;
        case At.Colon:
          if (isSpace(c)) break;
          if (c !== 0x3a) throw syntaxError("expected ':' after a member's key");
          this.at = At.Value;
          break;
        case At.Value:
          if (isSpace(c)) break;
          this.depth = 0;
          this.inString = false;
          this.escaped = false;
          if (c === 0x5b) {
            this.at = At.InArray;
            this.slices = [];
            this.arrayCommas = 0;
            collect(i + 1);
            break;
          }
          this.at = At.InValue;
          collect(i);
          continue; // the value's first character is scanned as part of it
        case At.InValue:
          if (this.inString) {
            if (this.escaped) this.escaped = false;
            else if (c === BACKSLASH) this.escaped = true;
            else if (c === QUOTE) this.inString = false;
          } else if (c === QUOTE) this.inString = true;
          else if (c === 0x7b || c === 0x5b) this.depth++;
          else if ((c === 0x7d || c === 0x5d) && this.depth > 0) this.depth--;
          else if (this.depth === 0 && (c === 0x2c || c === 0x7d)) {
            setMember(this.result, this.key, JSON.parse(taken(i)));
            this.at = c === 0x2c ? At.Key : At.End;
          }
          break;
        case At.InArray:
          i = this.scanArray(piece, i);
          if (i < 0) {
            // The piece ended inside the array.
            i = n;
            continue;
          }
          {
            const c2 = piece.charCodeAt(i);
            if (c2 === 0x2c) {
              this.arrayCommas++;
              if (this.collected + (i - start) >= this.sliceChars) {
                this.takeSlice(taken(i), false);
                collect(i + 1);
              }
            } else if (c2 === 0x5d) {
              this.takeSlice(taken(i), true);
              setMember(this.result, this.key, this.slices.length === 1 ? this.slices[0] : this.slices.flat());
              this.slices = [];
              this.at = At.AfterValue;
            } else throw syntaxError("an array closed by '}'");
          }
          break;
        case At.AfterValue:
          if (isSpace(c)) break;
          if (c === 0x2c) this.at = At.Key;
          else if (c === 0x7d) this.at = At.End;
          else throw syntaxError("expected ',' or '}' after a member");
          break;
        case At.End:
          if (!isSpace(c)) throw syntaxError("unexpected text after the end");
          break;
        case At.Whole:
          this.whole.push(piece);
          return;
      }
      i++;
    }
    if (this.collecting) {
      const rest = piece.slice(start);
      this.carry.push(rest);
      this.collected += rest.length;
    }
  }

  /**
   * From `from`, the index of the next comma, "]" or "}" between the
   * array's elements (outside strings and nested values), or -1 when the
   * piece ends first. The hot loop: a record is mostly strings, and a
   * string's end is found by indexOf rather than character by character.
   */
  private scanArray(piece: string, from: number): number {
    let inString = this.inString;
    let depth = this.depth;
    const n = piece.length;
    let i = from;
    let found = -1;
    if (this.escaped) {
      // The piece before ended inside a string on a backslash.
      this.escaped = false;
      i++;
    }
    while (i < n) {
      if (inString) {
        const quote = piece.indexOf('"', i);
        if (quote < 0) {
          this.escaped = backslashesBefore(piece, n, i) % 2 === 1;
          i = n;
          break;
        }
        // Counted from `i`: the character before it (a quote, or one a
        // backslash at the end of the piece before escaped) is not part of the run.
        if (backslashesBefore(piece, quote, i) % 2 === 0) inString = false;
        i = quote + 1;
        continue;
      }
      const c = piece.charCodeAt(i);
      if (c === QUOTE) inString = true;
      else if (c === 0x7b || c === 0x5b) depth++;
      else if (c === 0x7d || c === 0x5d) {
        if (depth === 0) {
          found = i;
          break;
        }
        depth--;
      } else if (c === 0x2c && depth === 0) {
        found = i;
        break;
      }
      i++;
    }
    this.inString = inString;
    this.depth = depth;
    return found;
  }

  /**
   * The elements between two of the array's commas (or its brackets). Each
   * slice must hold at least one element: JSON.parse("[]") of an empty one
   * would let "[1,,2]" or "[1,]" through.
   */
  private takeSlice(text: string, last: boolean): void {
    if (isBlank(text)) {
      if (last && this.arrayCommas === 0) return; // "[]"
      throw syntaxError("an array element is missing");
    }
    this.slices.push(JSON.parse(`[${text}]`) as unknown[]);
  }
}

/** How many backslashes stand right before `end`, counting back no further than `from`. */
function backslashesBefore(piece: string, end: number, from: number): number {
  let k = end;
  while (k > from && piece.charCodeAt(k - 1) === BACKSLASH) k--;
  return end - k;
}

function isBlank(text: string): boolean {
  for (let i = 0; i < text.length; i++) if (!isSpace(text.charCodeAt(i))) return false;
  return true;
}

/**
 * The value of the UTF-8 JSON text in `bytes`, decoded as TextDecoder does
 * (a leading byte-order mark dropped, a broken sequence as U+FFFD). Rejects
 * with a SyntaxError where JSON.parse would throw, and with `tooLarge()`'s
 * error once more than `maxBytes` arrive.
 */
export async function parseJsonBytes(bytes: ReadableStream<Uint8Array>, options: { maxBytes?: number; tooLarge?: (bytes: number) => Error } = {}): Promise<unknown> {
  const decoder = new TextDecoder("utf-8");
  const parser = new JsonStreamParser();
  const reader = bytes.getReader();
  let total = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.byteLength;
      if (options.maxBytes !== undefined && total > options.maxBytes) {
        throw options.tooLarge ? options.tooLarge(total) : new RangeError(`more than ${options.maxBytes} bytes`);
      }
      parser.push(decoder.decode(value, { stream: true }));
    }
    parser.push(decoder.decode());
    return parser.end();
  } catch (error) {
    await reader.cancel().catch(() => undefined);
    throw error;
  } finally {
    reader.releaseLock();
  }
}
