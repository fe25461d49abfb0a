-- The functions the library's statements call, as the PostgreSQL server runs
-- them: twins of the file's own (db/SqlFunctions, db/DatePart) and of the
-- SQLite built-ins the server lacks, giving the same results for the same
-- stored values. Plain SQL and PL/pgSQL in the club's schema, made by the
-- database's owner after the schema (they use citext): no C, no superuser.
-- Every statement is safe to run again: a newer library replaces them.
--
-- What fails, and how the engine tells it (SQLSTATE):
--   22T01  balance_moved: the stored balance is no amount (the file's
--          SQLITE_MISMATCH)
--   22T02  balance_moved: an amount beyond Money::MaxFen (the file's
--          SQLITE_RANGE, MoneyRangeError)
--   22023  DATEPART with a part other than 'yyyy', 'm' or 'd' (the file's
--          plain SQLITE_ERROR), in the file's words
-- The schema's triggers refuse a duplicate number with 23T01 (the file's
-- SQLITE_CONSTRAINT_TRIGGER), their own message as the text.
--
-- Helpers of the server alone are named tavik_*; serverStatement() writes the
-- sums over them (exact_sum(x) becomes a built-in sum of tavik_amount(x)),
-- which runs at the speed of PostgreSQL's own aggregates. The aggregates of
-- the file's names below give the same results for a statement that calls
-- them as they are.

-- ---------------------------------------------------------------- amounts

