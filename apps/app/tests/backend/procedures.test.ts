// The backend's tables and procedures, driven through the real client
// library over HTTP against the stand-in, with row-level security applied
// as in the hosted project.
import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { startTestStandIn, type StandInHandle } from "../support/stand-in";

let standIn: StandInHandle;
const clients: SupabaseClient[] = [];

function client(): SupabaseClient {
  const c = createClient(standIn.url, standIn.publishableKey, { auth: { persistSession: false, autoRefreshToken: false } });
  clients.push(c);
  return c;
}

let counter = 0;
async function newUser(): Promise<{ c: SupabaseClient; id: string; email: string; password: string }> {
  const c = client();
  const email = `user${counter++}@example.test`;
  const password = "correct horse 1";
  const { data, error } = await c.auth.signUp({ email, password });
  if (error) throw error;
  return { c, id: data.user!.id, email, password };
}

const hex = (n: number, fill = "ab") => fill.repeat(n);
const row = (id: string, updatedAt: string, extra: Record<string, unknown> = {}) => ({
  table_name: "tasks",
  id,
  updated_at: updatedAt,
  deleted_at: null,
  ciphertext_hex: hex(48),
  ...extra,
});

async function push(c: SupabaseClient, rows: unknown[], generation = 1) {
  return c.rpc("push_sync_rows", { p_rows: rows, p_generation: generation });
}

async function pullAll(c: SupabaseClient, after = 0) {
  const { data, error } = await c.from("sync_rows").select("*").gt("seq", after).order("seq", { ascending: true }).limit(500);
  if (error) throw error;
  return data as { seq: number; user_id: string; table_name: string; id: string; updated_at: string; deleted_at: string | null; ciphertext: string }[];
}

beforeAll(async () => {
  standIn = await startTestStandIn();
});

afterAll(async () => {
  for (const c of clients) await c.auth.stopAutoRefresh();
  await standIn?.stop();
});

describe("push_sync_rows", () => {
  it("accepts a row only when strictly newer and reports exactly the accepted versions", async () => {
    const { c, id } = await newUser();
    const first = await push(c, [row("a", "2024-05-01T08:30:00.000Z"), row("b", "2024-05-01T08:30:00.000Z", { deleted_at: "2024-05-01T08:30:00.000Z" })]);
    expect(first.error).toBeNull();
    expect(first.data).toEqual([
      { out_table_name: "tasks", out_id: "a", out_updated_at: "2024-05-01T08:30:00+00:00" },
      { out_table_name: "tasks", out_id: "b", out_updated_at: "2024-05-01T08:30:00+00:00" },
    ]);
    // Equal and older versions are not acknowledged; a newer one is.
    const again = await push(c, [row("a", "2024-05-01T08:30:00.000Z"), row("b", "2024-04-01T00:00:00.000Z"), row("c", "2024-05-02T00:00:00.000Z")]);
    expect(again.data).toEqual([{ out_table_name: "tasks", out_id: "c", out_updated_at: "2024-05-02T00:00:00+00:00" }]);
    const newer = await push(c, [row("a", "2024-05-01T08:30:00.001Z", { ciphertext_hex: hex(48, "cd") })]);
    expect(newer.data).toHaveLength(1);

    const rows = await pullAll(c);
    expect(rows.map((r) => [r.id, r.user_id])).toEqual([
      ["b", id],
      ["c", id],
      ["a", id],
    ]);
    expect(rows[2].ciphertext).toBe("\\x" + hex(48, "cd"));
    expect(rows[0].deleted_at).toBe("2024-05-01T08:30:00+00:00");
    // The newer version of "a" got a seq above every earlier one.
    expect(rows[2].seq).toBeGreaterThan(rows[1].seq);
  });

  it("refuses a stale generation, oversized batches, and pushes past the quota as a whole", async () => {
    const { c } = await newUser();
    const stale = await push(c, [row("x", "2024-01-01T00:00:00.000Z")], 2);
    expect(stale.error?.message).toContain("stale dek generation");
    const big = await push(
      c,
      Array.from({ length: 201 }, (_, i) => row(`r${i}`, "2024-01-01T00:00:00.000Z")),
    );
    expect(big.error?.message).toMatch(/at most 200/);

    await standIn.pool.query("update public.sync_quota set max_rows = 3");
    try {
      expect((await push(c, [row("q1", "2024-01-01T00:00:00.000Z"), row("q2", "2024-01-01T00:00:00.000Z")])).error).toBeNull();
      const over = await push(c, [row("q3", "2024-01-01T00:00:00.000Z"), row("q4", "2024-01-01T00:00:00.000Z")]);
      expect(over.error?.message).toBe("sync_limit:rows");
      // Nothing of the refused call was stored.
      expect((await pullAll(c)).map((r) => r.id)).toEqual(["q1", "q2"]);
    } finally {
      await standIn.pool.query("update public.sync_quota set max_rows = 200000");
    }
  });

  it("keeps seq ordered per account under concurrent pushers: a puller never misses an accepted version", async () => {
    const { c: pusherA, email, password } = await newUser();
    const pusherB = client();
    await pusherB.auth.signInWithPassword({ email, password });
    const puller = client();
    await puller.auth.signInWithPassword({ email, password });

    const accepted = new Set<string>();
    const seen = new Set<string>();
    let done = false;
    const pusher = async (c: SupabaseClient, name: string) => {
      for (let batch = 0; batch < 30; batch++) {
        const rows = Array.from({ length: 4 }, (_, i) => row(`${name}-${batch}-${i}`, new Date(Date.UTC(2024, 0, 1, 0, 0, batch)).toISOString()));
        const { data, error } = await push(c, rows);
        if (error) throw error;
        for (const r of data as { out_id: string }[]) accepted.add(r.out_id);
      }
    };
    const pull = async () => {
      let cursor = 0;
      let rounds = 0;
      // Bounded: the pushers finish within their 60 calls; two more empty reads end it.
      while (rounds < 2000) {
        rounds++;
        const finished = done;
        const page = await pullAll(puller, cursor);
        for (const r of page) seen.add(r.id);
        if (page.length) cursor = page[page.length - 1].seq;
        if (finished && page.length === 0) break;
      }
      return cursor;
    };
    const puller$ = pull();
    await Promise.all([pusher(pusherA, "a"), pusher(pusherB, "b")]);
    done = true;
    await puller$;
    expect(accepted.size).toBe(240);
    expect([...accepted].filter((id) => !seen.has(id))).toEqual([]);
  });
});

