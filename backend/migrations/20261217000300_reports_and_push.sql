-- Reports of agent answers: anyone may add one, nobody reads them through the
-- API. A signed-in reporter is recorded from the session, never from the row.
create table if not exists public.ai_reports (
  id bigint generated always as identity primary key,
  user_id uuid default auth.uid() references auth.users (id) on delete set null,
  reason text not null check (reason in ('offensive', 'harmful', 'wrong', 'other')),
  comment text check (char_length(comment) <= 2000),
  prompt text check (char_length(prompt) <= 8000),
  answer text not null check (char_length(answer) <= 8000),
  model text not null check (char_length(model) <= 200),
  app_version text not null check (char_length(app_version) <= 200),
  created_at timestamptz not null default now()
);
alter table public.ai_reports enable row level security;
revoke all on public.ai_reports from anon, authenticated;
grant insert (reason, comment, prompt, answer, model, app_version) on public.ai_reports to anon, authenticated;
drop policy if exists ai_reports_insert on public.ai_reports;
create policy ai_reports_insert on public.ai_reports for insert to anon, authenticated
  with check (user_id is not distinct from auth.uid());

-- Wake-up times of the website build's push copy (the desktop build does not call it).
create table if not exists public.web_push_schedule (
  user_id uuid not null references auth.users (id) on delete cascade,
  endpoint text not null check (endpoint ~ '^https://' and char_length(endpoint) <= 2000),
  at timestamptz not null,
  primary key (user_id, endpoint, at)
);
alter table public.web_push_schedule enable row level security;
revoke all on public.web_push_schedule from anon, authenticated;

create or replace function public.replace_web_push_schedule(p_endpoint text, p_times jsonb)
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
  if jsonb_typeof(p_times) is distinct from 'array' or jsonb_array_length(p_times) > 200 then
    raise exception 'p_times must be an array of at most 200 instants' using errcode = '22023';
  end if;
  delete from public.web_push_schedule s where s.user_id = uid and s.endpoint = p_endpoint;
  insert into public.web_push_schedule (user_id, endpoint, at)
  select distinct uid, p_endpoint, (t #>> '{}')::timestamptz from jsonb_array_elements(p_times) t;
end;
$$;
revoke all on function public.replace_web_push_schedule(text, jsonb) from public, anon;
grant execute on function public.replace_web_push_schedule(text, jsonb) to authenticated;