-- An amount read by the one rule of amounts (core/DecimalSum): NULL when it
-- reads as none. A text: ASCII blanks around an optional sign and digits
-- with an optional point; nothing else ('12.3元', '1e3', '', NULL).
CREATE OR REPLACE FUNCTION tavik_amount(x text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN x ~ '^[ \t\n\v\f\r]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)[ \t\n\v\f\r]*$'
                THEN btrim(x, E' \t\n\v\f\r')::numeric END
$$;

-- A double as the lists write it (formatNumber): fifteen significant digits
-- (PostgreSQL's own conversion to numeric), a value below 1e-4 as 0 (two
-- decimals), NaN and the infinities as none.
CREATE OR REPLACE FUNCTION tavik_amount(x double precision) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN x IN ('NaN'::float8, 'Infinity'::float8, '-Infinity'::float8) THEN NULL
                WHEN abs(x) >= 0.0001 THEN x::numeric
                WHEN abs(x::numeric) < 0.0001 THEN 0
                ELSE x::numeric END
$$;

CREATE OR REPLACE FUNCTION tavik_amount(x bigint) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT x::numeric $$;

CREATE OR REPLACE FUNCTION tavik_amount(x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN x IN ('NaN'::numeric, 'Infinity'::numeric, '-Infinity'::numeric) THEN NULL ELSE x END
$$;

-- A sum as exact_sum gives it: rounded once to the fen, halves away from
-- zero, in plain digits without trailing zeros ("0.01", "-2.68", "0").
CREATE OR REPLACE FUNCTION tavik_fen(s numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trim_scale(round(s, 2))::text $$;

-- A sum with every digit (unrounded_sum).
CREATE OR REPLACE FUNCTION tavik_digits(s numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trim_scale(s)::text $$;

-- The aggregates by the file's names. A group of rows has a sum ("0" when
-- none of its amounts reads as one); no rows, none.
CREATE OR REPLACE FUNCTION tavik_sum_step(s numeric, x anyelement) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT coalesce(s, 0) + coalesce(tavik_amount(x), 0) $$;

CREATE OR REPLACE FUNCTION tavik_sum_step(s numeric, x anycompatible, y anycompatible) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT coalesce(s, 0) + coalesce(tavik_amount(x) - tavik_amount(y), 0)
$$;

CREATE OR REPLACE FUNCTION tavik_unread_step(n bigint, x anyelement) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n + CASE WHEN tavik_amount(x) IS NULL THEN 1 ELSE 0 END $$;

CREATE OR REPLACE FUNCTION tavik_unread_step(n bigint, x anycompatible, y anycompatible) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT n + CASE WHEN tavik_amount(x) IS NULL OR tavik_amount(y) IS NULL THEN 1 ELSE 0 END
$$;

-- A literal ('12.5') is a text: a polymorphic argument takes no literal.
CREATE OR REPLACE AGGREGATE exact_sum(text) (
    SFUNC = tavik_sum_step, STYPE = numeric, FINALFUNC = tavik_fen);
CREATE OR REPLACE AGGREGATE unrounded_sum(text) (
    SFUNC = tavik_sum_step, STYPE = numeric, FINALFUNC = tavik_digits);
CREATE OR REPLACE AGGREGATE unread_lines(text) (
    SFUNC = tavik_unread_step, STYPE = bigint, INITCOND = '0');
CREATE OR REPLACE AGGREGATE exact_sum(anyelement) (
    SFUNC = tavik_sum_step, STYPE = numeric, FINALFUNC = tavik_fen);
CREATE OR REPLACE AGGREGATE exact_sum(anycompatible, anycompatible) (
    SFUNC = tavik_sum_step, STYPE = numeric, FINALFUNC = tavik_fen);
CREATE OR REPLACE AGGREGATE unrounded_sum(anyelement) (
    SFUNC = tavik_sum_step, STYPE = numeric, FINALFUNC = tavik_digits);
CREATE OR REPLACE AGGREGATE unrounded_sum(anycompatible, anycompatible) (
    SFUNC = tavik_sum_step, STYPE = numeric, FINALFUNC = tavik_digits);
CREATE OR REPLACE AGGREGATE unread_lines(anyelement) (
    SFUNC = tavik_unread_step, STYPE = bigint, INITCOND = '0');
CREATE OR REPLACE AGGREGATE unread_lines(anycompatible, anycompatible) (
    SFUNC = tavik_unread_step, STYPE = bigint, INITCOND = '0');

-- A stored balance moved by a number of fen: the balance read as an amount,
-- rounded once to the fen, the fen added, the new balance as a double of
-- whole fen. No money moves over a balance that is no amount (22T01) nor
-- past Money::MaxFen, 9e15 fen (22T02).
CREATE OR REPLACE FUNCTION tavik_balance_moved(amount numeric, f bigint) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    fen numeric;
BEGIN
    IF amount IS NULL THEN
        RAISE EXCEPTION 'balance_moved: the balance is no amount' USING ERRCODE = '22T01';
    END IF;
    fen := round(amount, 2) * 100;
    IF abs(fen) > 9000000000000000 OR abs(coalesce(f, 0)) > 9000000000000000
       OR abs(fen + coalesce(f, 0)) > 9000000000000000 THEN
        RAISE EXCEPTION '金额超出范围：金额或计算结果的绝对值不能超过 90000000000000 元'
            USING ERRCODE = '22T02';
    END IF;
    RETURN (fen + coalesce(f, 0))::bigint::float8 / 100;
END
$$;
CREATE OR REPLACE FUNCTION balance_moved(b anyelement, f bigint) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tavik_balance_moved(tavik_amount(b), f) $$;
CREATE OR REPLACE FUNCTION balance_moved(b text, f bigint) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tavik_balance_moved(tavik_amount(b), f) $$;

-- ---------------------------------------------------------------- values kept

-- What an older file held that a column here cannot hold as it is (text in
-- a number column, a blob, text that is not UTF-8), kept by the copy that
-- brought the club here while the column holds what the library reads of
-- it (db/server/KeptValues.h): its bytes, and whether they were a blob.
CREATE TABLE IF NOT EXISTS tavik_kept (
    table_name  text NOT NULL,
    column_name text NOT NULL,
    row_id      bigint NOT NULL,
    stored      bytea NOT NULL,
    blob        boolean NOT NULL,
    PRIMARY KEY (table_name, row_id, column_name));

-- A desk that sets a column holding a kept value wrote the row's value
-- anew: the kept one is retired. The trigger tavik_kept_<column> calls it
-- with the column and the table's key.
CREATE OR REPLACE FUNCTION tavik_retire_kept() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM tavik_kept
    WHERE table_name = TG_TABLE_NAME AND row_id = (to_jsonb(OLD) ->> TG_ARGV[1])::bigint
      AND column_name = TG_ARGV[0];
    RETURN NULL;
END
$$;

-- ---------------------------------------------------------------- numbers

-- Whether a value is a number: every number is; a text when it reads wholly
-- as one (parseNumber: spaces around an optional sign and digits with an
-- optional point) and a double holds it, neither overflowing nor below the
-- smallest one (a text of a thousand digits may do either).
CREATE OR REPLACE FUNCTION tavik_is_number_text(t text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    whole text;
    fraction text;
    zeros integer;
BEGIN
    t := btrim(t, ' ');
    IF t !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)$' THEN
        RETURN false;
    END IF;
    t := ltrim(t, '+-');
    whole := ltrim(split_part(t, '.', 1), '0');
    fraction := rtrim(split_part(t, '.', 2), '0');
    IF whole <> '' THEN
        -- Past DBL_MAX and half its last unit the double is infinite.
        RETURN length(whole) < 309 OR (length(whole) = 309 AND whole::numeric <
            trim_scale(power(2::numeric, 1024) - power(2::numeric, 970)));
    END IF;
    IF fraction = '' THEN
        RETURN true;
    END IF;
    zeros := length(fraction) - length(ltrim(fraction, '0'));
    IF zeros <> 323 THEN
        RETURN zeros < 323;
    END IF;
    -- Below half the smallest subnormal (2^-1075, itself included) the
    -- double is 0: compared as fractions of 10^1075.
    RETURN rpad(substr(fraction, 1, 1075), 1075, '0')::numeric > trim_scale(power(5::numeric, 1075))
        OR (rpad(substr(fraction, 1, 1075), 1075, '0')::numeric = trim_scale(power(5::numeric, 1075))
            AND length(fraction) > 1075);
END
$$;

CREATE OR REPLACE FUNCTION is_number(x text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN x IS NULL THEN false
                WHEN length(x) <= 300 THEN x ~ '^ *[+-]?([0-9]+\.?[0-9]*|\.[0-9]+) *$'
                ELSE tavik_is_number_text(x) END
$$;
CREATE OR REPLACE FUNCTION is_number(x double precision) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT x IS NOT NULL $$;
CREATE OR REPLACE FUNCTION is_number(x bigint) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT x IS NOT NULL $$;
CREATE OR REPLACE FUNCTION is_number(x integer) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT x IS NOT NULL $$;
CREATE OR REPLACE FUNCTION is_number(x numeric) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT x IS NOT NULL $$;

-- The exact value of a double, every digit.
CREATE OR REPLACE FUNCTION tavik_exact(v double precision) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    bits bigint := ('x' || encode(float8send(v), 'hex'))::bit(64)::bigint;
    exponent integer := ((bits >> 52) & 2047)::integer;
    mantissa numeric := (bits & 4503599627370495)::numeric;
    digits text;
    places integer;
BEGIN
    IF v = 0 THEN
        RETURN 0;
    END IF;
    IF exponent = 0 THEN
        exponent := 1;
    ELSE
        mantissa := mantissa + 4503599627370496;
    END IF;
    exponent := exponent - 1075;
    IF exponent >= 0 THEN
        RETURN sign(v)::numeric * mantissa * trim_scale(power(2::numeric, exponent));
    END IF;
    -- mantissa / 2^k is mantissa * 5^k / 10^k: its digits, the point k from the right.
    places := -exponent;
    digits := (mantissa * trim_scale(power(5::numeric, places)))::text;
    IF length(digits) <= places THEN
        digits := repeat('0', places + 1 - length(digits)) || digits;
    END IF;
    RETURN trim_scale(sign(v)::numeric * (left(digits, length(digits) - places) || '.' || right(digits, places))::numeric);
END
$$;

-- round(x, n) as the file's engine rounds (SQLite 3.40): a half away from
-- zero on the value nudged up by 3e-16 of itself where it has few digits
-- (1.005 is 1.01 though its double is a hair below), the digits cut after
-- the sixteenth significant one. The result agrees with the file's to
-- fifteen significant digits; in the sixteenth the file's long double
-- arithmetic adds noise of its own.
CREATE OR REPLACE FUNCTION round(x double precision, n integer) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    magnitude numeric;
    nudge numeric;
    cut numeric;
    binaryExponent integer;
BEGIN
    IF x IS NULL OR n IS NULL THEN
        RETURN NULL;
    END IF;
    n := least(greatest(n, 0), 30);
    IF x < -4503599627370496.0 OR x > 4503599627370496.0 OR x = 'NaN' THEN
        RETURN x;
    END IF;
    IF n = 0 THEN
        RETURN trunc(x + CASE WHEN x < 0 THEN -0.5::float8 ELSE 0.5::float8 END)::bigint::float8;
    END IF;
    magnitude := tavik_exact(abs(x));
    nudge := tavik_exact((ARRAY[0.5, 0.05, 0.005, 0.0005, 5e-05, 5e-06, 5e-07, 5e-08, 5e-09, 5e-10]::float8[])[n % 10 + 1])
             * tavik_exact(1e-10::float8) ^ (n / 10);
    binaryExponent := ((('x' || encode(float8send(abs(x)), 'hex'))::bit(64)::bigint >> 52) & 2047)::integer - 1023;
    IF n + binaryExponent / 3 < 15 THEN
        nudge := nudge + magnitude * tavik_exact(3e-16::float8);
    END IF;
    cut := trunc(magnitude + nudge, n);
    IF cut >= 1 THEN
        -- Digits after the sixteenth significant one are written as zeros.
        cut := trunc(cut, least(n, 16 - length(trunc(cut)::text)));
    ELSIF cut > 0 THEN
        cut := trunc(cut, least(n, 15 + length(split_part(cut::text, '.', 2))
                                    - length(ltrim(split_part(cut::text, '.', 2), '0')) + 1));
    END IF;
    RETURN sign(x) * cut::float8;
END
$$;

-- SQLite's other numeric and text helpers the windows' queries may name.
CREATE OR REPLACE FUNCTION ifnull(a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT coalesce(a, b) $$;

CREATE OR REPLACE FUNCTION iif(c boolean, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN c THEN a ELSE b END $$;

CREATE OR REPLACE FUNCTION instr(a text, b text) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT strpos(a, b) $$;

CREATE OR REPLACE FUNCTION likely(x anyelement) RETURNS anyelement
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT x $$;

CREATE OR REPLACE FUNCTION typeof(x text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN x IS NULL THEN 'null' ELSE 'text' END $$;
CREATE OR REPLACE FUNCTION typeof(x anyelement) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN x IS NULL THEN 'null'
                WHEN pg_typeof(x) IN ('bigint'::regtype, 'integer'::regtype, 'smallint'::regtype,
                                      'boolean'::regtype) THEN 'integer'
                WHEN pg_typeof(x) IN ('double precision'::regtype, 'real'::regtype, 'numeric'::regtype)
                    THEN 'real'
                WHEN pg_typeof(x) = 'bytea'::regtype THEN 'blob'
                ELSE 'text' END
$$;

CREATE OR REPLACE AGGREGATE total(double precision) (SFUNC = float8pl, STYPE = double precision, INITCOND = '0');

-- A real as the file's engine writes it as text: fifteen significant
-- digits, ".0" on a whole number ("100.0", "1.0e+62", "Inf"). The server's
-- own text of a double ("100") would make a window's query joining a figure
-- to text read otherwise than on the file.
CREATE OR REPLACE FUNCTION tavik_real_text(v double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE SET extra_float_digits = 0 AS $$
    SELECT CASE WHEN v = 'Infinity' THEN 'Inf'
                WHEN v = '-Infinity' THEN '-Inf'
                WHEN v::text ~ '[.]' THEN v::text
                WHEN v::text ~ 'e' THEN replace(v::text, 'e', '.0e')
                ELSE v::text || '.0' END
$$;
CREATE OR REPLACE FUNCTION tavik_real_cat(a double precision, b text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT tavik_real_text(a) || b $$;
CREATE OR REPLACE FUNCTION tavik_real_cat(a text, b double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT a || tavik_real_text(b) $$;
-- x || y with a real on one side joins its text as above. Whole numbers and
-- numerics get operators of their own that join their text as the server
-- writes it, as before: without them they would take the real's. An
-- operator has no CREATE OR REPLACE: made once (its function is replaced).
DO $$
DECLARE
    number text;
BEGIN
    FOREACH number IN ARRAY ARRAY['smallint', 'integer', 'bigint', 'numeric'] LOOP
        EXECUTE format('CREATE OR REPLACE FUNCTION tavik_number_cat(a %s, b text) RETURNS text '
                       'LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT a::text || b $f$', number);
        EXECUTE format('CREATE OR REPLACE FUNCTION tavik_number_cat(a text, b %s) RETURNS text '
                       'LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT a || b::text $f$', number);
    END LOOP;
    FOREACH number IN ARRAY ARRAY['double precision', 'smallint', 'integer', 'bigint', 'numeric'] LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '||' AND oprleft = number::regtype
                                                   AND oprright = 'text'::regtype) THEN
            EXECUTE format('CREATE OPERATOR || (LEFTARG = %s, RIGHTARG = text, FUNCTION = %s)', number,
                           CASE number WHEN 'double precision' THEN 'tavik_real_cat' ELSE 'tavik_number_cat' END);
        END IF;
        IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '||' AND oprleft = 'text'::regtype
                                                   AND oprright = number::regtype) THEN
            EXECUTE format('CREATE OPERATOR || (LEFTARG = text, RIGHTARG = %s, FUNCTION = %s)', number,
                           CASE number WHEN 'double precision' THEN 'tavik_real_cat' ELSE 'tavik_number_cat' END);
        END IF;
    END LOOP;
END
$$;

-- group_concat(x[, separator]): the values that are not NULL as texts (a
-- real's as above), ',' between them unless told otherwise.
CREATE OR REPLACE FUNCTION tavik_concat_step(s text, x anyelement, separator text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN x IS NULL THEN s WHEN s IS NULL THEN x::text ELSE s || coalesce(separator, '') || x::text END
$$;
CREATE OR REPLACE FUNCTION tavik_concat_step(s text, x anyelement) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tavik_concat_step(s, x, ',') $$;
CREATE OR REPLACE FUNCTION tavik_real_concat_step(s text, x double precision, separator text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tavik_concat_step(s, tavik_real_text(x), separator) $$;
CREATE OR REPLACE FUNCTION tavik_real_concat_step(s text, x double precision) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tavik_concat_step(s, tavik_real_text(x), ',') $$;
CREATE OR REPLACE AGGREGATE group_concat(double precision) (SFUNC = tavik_real_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE group_concat(double precision, text) (SFUNC = tavik_real_concat_step, STYPE = text);
-- Whole numbers and numerics keep the server's text: named, so that they do
-- not take the real's above.
CREATE OR REPLACE AGGREGATE group_concat(smallint) (SFUNC = tavik_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE group_concat(smallint, text) (SFUNC = tavik_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE group_concat(integer) (SFUNC = tavik_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE group_concat(integer, text) (SFUNC = tavik_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE group_concat(bigint) (SFUNC = tavik_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE group_concat(bigint, text) (SFUNC = tavik_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE group_concat(numeric) (SFUNC = tavik_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE group_concat(numeric, text) (SFUNC = tavik_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE group_concat(text) (SFUNC = tavik_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE group_concat(text, text) (SFUNC = tavik_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE group_concat(anyelement) (SFUNC = tavik_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE group_concat(anyelement, text) (SFUNC = tavik_concat_step, STYPE = text);

-- ---------------------------------------------------------------- text

-- A citext compared with a text compares as citext, as the file compares a
-- NOCASE column with a value of no collation (rtrim(?), '撤销:' || ?): without
-- these PostgreSQL would compare them as texts, case and all. Plain SQL, so
-- the planner sees the citext comparison itself and uses the column's index.
DO $$
DECLARE
    op record;
BEGIN
    FOR op IN SELECT * FROM (VALUES ('eq', '=', '=', '<>', 'eqsel', 'eqjoinsel'),
                                    ('ne', '<>', '<>', '=', 'neqsel', 'neqjoinsel'),
                                    ('lt', '<', '>', '>=', 'scalarltsel', 'scalarltjoinsel'),
                                    ('le', '<=', '>=', '>', 'scalarlesel', 'scalarlejoinsel'),
                                    ('gt', '>', '<', '<=', 'scalargtsel', 'scalargtjoinsel'),
                                    ('ge', '>=', '<=', '<', 'scalargesel', 'scalargejoinsel'))
                           AS o(name, symbol, commutator, negator, estimate, joinEstimate) LOOP
        EXECUTE format('CREATE OR REPLACE FUNCTION tavik_%s(a citext, b text) RETURNS boolean '
                       'LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT a %s b::citext $f$',
                       op.name, op.symbol);
        EXECUTE format('CREATE OR REPLACE FUNCTION tavik_%s(a text, b citext) RETURNS boolean '
                       'LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT a::citext %s b $f$',
                       op.name, op.symbol);
        -- An operator has no CREATE OR REPLACE: made once (its function is
        -- replaced above); one its twin named already is a shell to fill in.
        IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = op.symbol AND oprleft = 'citext'::regtype
                                                   AND oprright = 'text'::regtype AND oprcode <> 0) THEN
            EXECUTE format('CREATE OPERATOR %s (LEFTARG = citext, RIGHTARG = text, FUNCTION = tavik_%s, '
                           'COMMUTATOR = %s, NEGATOR = %s, RESTRICT = %s, JOIN = %s)',
                           op.symbol, op.name, op.commutator, op.negator, op.estimate, op.joinEstimate);
        END IF;
        IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = op.symbol AND oprleft = 'text'::regtype
                                                   AND oprright = 'citext'::regtype AND oprcode <> 0) THEN
            EXECUTE format('CREATE OPERATOR %s (LEFTARG = text, RIGHTARG = citext, FUNCTION = tavik_%s, '
                           'COMMUTATOR = %s, NEGATOR = %s, RESTRICT = %s, JOIN = %s)',
                           op.symbol, op.name, op.commutator, op.negator, op.estimate, op.joinEstimate);
        END IF;
    END LOOP;
END
$$;

-- ---------------------------------------------------------------- dates

-- date(), datetime() and time() are tavik_date(), tavik_datetime() and
-- tavik_time() on the server (serverStatement() names them so): PostgreSQL
-- takes date('…') and datetime(?) for casts to its types, whatever
-- functions of those names exist.

-- The stored form with values the file's engine takes as they are: month
-- 01-12, day 01-31 (never checked against the month), hour 00-23.
-- date(), julianday() and strftime() answer it in plain SQL; any other text
-- goes through tavik_moment below.

-- A time value read as the file's engine reads it (SQLite 3.40's date and
-- time functions, one argument, no modifiers): 'YYYY-MM-DD' (a leading '-'
-- for a year before 0), then blanks or 'T's and a time; a time alone
-- 'HH:MM[:SS[.fff]]' (on 2000-01-01); either with a zone ('Z', '+HH:MM');
-- or a number, a Julian day. The year, month, day, hour, minute and second
-- as its functions show them (as written, unless a zone or a number made
-- them be worked out from the Julian day), and the Julian day in
-- milliseconds; all NULL for text the engine cannot read. 'now' is not read:
-- statements bind the clock's time.
CREATE OR REPLACE FUNCTION tavik_moment(x text, OUT jd bigint, OUT y integer, OUT m integer, OUT d integer,
                                        OUT h integer, OUT mi integer, OUT s double precision)
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    parts text[];
    hasDate boolean := false;
    hasTime boolean := false;
    zone integer := 0;
    raw double precision;
    yy integer;
    mm integer;
    a integer;
    b integer;
    c integer;
    e integer;
    z integer;
    rest bigint;
BEGIN
    IF x IS NULL THEN
        RETURN;
    END IF;
    parts := regexp_match(x,
        '^(-?)([0-9]{4})-([0-9]{2})-([0-9]{2})[ \t\n\v\f\rT]*(?:([0-9]{2}):([0-9]{2})(?::([0-9]{2})(\.[0-9]+)?)?'
        '[ \t\n\v\f\r]*(?:([Zz])|([+-])([0-9]{2}):([0-9]{2}))?[ \t\n\v\f\r]*)?$');
    IF parts IS NOT NULL THEN
        hasDate := true;
        y := parts[2]::integer;
        IF parts[1] = '-' THEN
            y := -y;
        END IF;
        m := parts[3]::integer;
        d := parts[4]::integer;
        IF m < 1 OR m > 12 OR d < 1 OR d > 31 THEN
            y := NULL; m := NULL; d := NULL;
            RETURN;
        END IF;
        parts := parts[5:12];
    ELSE
        parts := regexp_match(x,
            '^()()()()([0-9]{2}):([0-9]{2})(?::([0-9]{2})(\.[0-9]+)?)?'
            '[ \t\n\v\f\r]*(?:([Zz])|([+-])([0-9]{2}):([0-9]{2}))?[ \t\n\v\f\r]*$');
        IF parts IS NOT NULL THEN
            parts := parts[5:12];
        END IF;
    END IF;
    IF parts IS NOT NULL AND parts[1] IS NOT NULL THEN
        hasTime := true;
        h := parts[1]::integer;
        mi := parts[2]::integer;
        s := coalesce(parts[3]::integer, 0);
        IF h > 24 OR mi > 59 OR s > 59 THEN
            y := NULL; m := NULL; d := NULL; h := NULL; mi := NULL; s := NULL;
            RETURN;
        END IF;
        IF parts[4] IS NOT NULL THEN
            -- The fraction as the engine adds its digits up, in a double.
            s := s + (substr(parts[4], 2)::numeric::float8 / (10::float8 ^ (length(parts[4]) - 1)));
        END IF;
        IF parts[6] IS NOT NULL THEN
            IF parts[7]::integer > 14 OR parts[8]::integer > 59 THEN
                y := NULL; m := NULL; d := NULL; h := NULL; mi := NULL; s := NULL;
                RETURN;
            END IF;
            zone := (CASE WHEN parts[6] = '-' THEN -1 ELSE 1 END) * (parts[8]::integer + parts[7]::integer * 60);
        END IF;
    END IF;
    IF NOT hasDate AND NOT hasTime THEN
        -- A number: a Julian day.
        IF x !~ '^[ \t\n\v\f\r]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t\n\v\f\r]*$' THEN
            RETURN;
        END IF;
        raw := btrim(x, E' \t\n\v\f\r')::float8;
        IF NOT (raw >= 0 AND raw < 5373484.5) THEN
            RETURN;
        END IF;
        jd := trunc(raw * 86400000.0::float8 + 0.5::float8)::bigint;
    ELSE
        IF hasDate THEN
            yy := y; mm := m;
        ELSE
            yy := 2000; mm := 1;
        END IF;
        IF yy < -4713 OR yy > 9999 THEN
            y := NULL; m := NULL; d := NULL; h := NULL; mi := NULL; s := NULL;
            RETURN;
        END IF;
        IF mm <= 2 THEN
            yy := yy - 1;
            mm := mm + 12;
        END IF;
        a := yy / 100;
        b := 2 - a + a / 4;
        jd := ((36525 * (yy + 4716) / 100) + (306001 * (mm + 1) / 10000) + coalesce(CASE WHEN hasDate THEN d END, 1)
               + b)::bigint * 86400000 - 131716800000;
        IF hasTime THEN
            jd := jd + h * 3600000 + mi * 60000 + trunc(s * 1000 + 0.5)::bigint;
            IF zone <> 0 THEN
                jd := jd - zone * 60000;
                hasDate := false;
                hasTime := false;
            END IF;
        END IF;
    END IF;
    IF jd < 0 OR jd > 464269060799999 THEN
        jd := NULL; y := NULL; m := NULL; d := NULL; h := NULL; mi := NULL; s := NULL;
        RETURN;
    END IF;
    IF NOT hasDate THEN
        z := ((jd + 43200000) / 86400000)::integer;
        a := trunc((z - 1867216.25::float8) / 36524.25::float8)::integer;
        a := z + 1 + a - (a / 4);
        b := a + 1524;
        c := trunc((b - 122.1::float8) / 365.25::float8)::integer;
        e := (36525 * (c & 32767)) / 100;
        z := trunc((b - e) / 30.6001::float8)::integer;
        d := b - e - trunc(30.6001::float8 * z)::integer;
        m := CASE WHEN z < 14 THEN z - 1 ELSE z - 13 END;
        y := CASE WHEN m > 2 THEN c - 4716 ELSE c - 4715 END;
    END IF;
    IF NOT hasTime THEN
        rest := (jd + 43200000) % 86400000;
        s := rest / 1000.0::float8;
        h := (trunc(s)::integer) / 3600;
        mi := (trunc(s)::integer - h * 3600) / 60;
        s := s - trunc(s) + (trunc(s)::integer - h * 3600 - mi * 60);
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION tavik_stored_date(x text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT x ~ '^[0-9]{4}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01]) ([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$'
$$;

-- Year, month and day as the file's engine writes them: four digits of the
-- year (a '-' before a year before 0), two of each other part.
CREATE OR REPLACE FUNCTION tavik_day_text(y integer, m integer, d integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN y < 0 THEN '-' ELSE '' END || lpad(abs(y)::text, 4, '0') || '-' || lpad(m::text, 2, '0')
           || '-' || lpad(d::text, 2, '0')
$$;

CREATE OR REPLACE FUNCTION tavik_time_text(h integer, mi integer, s double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT lpad(h::text, 2, '0') || ':' || lpad(mi::text, 2, '0') || ':' || lpad(trunc(s)::integer::text, 2, '0')
$$;

-- Any other text than the stored form (functions that plain SQL calls in
-- place, the stored form answered without them).
CREATE OR REPLACE FUNCTION tavik_moment_date(x text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tavik_day_text(t.y, t.m, t.d) FROM tavik_moment(x) t $$;
CREATE OR REPLACE FUNCTION tavik_moment_datetime(x text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tavik_day_text(t.y, t.m, t.d) || ' ' || tavik_time_text(t.h, t.mi, t.s) FROM tavik_moment(x) t
$$;
CREATE OR REPLACE FUNCTION tavik_moment_time(x text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tavik_time_text(t.h, t.mi, t.s) FROM tavik_moment(x) t $$;
CREATE OR REPLACE FUNCTION tavik_moment_julianday(x text) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT t.jd::float8 / 86400000.0::float8 FROM tavik_moment(x) t $$;

CREATE OR REPLACE FUNCTION tavik_date(x text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN tavik_stored_date(x) THEN substr(x, 1, 10) ELSE tavik_moment_date(x) END
$$;
CREATE OR REPLACE FUNCTION tavik_date(x double precision) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tavik_date(x::text) $$;

CREATE OR REPLACE FUNCTION tavik_datetime(x text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN tavik_stored_date(x) THEN x ELSE tavik_moment_datetime(x) END
$$;
CREATE OR REPLACE FUNCTION tavik_datetime(x double precision) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tavik_datetime(x::text) $$;

CREATE OR REPLACE FUNCTION tavik_time(x text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN tavik_stored_date(x) THEN substr(x, 12) ELSE tavik_moment_time(x) END
$$;
CREATE OR REPLACE FUNCTION tavik_time(x double precision) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tavik_time(x::text) $$;

-- The Julian day of the stored form, in milliseconds, worked out as the
-- file's engine does.
CREATE OR REPLACE FUNCTION tavik_stored_jd(y integer, m integer, d integer, seconds integer) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT ((36525 * (y - (m <= 2)::integer + 4716) / 100) + (306001 * (m + 12 * (m <= 2)::integer + 1) / 10000)
            + d + 2 - (y - (m <= 2)::integer) / 100 + ((y - (m <= 2)::integer) / 100) / 4)::bigint * 86400000
           - 131716800000 + seconds::bigint * 1000
$$;

CREATE OR REPLACE FUNCTION julianday(x text) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN tavik_stored_date(x)
                THEN tavik_stored_jd(substr(x, 1, 4)::integer, substr(x, 6, 2)::integer, substr(x, 9, 2)::integer,
                                     substr(x, 12, 2)::integer * 3600 + substr(x, 15, 2)::integer * 60
                                     + substr(x, 18, 2)::integer)::float8 / 86400000.0::float8
                ELSE tavik_moment_julianday(x) END
$$;
CREATE OR REPLACE FUNCTION julianday(x double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN x >= 0 AND x < 5373484.5 THEN trunc(x * 86400000.0::float8 + 0.5::float8) / 86400000.0::float8 END
$$;

-- A double as the file's engine writes it with %.16g: sixteen significant
-- digits, cut after the engine adds half of the last, no trailing zeros.
CREATE OR REPLACE FUNCTION tavik_g16(v double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    magnitude numeric := abs(tavik_exact(v));
    exponent integer := 0;
    digits numeric;
BEGIN
    IF magnitude = 0 THEN
        RETURN '0';
    END IF;
    WHILE magnitude >= 10 ^ (exponent + 1) LOOP
        exponent := exponent + 1;
    END LOOP;
    WHILE magnitude < 10 ^ exponent LOOP
        exponent := exponent - 1;
    END LOOP;
    digits := trunc(magnitude * 10::numeric ^ (-exponent) + 0.0000000000000005, 15);
    IF digits >= 10 THEN
        digits := digits / 10;
        exponent := exponent + 1;
    END IF;
    IF exponent < -4 OR exponent >= 16 THEN
        RETURN CASE WHEN v < 0 THEN '-' ELSE '' END || trim_scale(digits)::text || 'e'
               || CASE WHEN exponent < 0 THEN '-' ELSE '+' END || lpad(abs(exponent)::text, 2, '0');
    END IF;
    RETURN CASE WHEN v < 0 THEN '-' ELSE '' END || trim_scale(digits * 10::numeric ^ exponent)::text;
END
$$;

-- strftime(format, time) with the file's engine's conversions: %d %f %H %j
-- %J %m %M %s %S %w %W %Y %%; any other makes the whole NULL.
CREATE OR REPLACE FUNCTION tavik_strftime(format text, x text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    t record;
    first bigint;
    days integer;
    weekday integer;
    i integer := 1;
    c text;
    result text := '';
BEGIN
    SELECT * INTO t FROM tavik_moment(x);
    IF t.jd IS NULL OR format IS NULL THEN
        RETURN NULL;
    END IF;
    WHILE i <= length(format) LOOP
        c := substr(format, i, 1);
        IF c <> '%' THEN
            result := result || c;
        ELSE
            i := i + 1;
            c := substr(format, i, 1);
            CASE c
            WHEN 'd' THEN result := result || lpad(t.d::text, 2, '0');
            -- The engine writes the seconds as it rounds them (round(s, 3)).
            WHEN 'f' THEN result := result || to_char(round(least(t.s, 59.999::float8), 3), 'FM00.000');
            WHEN 'H' THEN result := result || lpad(t.h::text, 2, '0');
            WHEN 'j', 'W' THEN
                first := tavik_stored_jd(t.y, 1, 1, 0) + t.h * 3600000 + t.mi * 60000
                         + trunc(t.s * 1000 + 0.5)::bigint;
                days := ((t.jd - first + 43200000) / 86400000)::integer;
                IF c = 'j' THEN
                    result := result || lpad((days + 1)::text, 3, '0');
                ELSE
                    weekday := (((t.jd + 43200000) / 86400000) % 7)::integer;
                    result := result || lpad(((days + 7 - weekday) / 7)::text, 2, '0');
                END IF;
            WHEN 'J' THEN result := result || tavik_g16(t.jd::float8 / 86400000.0::float8);
            WHEN 'm' THEN result := result || lpad(t.m::text, 2, '0');
            WHEN 'M' THEN result := result || lpad(t.mi::text, 2, '0');
            WHEN 's' THEN result := result || (t.jd / 1000 - 210866760000)::text;
            WHEN 'S' THEN result := result || lpad(trunc(t.s)::integer::text, 2, '0');
            WHEN 'w' THEN result := result || (((t.jd + 129600000) / 86400000) % 7)::text;
            WHEN 'Y' THEN
                result := result || CASE WHEN t.y < 0 THEN '-' || repeat('0', 3 - length((-t.y)::text)) || (-t.y)::text
                                         ELSE repeat('0', 4 - length(t.y::text)) || t.y::text END;
            WHEN '%' THEN result := result || '%';
            ELSE RETURN NULL;
            END CASE;
        END IF;
        i := i + 1;
    END LOOP;
    RETURN result;
END
$$;

CREATE OR REPLACE FUNCTION strftime(format text, x text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN format IN ('%Y', '%m', '%d', '%H', '%M', '%S') AND tavik_stored_date(x)
                THEN substr(x, CASE format WHEN '%Y' THEN 1 WHEN '%m' THEN 6 WHEN '%d' THEN 9 WHEN '%H' THEN 12
                                           WHEN '%M' THEN 15 ELSE 18 END,
                            CASE format WHEN '%Y' THEN 4 ELSE 2 END)
                ELSE tavik_strftime(format, x) END
$$;
CREATE OR REPLACE FUNCTION strftime(format text, x double precision) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tavik_strftime(format, x::text) $$;

-- DATEPART(part, date) as the file's statistics group by it (db/DatePart):
-- part 'yyyy', 'm' or 'd' (blanks and case aside), else the statement
-- fails (22023); the date a stored one, a date as operators type it
-- (tavik_typed_date), or a year alone; a part it lacks, NULL.
CREATE OR REPLACE FUNCTION tavik_part(part text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    part := lower(btrim(coalesce(part, ''), ' '));
    IF part NOT IN ('yyyy', 'm', 'd') THEN
        RAISE EXCEPTION 'DATEPART 只能取 ''yyyy''、''m'' 或 ''d''' USING ERRCODE = '22023';
    END IF;
    RETURN part;
END
$$;

-- A date as windows and operators type it (core/DateText parseDateTime):
-- year, month and day, or NULL.
CREATE OR REPLACE FUNCTION tavik_typed_date(x text, OUT y integer, OUT m integer, OUT d integer)
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    parts text[];
    clock text;
BEGIN
    x := btrim(x, ' ');
    IF length(x) >= 2 AND left(x, 1) = '#' AND right(x, 1) = '#' THEN
        x := btrim(substr(x, 2, length(x) - 2), ' ');
    END IF;
    parts := regexp_match(x, '^([0-9]{2}|[0-9]{4})(?:([-/.])([0-9]{1,2})\2([0-9]{1,2})(?![0-9])'
                             '|年([0-9]{1,2})月([0-9]{1,2})日)(.*)$');
    IF parts IS NULL THEN
        RETURN;
    END IF;
    y := parts[1]::integer;
    IF length(parts[1]) = 2 THEN
        y := y + CASE WHEN y >= 30 THEN 1900 ELSE 2000 END;
    END IF;
    m := coalesce(parts[3], parts[5])::integer;
    d := coalesce(parts[4], parts[6])::integer;
    clock := parts[7];
    IF y < 1 OR m < 1 OR m > 12 OR d < 1 THEN
        y := NULL; m := NULL; d := NULL;
        RETURN;
    END IF;
    IF d > (CASE WHEN m = 2 THEN (CASE WHEN (y % 4 = 0 AND y % 100 <> 0) OR y % 400 = 0 THEN 29 ELSE 28 END)
                 WHEN m IN (4, 6, 9, 11) THEN 30 ELSE 31 END) THEN
        y := NULL; m := NULL; d := NULL;
        RETURN;
    END IF;
    IF clock <> '' THEN
        parts := regexp_match(clock, '^(?:T| [ \t]*)([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?$');
        IF parts IS NULL OR parts[1]::integer > 23 OR parts[2]::integer > 59
           OR coalesce(parts[3]::integer, 0) > 59 THEN
            y := NULL; m := NULL; d := NULL;
        END IF;
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION tavik_datepart(part text, x text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    t record;
BEGIN
    part := tavik_part(part);
    IF x IS NULL THEN
        RETURN NULL;
    END IF;
    x := btrim(x, ' ');
    IF x ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$' THEN
        RETURN substr(x, CASE part WHEN 'yyyy' THEN 1 WHEN 'm' THEN 6 ELSE 9 END,
                      CASE part WHEN 'yyyy' THEN 4 ELSE 2 END)::integer;
    END IF;
    SELECT * INTO t FROM tavik_typed_date(x);
    IF t.y IS NOT NULL THEN
        RETURN CASE part WHEN 'yyyy' THEN t.y WHEN 'm' THEN t.m ELSE t.d END;
    END IF;
    IF part = 'yyyy' AND x ~ '^[0-9]{1,4}$' AND x::integer >= 1 THEN
        RETURN x::integer;
    END IF;
    RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION datepart(part text, x text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN lower(btrim(part, ' ')) IN ('yyyy', 'm', 'd')
                     AND btrim(x, ' ') ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$'
                THEN substr(btrim(x, ' '), CASE lower(btrim(part, ' ')) WHEN 'yyyy' THEN 1 WHEN 'm' THEN 6 ELSE 9 END,
                            CASE lower(btrim(part, ' ')) WHEN 'yyyy' THEN 4 ELSE 2 END)::integer
                ELSE tavik_datepart(part, x) END
$$;

-- A number is a year given alone (between 1 and 9999), and has no month or
-- day; a double is no date at all.
CREATE OR REPLACE FUNCTION datepart(part text, x bigint) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN tavik_part(part) = 'yyyy' AND x BETWEEN 1 AND 9999 THEN x::integer END
$$;
CREATE OR REPLACE FUNCTION datepart(part text, x integer) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT datepart(part, x::bigint) $$;
CREATE OR REPLACE FUNCTION datepart(part text, x double precision) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN tavik_part(part) IS NULL THEN 0 END $$;
