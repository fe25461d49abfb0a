#!/usr/bin/env bash
# Four desk processes saving recharges while the club's backup is put over
# their file by hand (bench/copy-probe/CopyProbe.cpp), run against the
# library in LIBRARY_FOLDER (this build's, or an older build's: the probe
# takes the library it finds there). Each round prints one line; the lines
# go to OUTPUT too.
#
#   bench/copy-probe.sh LIBRARY_FOLDER OUTPUT [ROUNDS]
#
# - lockout: the backup copied in whole (`cp`) under two and four desks
#   saving 50 ms apart or back to back;
# - pause: `dd conv=notrunc` pausing 0.5, 1 and 2 s (and 4 s, past the
#   library's wait) at 25 % and 75 % of the file, four desks back to back
#   and 20 ms apart, over a club whose free pages lie before its tables and
#   one of older rows;
# - large: `cp` of the large club's file under four desks 20 ms apart, when
#   $TAVIK_BENCH_DATA holds it (bench/LargeClub.h makes it).
#
# The files are made in a scratch folder of their own, removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
library=$1
output=$2
rounds=${3:-2}
probe=build/bench/tavik_copy_probe
folder=$(mktemp -d "${TMPDIR:-/tmp}/tavik-copy-probe-XXXXXX")
trap 'rm -rf "$folder"' EXIT
run() { LD_LIBRARY_PATH=$library "$probe" "$@" | tee -a "$output"; }

echo "# $(date -Is) library $library, load $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$output"
for desks in 2 4; do
    for pace in 50 0; do
        run lockout "$folder" "$desks" "$pace" "$rounds"
    done
done
for layout in freefirst older; do
    for pause in 0.5 1 2 4; do
        for at in 0.25 0.75; do
            for pace in 0 20; do
                run pause "$folder" "$layout" "$pause" "$at" "$pace" "$rounds"
            done
        done
    done
done
club=${TAVIK_BENCH_DATA:-}/large-club-4.db
if [[ -n ${TAVIK_BENCH_DATA:-} && -f $club ]]; then
    run large "$folder" "$club" 20 "$rounds"
fi
echo "# $(date -Is) done, load $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$output"
