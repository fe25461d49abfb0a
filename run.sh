#!/usr/bin/env bash
# Installs what is missing, builds, creates the database if there is none,
# registers the library and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
build/tools/tavik-createdb --if-missing
if [[ -x build/tools/tavik-register ]]; then
    build/tools/tavik-register
fi
if [[ ! -x build/app/Tavik ]]; then
    echo "The database is ready at ${TAVIK_DB:-/var/lib/tavik/tavik2009.db}; the program is not built yet."
    exit 0
fi
exec build/app/Tavik "$@"
