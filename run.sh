#!/usr/bin/env bash
# Installs what is missing, builds, creates the database at its default path
# if there is none there, registers the library for this user and starts the
# program. A TAVIK_DB naming no file gets no new database: the program says
# it finds no file there.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Only the program and its tools: ./test.sh builds the tests and benchmarks.
scripts/build.sh Tavik tavik-createdb tavik-register
build/tools/tavik-createdb --if-missing
build/tools/tavik-register >/dev/null
exec build/app/Tavik "$@"
