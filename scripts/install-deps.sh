#!/usr/bin/env bash
# Installs the Debian packages Tavik needs to build, test and run; skips what
# is present. Run as root on Debian 12.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-translations-l10n
    libsqlite3-dev sqlite3 libsodium-dev libxlsxwriter-dev
    libgtest-dev libbenchmark-dev clang-format
    fonts-wqy-zenhei poppler-utils
    libpq-dev postgresql-15 openssl
)
# postgresql-15 is there for its programs: the tests start a server of their
# own (scripts/test-server.sh); the cluster the package makes (15-main) is
# never started or used.

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