describe("row-level security", () => {
  it("lets a user read only their own rows and write none directly", async () => {
    const alice = await newUser();
    const bob = await newUser();
    expect((await push(alice.c, [row("secret", "2024-01-01T00:00:00.000Z")])).error).toBeNull();
    expect(await pullAll(bob.c)).toEqual([]);
    expect((await pullAll(alice.c)).map((r) => r.id)).toEqual(["secret"]);

    const anon = client();
    expect((await anon.from("sync_rows").select("*")).data ?? []).toEqual([]);

    const direct = await bob.c.from("sync_rows").insert({ seq: 1, user_id: alice.id, table_name: "tasks", id: "forged", updated_at: "2024-01-01T00:00:00Z", ciphertext: "\\x00" });
    expect(direct.error).not.toBeNull();
    const { rows } = await standIn.pool.query("select count(*)::int as n from public.sync_rows where id = 'forged'");
    expect(rows[0].n).toBe(0);

    // Anonymous callers reach no procedure.
    expect((await anon.rpc("push_sync_rows", { p_rows: [], p_generation: 1 })).error).not.toBeNull();
  });

  it("keeps key wraps and generations private to their account", async () => {
    const alice = await newUser();
    const bob = await newUser();
    const key = await alice.c.rpc("random_server_key").single();
    await alice.c.rpc("provision_server_wrap", { p_wrapped_dek: "\\x" + hex(72, "11"), p_key_id: (key.data as { key_id: string }).key_id });
    expect((await bob.c.from("dek_wraps").select("*")).data).toEqual([]);
    expect((await alice.c.from("dek_wraps").select("*")).data).toHaveLength(1);
    // A server key handed to Alice cannot be redeemed by Bob.
    const other = await alice.c.rpc("random_server_key").single();
    const stolen = await bob.c.rpc("provision_server_wrap", { p_wrapped_dek: "\\x" + hex(72, "22"), p_key_id: (other.data as { key_id: string }).key_id });
    expect(stolen.error?.message).toBe("unknown server key");
  });

  it("takes agent reports from anyone and shows them to nobody", async () => {
    const alice = await newUser();
    const report = { reason: "wrong", comment: null, prompt: "p", answer: "a", model: "m", app_version: "0.1.6" };
    expect((await client().from("ai_reports").insert(report)).error).toBeNull();
    expect((await alice.c.from("ai_reports").insert(report)).error).toBeNull();
    expect((await alice.c.from("ai_reports").select("*")).error).not.toBeNull();
    const { rows } = await standIn.pool.query("select user_id from public.ai_reports order by id");
    expect(rows.map((r) => r.user_id)).toEqual([null, alice.id]);
  });
});

