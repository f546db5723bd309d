-- The procedures the devices call. Each is SECURITY DEFINER with an empty
-- search path, takes the account from the session only, and serialises on the
-- account's lock before it reads or changes anything of that account.

create extension if not exists pgcrypto with schema extensions;

-- Takes the account's lock (creating its generation row on first use) and
-- returns the current generation. Raises when nobody is signed in.
create or replace function public._lock_account()
returns bigint
language plpgsql
security definer
set search_path = ''
as $$
declare
  uid uuid := auth.uid();
  gen bigint;
begin
  if uid is null then
    raise exception 'not signed in' using errcode = '42501';
  end if;
  insert into public.dek_generation (user_id) values (uid) on conflict (user_id) do nothing;
  select generation into gen from public.dek_generation where user_id = uid for update;
  return gen;
end;
$$;

create or replace function public._hex_bytes(p_hex text, p_what text)
returns bytea
language plpgsql
immutable
set search_path = ''
as $$
declare
  digits text := p_hex;
begin
  if digits is null then
    raise exception '% is missing', p_what using errcode = '22023';
  end if;
  if left(digits, 2) = '\x' then
    digits := substr(digits, 3);
  end if;
  if digits !~ '^([0-9a-fA-F]{2})*$' then
    raise exception '% is not hex', p_what using errcode = '22023';
  end if;
  return decode(digits, 'hex');
end;
$$;

create or replace function public.push_sync_rows(p_rows jsonb, p_generation bigint)
returns table (out_table_name text, out_id text, out_updated_at timestamptz)
language plpgsql
security definer
set search_path = ''
as $$
declare
  uid uuid := auth.uid();
  gen bigint;
  quota public.sync_quota;
  used_rows bigint;
  used_bytes bigint;
begin
  gen := public._lock_account();
  if p_generation is distinct from gen then
    raise exception 'stale dek generation' using errcode = 'P0001';
  end if;
  if jsonb_typeof(p_rows) is distinct from 'array' then
    raise exception 'push_sync_rows: p_rows must be an array' using errcode = '22023';
  end if;
  if jsonb_array_length(p_rows) > 200 then
    raise exception 'push_sync_rows: at most 200 rows per call' using errcode = '22023';
  end if;
  select * into quota from public.sync_quota limit 1;

  create temporary table if not exists pg_temp.push_incoming (
    table_name text, id text, updated_at timestamptz, deleted_at timestamptz, ciphertext bytea
  ) on commit drop;
  truncate pg_temp.push_incoming;
  -- The newest version per row wins inside one call too.
  insert into pg_temp.push_incoming
  select distinct on (r.table_name, r.id)
         r.table_name, r.id, r.updated_at, r.deleted_at, public._hex_bytes(r.ciphertext_hex, 'ciphertext_hex')
    from jsonb_to_recordset(p_rows) as r(table_name text, id text, updated_at timestamptz, deleted_at timestamptz, ciphertext_hex text)
   order by r.table_name, r.id, r.updated_at desc;

  if exists (select 1 from pg_temp.push_incoming i where i.updated_at is null or i.table_name is null or i.id is null) then
    raise exception 'push_sync_rows: every row needs table_name, id and updated_at' using errcode = '22023';
  end if;
  if quota.max_row_bytes is not null
     and exists (select 1 from pg_temp.push_incoming i where length(i.ciphertext) > quota.max_row_bytes) then
    raise exception 'sync_limit:row_size' using errcode = 'P0001';
  end if;

  return query
  with accepted as (
    insert into public.sync_rows as s (seq, user_id, table_name, id, updated_at, deleted_at, ciphertext)
    select nextval('public.sync_rows_seq'), uid, i.table_name, i.id, i.updated_at, i.deleted_at, i.ciphertext
      from (select * from pg_temp.push_incoming order by table_name, id) i
    on conflict (user_id, table_name, id) do update
      set seq = excluded.seq,
          updated_at = excluded.updated_at,
          deleted_at = excluded.deleted_at,
          ciphertext = excluded.ciphertext
      where s.updated_at < excluded.updated_at
    returning s.table_name, s.id, s.updated_at
  )
  select a.table_name, a.id, a.updated_at from accepted a;

  select count(*), coalesce(sum(length(s.ciphertext)), 0) into used_rows, used_bytes
    from public.sync_rows s where s.user_id = uid;
  if used_rows > quota.max_rows then
    raise exception 'sync_limit:rows' using errcode = 'P0001';
  end if;
  if used_bytes > quota.max_bytes then
    raise exception 'sync_limit:bytes' using errcode = 'P0001';
  end if;
end;
$$;

create or replace function public.random_server_key()
returns table (server_key text, key_id text)
language plpgsql
security definer
set search_path = ''
as $$
declare
  uid uuid := auth.uid();
  k bytea := extensions.gen_random_bytes(32);
  kid uuid;
