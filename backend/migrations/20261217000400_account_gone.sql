-- A device may still hold a valid access token for an account deleted on
-- another device. Its calls then name an account that no longer exists: say
-- so plainly ('account_deleted'), rather than let the first insert trip over
-- the account's foreign key, so the device can tell the user and sign out.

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
  if not exists (select 1 from auth.users u where u.id = uid) then
    raise exception 'account_deleted' using errcode = 'P0001';
  end if;
  insert into public.dek_generation (user_id) values (uid) on conflict (user_id) do nothing;
  select generation into gen from public.dek_generation where user_id = uid for update;
  return gen;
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
  if not exists (select 1 from auth.users u where u.id = uid) then
    raise exception 'account_deleted' using errcode = 'P0001';
  end if;
  -- Keys nobody redeemed within a day are dropped; a device asks again.
  delete from public.server_keys s where s.user_id = uid and s.created_at < now() - interval '1 day';
  insert into public.server_keys (user_id, server_key) values (uid, k) returning server_keys.key_id into kid;
  return query select '\x' || encode(k, 'hex'), kid::text;
end;
$$;
