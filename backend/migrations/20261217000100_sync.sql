-- Sync storage: one opaque ciphertext per account, table and row, beside the
-- few clear fields the devices need to page, count and merge.
--
-- Invariants the devices rely on:
--  1. Every accepted version gets a seq higher than any seq given out before,
--     and within one account seqs become visible in increasing order. Pushes,
--     rotations and resets of one account take that account's lock (its
--     dek_generation row, FOR UPDATE) before drawing a seq, so a puller that
--     has seen seq n never later finds a new row of its account below n.
--  2. A pushed row replaces the stored one only when its updated_at is
--     strictly newer; equal or older versions are not acknowledged.
--  3. Clients read their own rows and write nothing directly: every write goes
--     through a SECURITY DEFINER procedure that takes the account from the
--     session (auth.uid()), never from an argument.

create sequence if not exists public.sync_rows_seq as bigint;

create table if not exists public.sync_rows (
  seq bigint not null primary key,
  user_id uuid not null references auth.users (id) on delete cascade,
  table_name text not null check (table_name ~ '^[a-z][a-z0-9_]{0,62}$'),
  id text not null check (length(id) between 1 and 200),
  updated_at timestamptz not null,
  deleted_at timestamptz,
  ciphertext bytea not null,
  unique (user_id, table_name, id)
);
create index if not exists sync_rows_user_seq on public.sync_rows (user_id, seq);

-- The account's key generation: raised by a completed rotation and by a reset.
-- No row reads as generation 1. The row doubles as the account's lock.
create table if not exists public.dek_generation (
  user_id uuid not null primary key references auth.users (id) on delete cascade,
  generation bigint not null default 1 check (generation >= 1)
);

-- The account's wrapped data key. One row at most: switching modes replaces it.
create table if not exists public.dek_wraps (
  user_id uuid not null primary key references auth.users (id) on delete cascade,
  method text not null check (method in ('server', 'passphrase')),
  wrapped_dek bytea not null check (length(wrapped_dek) = 72),
  server_key bytea,
  salt bytea,
  argon2_params jsonb,
  norm text,
  kdf text,
  created_at timestamptz not null default now(),
  check (
    (method = 'server' and length(server_key) = 32 and salt is null)
    or (method = 'passphrase' and server_key is null and length(salt) = 16
        and argon2_params is not null and norm is not null and kdf = 'argon2id')
  )
);

-- Server keys handed out by random_server_key and redeemed once by
-- provision_server_wrap or switch_to_server. Never readable by clients.
create table if not exists public.server_keys (
  key_id uuid not null primary key default gen_random_uuid(),
  user_id uuid not null references auth.users (id) on delete cascade,
  server_key bytea not null check (length(server_key) = 32),
  created_at timestamptz not null default now()
);
create index if not exists server_keys_user on public.server_keys (user_id);

-- An open key rotation and the ciphertexts staged for it.
create table if not exists public.dek_rotations (
  user_id uuid not null primary key references auth.users (id) on delete cascade,
  opened_at timestamptz not null default now()
);
create table if not exists public.dek_rotation_rows (
  user_id uuid not null references public.dek_rotations (user_id) on delete cascade,
  table_name text not null,
  id text not null,
  updated_at timestamptz not null,
  ciphertext bytea not null,
  primary key (user_id, table_name, id)
);

-- Cloud quota. One row; changed by the operators, read by push_sync_rows.
create table if not exists public.sync_quota (
  singleton boolean not null primary key default true check (singleton),
  max_rows integer not null,
  max_bytes bigint not null,
  max_row_bytes integer not null
);
insert into public.sync_quota (max_rows, max_bytes, max_row_bytes)
values (200000, 512 * 1024 * 1024, 1024 * 1024)
on conflict (singleton) do nothing;

-- Row-level security: owners read their own rows; nobody writes directly.
alter table public.sync_rows enable row level security;
alter table public.dek_generation enable row level security;
alter table public.dek_wraps enable row level security;
alter table public.server_keys enable row level security;
alter table public.dek_rotations enable row level security;
alter table public.dek_rotation_rows enable row level security;
alter table public.sync_quota enable row level security;

drop policy if exists sync_rows_owner_reads on public.sync_rows;
create policy sync_rows_owner_reads on public.sync_rows for select to authenticated using (user_id = auth.uid());
drop policy if exists dek_generation_owner_reads on public.dek_generation;
create policy dek_generation_owner_reads on public.dek_generation for select to authenticated using (user_id = auth.uid());
drop policy if exists dek_wraps_owner_reads on public.dek_wraps;
create policy dek_wraps_owner_reads on public.dek_wraps for select to authenticated using (user_id = auth.uid());

revoke all on public.sync_rows, public.dek_generation, public.dek_wraps, public.server_keys,
  public.dek_rotations, public.dek_rotation_rows, public.sync_quota from anon, authenticated;
revoke all on sequence public.sync_rows_seq from anon, authenticated;
grant select on public.sync_rows, public.dek_generation, public.dek_wraps to authenticated;