begin
  if uid is null then
    raise exception 'not signed in' using errcode = '42501';
  end if;
  -- Keys nobody redeemed within a day are dropped; a device asks again.
  delete from public.server_keys s where s.user_id = uid and s.created_at < now() - interval '1 day';
  insert into public.server_keys (user_id, server_key) values (uid, k) returning server_keys.key_id into kid;
  return query select '\x' || encode(k, 'hex'), kid::text;
end;
$$;

-- Redeems a server key of this account; raises when it is unknown or used.
create or replace function public._take_server_key(p_key_id text)
returns bytea
language plpgsql
security definer
set search_path = ''
as $$
declare
  k bytea;
begin
  if p_key_id is null or p_key_id !~* '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$' then
    raise exception 'unknown server key' using errcode = 'P0001';
  end if;
  delete from public.server_keys s
   where s.key_id = p_key_id::uuid and s.user_id = auth.uid()
  returning s.server_key into k;
  if k is null then
    raise exception 'unknown server key' using errcode = 'P0001';
  end if;
  return k;
end;
$$;

create or replace function public.provision_server_wrap(p_wrapped_dek text, p_key_id text)
returns void
language plpgsql
security definer
set search_path = ''
as $$
declare
  wrapped bytea := public._hex_bytes(p_wrapped_dek, 'p_wrapped_dek');
begin
  perform public._lock_account();
  if exists (select 1 from public.dek_wraps w where w.user_id = auth.uid()) then
    raise exception 'dek_wraps: the account already has a key' using errcode = 'P0001';
  end if;
  insert into public.dek_wraps (user_id, method, wrapped_dek, server_key)
  values (auth.uid(), 'server', wrapped, public._take_server_key(p_key_id));
end;
$$;

create or replace function public.begin_dek_rotation()
returns void
language plpgsql
security definer
set search_path = ''
as $$
begin
  perform public._lock_account();
  delete from public.dek_rotations r where r.user_id = auth.uid();
  insert into public.dek_rotations (user_id) values (auth.uid());
end;
$$;

create or replace function public.stage_rotated_rows(p_rows jsonb)
returns void
language plpgsql
security definer
set search_path = ''
as $$
begin
  perform public._lock_account();
  if not exists (select 1 from public.dek_rotations r where r.user_id = auth.uid()) then
    raise exception 'dek_rotation: no rotation is open' using errcode = 'P0001';
  end if;
  if jsonb_typeof(p_rows) is distinct from 'array' then
    raise exception 'stage_rotated_rows: p_rows must be an array' using errcode = '22023';
  end if;
  insert into public.dek_rotation_rows as t (user_id, table_name, id, updated_at, ciphertext)
  select auth.uid(), r.table_name, r.id, r.updated_at, public._hex_bytes(r.ciphertext_hex, 'ciphertext_hex')
    from jsonb_to_recordset(p_rows) as r(table_name text, id text, updated_at timestamptz, ciphertext_hex text)
  on conflict (user_id, table_name, id) do update
    set updated_at = excluded.updated_at, ciphertext = excluded.ciphertext;
end;
$$;

create or replace function public._check_argon2(p_params jsonb, p_norm text)
returns void
language plpgsql
immutable
set search_path = ''
as $$
begin
  -- One test at a time: the casts below must only see digits.
  if jsonb_typeof(p_params) is distinct from 'object' then
    raise exception 'invalid argon2 parameters' using errcode = '22023';
  end if;
  if coalesce(p_params ->> 'm', '') !~ '^[0-9]{1,9}$' or coalesce(p_params ->> 't', '') !~ '^[0-9]{1,9}$'
     or coalesce(p_params ->> 'p', '') !~ '^[0-9]{1,9}$'
     or jsonb_typeof(p_params -> 'm') <> 'number' or jsonb_typeof(p_params -> 't') <> 'number'
     or jsonb_typeof(p_params -> 'p') <> 'number' then
    raise exception 'invalid argon2 parameters' using errcode = '22023';
  end if;
  if (p_params ->> 'm')::int not between 19456 and 65536 or (p_params ->> 't')::int not between 2 and 4
     or (p_params ->> 'p')::int not between 1 and 4 then
    raise exception 'invalid argon2 parameters' using errcode = '22023';
  end if;
  if p_norm is null or p_norm not in ('NFC', 'NFD', 'NFKC', 'NFKD') then
    raise exception 'invalid normalization form' using errcode = '22023';
  end if;
end;
$$;

create or replace function public.rotate_dek_to_passphrase(
  p_wrapped_dek text, p_salt text, p_argon2_params jsonb, p_norm text, p_generation bigint)
returns bigint
language plpgsql
security definer
set search_path = ''
as $$
declare
  uid uuid := auth.uid();
  gen bigint;
  wrapped bytea := public._hex_bytes(p_wrapped_dek, 'p_wrapped_dek');
  salt bytea := public._hex_bytes(p_salt, 'p_salt');