describe("data keys", () => {
  it("hands out 32-byte server keys and provisions the first wrap only once", async () => {
    const { c } = await newUser();
    expect((await c.from("dek_generation").select("generation")).data).toEqual([]);
    const { data, error } = await c.rpc("random_server_key").single();
    expect(error).toBeNull();
    const k = data as { server_key: string; key_id: string };
    expect(k.server_key).toMatch(/^\\x[0-9a-f]{64}$/);
    expect(typeof k.key_id).toBe("string");
    expect((await c.rpc("provision_server_wrap", { p_wrapped_dek: "\\x" + hex(72, "11"), p_key_id: k.key_id })).error).toBeNull();
    const wraps = (await c.from("dek_wraps").select("*")).data as { method: string; server_key: string; wrapped_dek: string }[];
    expect(wraps).toHaveLength(1);
    expect(wraps[0]).toMatchObject({ method: "server", server_key: k.server_key, wrapped_dek: "\\x" + hex(72, "11") });

    const second = (await c.rpc("random_server_key").single()).data as { key_id: string };
    const again = await c.rpc("provision_server_wrap", { p_wrapped_dek: "\\x" + hex(72, "33"), p_key_id: second.key_id });
    expect(again.error?.message).toBe("dek_wraps: the account already has a key");
    // Provisioning leaves the generation where it was.
    expect((await c.from("dek_generation").select("generation")).data).toEqual([{ generation: 1 }]);
  });

  it("rotates atomically to a passphrase wrap only when the staged rows match, and switches back keeping the generation", async () => {
    const { c } = await newUser();
    await push(c, [row("a", "2024-01-01T00:00:00.000Z"), row("b", "2024-01-02T00:00:00.000Z")]);
    const stage = async () => {
      const rows = await pullAll(c);
      return c.rpc("stage_rotated_rows", {
        p_rows: rows.map((r) => ({ table_name: r.table_name, id: r.id, updated_at: r.updated_at, ciphertext_hex: hex(48, "ee") })),
      });
    };
    const rotate = () =>
      c.rpc("rotate_dek_to_passphrase", {
        p_wrapped_dek: "\\x" + hex(72, "44"),
        p_salt: "\\x" + hex(16, "55"),
        p_argon2_params: { m: 19456, t: 2, p: 1 },
        p_norm: "NFKC",
        p_generation: 1,
      });

    // Staged, then another row arrives: the rotation is stale and changes nothing.
    expect((await c.rpc("begin_dek_rotation")).error).toBeNull();
    expect((await stage()).error).toBeNull();
    await push(c, [row("late", "2024-01-03T00:00:00.000Z")]);
    expect((await rotate()).error?.message).toContain("dek_rotation: stale rows");
    expect((await pullAll(c)).every((r) => r.ciphertext === "\\x" + hex(48))).toBe(true);

    // A changed row makes it stale too.
    await c.rpc("begin_dek_rotation");
    await stage();
    await push(c, [row("a", "2024-02-01T00:00:00.000Z")]);
    expect((await rotate()).error?.message).toContain("dek_rotation: stale rows");

    await c.rpc("begin_dek_rotation");
    await stage();
    const done = await rotate();
    expect(done.error).toBeNull();
    expect(done.data).toBe(2);
    expect((await pullAll(c)).every((r) => r.ciphertext === "\\x" + hex(48, "ee"))).toBe(true);
    const wrap = ((await c.from("dek_wraps").select("*")).data as Record<string, unknown>[])[0];
    expect(wrap).toMatchObject({ method: "passphrase", server_key: null, salt: "\\x" + hex(16, "55"), argon2_params: { m: 19456, t: 2, p: 1 }, norm: "NFKC", kdf: "argon2id" });
    // The old generation is refused from now on.
    expect((await push(c, [row("z", "2024-03-01T00:00:00.000Z")], 1)).error?.message).toContain("stale dek generation");

    const k = (await c.rpc("random_server_key").single()).data as { key_id: string };
    expect((await c.rpc("switch_to_server", { p_wrapped_dek: "\\x" + hex(72, "66"), p_key_id: k.key_id })).error).toBeNull();
    expect((await c.from("dek_wraps").select("method")).data).toEqual([{ method: "server" }]);
    expect((await c.from("dek_generation").select("generation")).data).toEqual([{ generation: 2 }]);
    const k2 = (await c.rpc("random_server_key").single()).data as { key_id: string };
    expect((await c.rpc("switch_to_server", { p_wrapped_dek: "\\x" + hex(72, "66"), p_key_id: k2.key_id })).error?.message).toBe("passphrase mode is not active");
  });

  it("refuses argon2 parameters outside the accepted bounds", async () => {
    const { c } = await newUser();
    await c.rpc("begin_dek_rotation");
    for (const params of [{ m: 19455, t: 2, p: 1 }, { m: 19456.5, t: 2, p: 1 }, { m: 131072, t: 2, p: 1 }, null]) {
      const { error } = await c.rpc("rotate_dek_to_passphrase", {
        p_wrapped_dek: "\\x" + hex(72, "44"),
        p_salt: "\\x" + hex(16, "55"),
        p_argon2_params: params,
        p_norm: "NFKC",
        p_generation: 1,
      });
      expect(error?.message, JSON.stringify(params)).toBe("invalid argon2 parameters");
    }
  });
});

