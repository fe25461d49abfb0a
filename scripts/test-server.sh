#!/usr/bin/env bash
# A throwaway PostgreSQL 15 server for a test run, all of it in one folder.
#
#   scripts/test-server.sh start DIR   makes a cluster in DIR and starts it
#   scripts/test-server.sh stop DIR    stops it at once and removes DIR
#
# The server listens on a socket in DIR and on 127.0.0.1 at a free port, TCP
# by TLS only (a certificate of its own for localhost and 127.0.0.1, DIR/root.crt
# to verify it). The tests log in as tavik_test (CREATEDB, no superuser) with
# a random password that only the password file DIR/pgpass holds; the
# superuser postgres logs in over the socket as the user who ran this script.
# DIR/server.env says how to reach it (`. DIR/server.env` in a shell):
#   TAVIK_TEST_SERVER        conninfo of tavik_test over the socket
#   TAVIK_TEST_SERVER_TCP    the same over TCP, TLS with verify-full
#   TAVIK_TEST_SERVER_ADMIN  conninfo of the superuser over the socket
#   TAVIK_TEST_SERVER_DIR, TAVIK_TEST_PG_CTL, TAVIK_TEST_PGDATA, PGPASSFILE
# Both commands do nothing when TAVIK_TEST_SERVER is set already: the tests
# then use that server. Starting a server that runs already, or stopping one
# that is gone, does nothing either. Run as root (the server runs as the
# postgres user) or as a user of its own (the server runs as that user).
set -euo pipefail

bin=/usr/lib/postgresql/15/bin
marker=.tavik-test-server

usage() {
    echo "usage: $0 start|stop DIR" >&2
    exit 2
}
(($# == 2)) || usage
command=$1
dir=$2
[[ $command == start || $command == stop ]] || usage
[[ $dir == /* ]] || dir="$PWD/$dir"
# The folder goes into conninfo strings and config files unquoted.
if [[ $dir =~ [[:space:]\'\"\\] ]]; then
    echo "test-server: the folder's path may hold no spaces, quotes or backslashes: $dir" >&2
    exit 2
fi

if [[ -n ${TAVIK_TEST_SERVER:-} ]]; then
    exit 0
fi

# The server's own user: postgres under root (which it refuses to run as).
if ((EUID == 0)); then
    as_server() { runuser -u postgres -- "$@"; }
    server_user=postgres
else
    as_server() { "$@"; }
    server_user=$(id -un)
fi

running() { [[ -f $dir/data/postmaster.pid ]] && as_server "$bin/pg_ctl" status -D "$dir/data" >/dev/null 2>&1; }

# A folder this script did not make is never removed.
remove_dir() {
    [[ -e $dir || -L $dir ]] || return 0
    if [[ -L $dir || ! -d $dir ]] || { [[ ! -f $dir/$marker ]] && [[ -n $(ls -A "$dir") ]]; }; then
        echo "test-server: $dir is not a test server's folder; leaving it" >&2
        exit 1
    fi
    if running; then
        as_server "$bin/pg_ctl" stop -D "$dir/data" -m immediate >/dev/null
    fi
    rm -rf "$dir"
}

if [[ $command == stop ]]; then
    remove_dir
    exit 0
fi

if [[ -f $dir/server.env ]] && running; then
    exit 0
fi
remove_dir

mkdir -p "$dir"
touch "$dir/$marker"
chown "$server_user:" "$dir"
chmod 0755 "$dir"
data=$dir/data
as_server "$bin/initdb" --pgdata="$data" --username=postgres --encoding=UTF8 --locale=C \
    --auth-local=peer --auth-host=scram-sha-256 --no-sync >"$dir/initdb.log" 2>&1 || {
    cat "$dir/initdb.log" >&2
    exit 1
}

# The certificate verifies itself: it is its own root.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 \
    -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 \
    -keyout "$dir/server.key" -out "$dir/server.crt" 2>/dev/null
chown "$server_user:" "$dir/server.key" "$dir/server.crt"
chmod 0600 "$dir/server.key"
cp "$dir/server.crt" "$dir/root.crt"
chmod 0644 "$dir/root.crt"

# The superuser by the socket, as whoever ran this (a standby copied from
# it too); everyone else by password, and over TCP by TLS alone.
cat >"$data/pg_ident.conf" <<EOF
admin $(id -un) postgres
admin $server_user postgres
EOF
cat >"$data/pg_hba.conf" <<EOF
local   all postgres            peer map=admin
local   replication postgres    peer map=admin
local   all all                 scram-sha-256
hostssl all all 127.0.0.1/32    scram-sha-256
EOF
echo "include 'tavik.conf'" >>"$data/postgresql.conf"

# A port nothing listens on; another server may take it first, so a start
# that fails tries another.
port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
started=
for _ in 1 2 3 4 5 6 7 8 9 10; do
    port=$((20000 + RANDOM % 10000))
    port_taken "$port" && continue
    cat >"$data/tavik.conf" <<EOF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir'
ssl = on
ssl_cert_file = '$dir/server.crt'
ssl_key_file = '$dir/server.key'
password_encryption = scram-sha-256
synchronous_commit = on
fsync = off
full_page_writes = off
# A test's database lives for a second: autovacuum would only race its drop
# (a role that is no superuser may not end an autovacuum worker).
autovacuum = off
EOF
    if as_server "$bin/pg_ctl" start -D "$data" -l "$dir/server.log" -w -t 20 >/dev/null 2>&1; then
        started=1
        break
    fi
done
if [[ -z $started ]]; then
    echo "test-server: the server did not start; its log:" >&2
    cat "$dir/server.log" >&2 || true
    exit 1
fi

password=$(openssl rand -hex 24)
admin="host=$dir port=$port user=postgres dbname=postgres"
# The password goes on standard input, never on a command line.
echo "CREATE ROLE tavik_test LOGIN CREATEDB NOSUPERUSER NOCREATEROLE PASSWORD '$password'" |
    as_server "$bin/psql" -X -q -v ON_ERROR_STOP=1 "$admin" >/dev/null

umask 077
echo "*:$port:*:tavik_test:$password" >"$dir/pgpass"
umask 022
# Each conninfo names the password file itself, so a program given one
# needs nothing from the environment.
cat >"$dir/server.env" <<EOF
export TAVIK_TEST_SERVER='host=$dir port=$port user=tavik_test dbname=postgres passfile=$dir/pgpass'
export TAVIK_TEST_SERVER_TCP='host=localhost hostaddr=127.0.0.1 port=$port user=tavik_test sslmode=verify-full sslrootcert=$dir/root.crt dbname=postgres passfile=$dir/pgpass'
export TAVIK_TEST_SERVER_ADMIN='$admin'
export TAVIK_TEST_SERVER_DIR='$dir'
export TAVIK_TEST_PG_CTL='$bin/pg_ctl'
export TAVIK_TEST_PGDATA='$data'
export PGPASSFILE='$dir/pgpass'
EOF