begin
  gen := public._lock_account();
  perform public._check_argon2(p_argon2_params, p_norm);
  if length(salt) <> 16 then
    raise exception 'p_salt must be 16 bytes' using errcode = '22023';
  end if;
  if not exists (select 1 from public.dek_rotations r where r.user_id = uid) then
    raise exception 'dek_rotation: no rotation is open' using errcode = 'P0001';
  end if;
  if p_generation is distinct from gen then
    raise exception 'stale dek generation' using errcode = 'P0001';
  end if;
  -- The staged set must be exactly the stored set, version for version: a row
  -- pushed, changed or added since the device read it makes the rotation stale.
  if exists (
       select 1 from public.sync_rows s
        where s.user_id = uid
          and not exists (select 1 from public.dek_rotation_rows t
                           where t.user_id = uid and t.table_name = s.table_name
                             and t.id = s.id and t.updated_at = s.updated_at))
     or exists (
       select 1 from public.dek_rotation_rows t
        where t.user_id = uid
          and not exists (select 1 from public.sync_rows s
                           where s.user_id = uid and s.table_name = t.table_name
                             and s.id = t.id and s.updated_at = t.updated_at)) then
    raise exception 'dek_rotation: stale rows' using errcode = 'P0001';
  end if;

  update public.sync_rows s set ciphertext = t.ciphertext
    from public.dek_rotation_rows t
   where s.user_id = uid and t.user_id = uid and t.table_name = s.table_name and t.id = s.id;
  delete from public.dek_wraps w where w.user_id = uid;
  insert into public.dek_wraps (user_id, method, wrapped_dek, salt, argon2_params, norm, kdf)
  values (uid, 'passphrase', wrapped, salt,
          jsonb_build_object('m', (p_argon2_params ->> 'm')::int, 't', (p_argon2_params ->> 't')::int, 'p', (p_argon2_params ->> 'p')::int),
          p_norm, 'argon2id');
  delete from public.dek_rotations r where r.user_id = uid;
  update public.dek_generation g set generation = g.generation + 1 where g.user_id = uid
  returning g.generation into gen;
  return gen;
end;
$$;

create or replace function public.switch_to_server(p_wrapped_dek text, p_key_id text)
returns void
language plpgsql
security definer
set search_path = ''
as $$
declare
  uid uuid := auth.uid();
  wrapped bytea := public._hex_bytes(p_wrapped_dek, 'p_wrapped_dek');
begin
  perform public._lock_account();
  if not exists (select 1 from public.dek_wraps w where w.user_id = uid and w.method = 'passphrase') then
    raise exception 'passphrase mode is not active' using errcode = 'P0001';
  end if;
  delete from public.dek_wraps w where w.user_id = uid;
  insert into public.dek_wraps (user_id, method, wrapped_dek, server_key)
  values (uid, 'server', wrapped, public._take_server_key(p_key_id));
end;
$$;

-- Wipes the cloud copy and the keys; the generation rises (to 2 from no row),
-- so every device notices and fetches a key again.
create or replace function public.reset_cloud_data()
returns void
language plpgsql
security definer
set search_path = ''
as $$
declare
  uid uuid := auth.uid();
begin
  perform public._lock_account();
  delete from public.sync_rows s where s.user_id = uid;
  delete from public.dek_wraps w where w.user_id = uid;
  delete from public.dek_rotations r where r.user_id = uid;
  delete from public.server_keys k where k.user_id = uid;
  update public.dek_generation g set generation = g.generation + 1 where g.user_id = uid;
end;
$$;

create or replace function public.delete_my_account()
returns void
language plpgsql
security definer
set search_path = ''
as $$
declare
  uid uuid := auth.uid();
begin
  if uid is null then
    raise exception 'not signed in' using errcode = '42501';
  end if;
  -- Every table of the account refers to auth.users with ON DELETE CASCADE.
  delete from auth.users u where u.id = uid;
end;
$$;

revoke all on function public._lock_account(), public._hex_bytes(text, text), public._take_server_key(text),
  public._check_argon2(jsonb, text) from public, anon, authenticated;
revoke all on function public.push_sync_rows(jsonb, bigint), public.random_server_key(),
  public.provision_server_wrap(text, text), public.begin_dek_rotation(), public.stage_rotated_rows(jsonb),
  public.rotate_dek_to_passphrase(text, text, jsonb, text, bigint), public.switch_to_server(text, text),
  public.reset_cloud_data(), public.delete_my_account() from public, anon;
grant execute on function public.push_sync_rows(jsonb, bigint), public.random_server_key(),
  public.provision_server_wrap(text, text), public.begin_dek_rotation(), public.stage_rotated_rows(jsonb),
  public.rotate_dek_to_passphrase(text, text, jsonb, text, bigint), public.switch_to_server(text, text),
  public.reset_cloud_data(), public.delete_my_account() to authenticated;
