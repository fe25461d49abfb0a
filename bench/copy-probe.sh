#!/usr/bin/env bash
# Desk processes saving recharges while the club's backup is put over their
# file by hand (bench/copy-probe/CopyProbe.cpp), run against the library in
# LIBRARY_FOLDER (this build's, or an older build's: the probe takes the
# library it finds there). Each round prints one line; the lines go to
# OUTPUT too.
#
#   bench/copy-probe.sh LIBRARY_FOLDER OUTPUT [ROUNDS] [MODE...]
#
# - lockout: the backup copied in whole (`cp`) under two and four desks
#   saving 50 ms apart or back to back;
# - pause: `dd conv=notrunc` pausing 0.5, 1, 2 and 4 s at 25 % and 75 % of
#   the file, the file closed during the pause (two runs of dd), four desks
#   back to back and 20 ms apart, over a club whose free pages lie before
#   its tables and one of older rows;
# - held: the same pausing 3 and 4 s, one dd holding the file open while
#   its source pauses;
# - late: a fifth desk program started 0.1 s into a pause of 0.5-4 s;
# - quiet: pausing 3 and 4 s halfway, both writers, over a backup taken
#   with the desks held, so that its halves fit together;
# - idle, idmark, stall, grown, cut: a desk idle while the copy lands, a
#   backup whose ID mark lags, `cp` from a stalling source, a whole copy
#   over a larger file, a copy stopped a page short (CopyProbe.cpp);
# - large: `cp` of the large club's file under four desks 20 ms apart, when
#   $TAVIK_BENCH_DATA holds it (bench/LargeClub.h makes it).
#
# MODE names the groups to run (all by default). The files are made in a
# scratch folder of their own, removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
library=$1
output=$2
rounds=${3:-2}
shift $(($# < 3 ? $# : 3))
modes=${*:-lockout pause held late quiet idle idmark stall grown cut large}
probe=build/bench/tavik_copy_probe
folder=$(mktemp -d "${TMPDIR:-/tmp}/tavik-copy-probe-XXXXXX")
trap 'rm -rf "$folder"' EXIT
run() { LD_LIBRARY_PATH=$library "$probe" "$@" | tee -a "$output"; }
wanted() { [[ " $modes " == *" $1 "* ]]; }

echo "# $(date -Is) library $library, load $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$output"
if wanted lockout; then
    for desks in 2 4; do
        for pace in 50 0; do
            run lockout "$folder" "$desks" "$pace" "$rounds"
        done
    done
fi
for layout in freefirst older; do
    for at in 0.25 0.75; do
        for pace in 0 20; do
            if wanted pause; then
                for pause in 0.5 1 2 4; do
                    run pause "$folder" "$layout" "$pause" "$at" "$pace" "$rounds" closed
                done
            fi
            if wanted held; then
                for pause in 3 4; do
                    run pause "$folder" "$layout" "$pause" "$at" "$pace" "$rounds" held
                done
            fi
        done
    done
    if wanted late; then
        for pause in 0.5 1 2 4; do
            run pause "$folder" "$layout" "$pause" 0.25 0 "$rounds" closed late
        done
    fi
done
if wanted quiet; then
    for pause in 3 4; do
        for writer in closed held; do
            run pause "$folder" quiet "$pause" 0.5 0 "$rounds" "$writer"
        done
    done
fi
for mode in idle idmark stall grown cut; do
    if wanted "$mode"; then
        run "$mode" "$folder" "$rounds"
    fi
done
club=${TAVIK_BENCH_DATA:-}/large-club-4.db
if wanted large && [[ -n ${TAVIK_BENCH_DATA:-} && -f $club ]]; then
    run large "$folder" "$club" 20 "$rounds"
fi
echo "# $(date -Is) done, load $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$output"