describe("reset and deletion", () => {
  it("reset raises the generation even from no row, and wipes rows and wraps", async () => {
    const fresh = await newUser();
    expect((await fresh.c.rpc("reset_cloud_data")).error).toBeNull();
    expect((await fresh.c.from("dek_generation").select("generation")).data).toEqual([{ generation: 2 }]);

    const { c } = await newUser();
    await push(c, [row("a", "2024-01-01T00:00:00.000Z")]);
    const k = (await c.rpc("random_server_key").single()).data as { key_id: string };
    await c.rpc("provision_server_wrap", { p_wrapped_dek: "\\x" + hex(72, "11"), p_key_id: k.key_id });
    await c.rpc("reset_cloud_data");
    expect(await pullAll(c)).toEqual([]);
    expect((await c.from("dek_wraps").select("*")).data).toEqual([]);
    expect((await c.from("dek_generation").select("generation")).data).toEqual([{ generation: 2 }]);
    const { count } = await c.from("sync_rows").select("*", { count: "exact", head: true }).is("deleted_at", null).in("table_name", ["tasks", "goals"]);
    expect(count).toBe(0);
  });

  it("counts live authored rows exactly without sending them", async () => {
    const { c } = await newUser();
    await push(c, [row("a", "2024-01-01T00:00:00.000Z"), row("b", "2024-01-01T00:00:00.000Z", { deleted_at: "2024-01-01T00:00:00.000Z" })]);
    await push(c, [row("s", "2024-01-01T00:00:00.000Z", { table_name: "spheres" })]);
    const { count, data, error } = await c.from("sync_rows").select("*", { count: "exact", head: true }).is("deleted_at", null).in("table_name", ["tasks", "goals"]);
    expect(error).toBeNull();
    expect(data).toBeNull();
    expect(count).toBe(1);
  });

  it("deletes the account with everything it stored", async () => {
    const { c, id } = await newUser();
    await push(c, [row("a", "2024-01-01T00:00:00.000Z")]);
    expect((await c.rpc("delete_my_account")).error).toBeNull();
    const { rows } = await standIn.pool.query(
      "select (select count(*) from auth.users where id = $1)::int as users, (select count(*) from public.sync_rows where user_id = $1)::int as rows",
      [id],
    );
    expect(rows[0]).toEqual({ users: 0, rows: 0 });
  });
});

describe("reads the pull and the web build make", () => {
  it("reads rows by a list of seqs for the retry pass", async () => {
    const { c } = await newUser();
    await push(c, [row("a", "2024-01-01T00:00:00.000Z"), row("b", "2024-01-01T00:00:00.000Z"), row("c", "2024-01-01T00:00:00.000Z")]);
    const all = await pullAll(c);
    const wanted = [all[0].seq, all[2].seq, 999_999_999];
    const { data, error } = await c.from("sync_rows").select("*").in("seq", wanted);
    expect(error).toBeNull();
    expect((data as { id: string }[]).map((r) => r.id).sort()).toEqual(["a", "c"]);
  });

  it("replaces the website build's push schedule for one endpoint", async () => {
    const { c, id } = await newUser();
    const endpoint = "https://push.example/sub/1";
    await c.rpc("replace_web_push_schedule", { p_endpoint: endpoint, p_times: ["2024-01-01T08:00:00.000Z", "2024-01-01T09:00:00.000Z"] });
    expect((await c.rpc("replace_web_push_schedule", { p_endpoint: endpoint, p_times: ["2024-01-02T08:00:00.000Z"] })).error).toBeNull();
    const { rows } = await standIn.pool.query("select to_char(at at time zone 'UTC', 'YYYY-MM-DD HH24:MI') as at from public.web_push_schedule where user_id = $1", [id]);
    expect(rows).toEqual([{ at: "2024-01-02 08:00" }]);
  });
});

describe("sync-ping", () => {
  it("is answered for a signed-in caller and refused for an anonymous one", async () => {
    const { c, id } = await newUser();
    const { error } = await c.functions.invoke("sync-ping", { body: {} });
    expect(error).toBeNull();
    expect(standIn.pings.at(-1)).toEqual({ userId: id, body: {} });
    const anon = await client().functions.invoke("sync-ping", { body: {} });
    expect(anon.error).not.toBeNull();
  });
});
