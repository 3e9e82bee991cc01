#!/bin/bash
# A FIFO named as a photo or a cover is refused as what it is, at once (no
# run waits for a writer at its other end), and nothing is written: every
# file of the folder stays as it was (names, bytes and times; a folder's own
# time moves when an output's folder is tried for a file).
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
base="$ROOT/build/kvhost-pipes"
rm -rf "$base"
mkdir -p "$base/settings"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
log="$base/out.txt"
said() { tr '\n' ' ' <"$log"; }
state() { (cd "$base" && find . -path ./out.txt -prune -o -type f -print0 | sort -z | xargs -0 md5sum; \
           find . -path ./out.txt -prune -o -type d -printf '%p\n' -o -printf '%p %s %T@\n' | sort); }

"$ROOT/scripts/kvhost" sample "$base/photo.png" >"$log" 2>&1 || fail "sample: $(said)"
mkfifo "$base/pipe.jpg" || fail "mkfifo"
while read -r label args; do
    before="$(state)"
    # shellcheck disable=SC2086  # the arguments are words
    timeout 120 "$ROOT/scripts/kvhost" $args --dir "$base/settings" >"$log" 2>&1
    rc=$?
    [ "$rc" = 2 ] || fail "$label: exit $rc, expected 2: $(said)"
    grep -q 'pipe.jpg: not a regular file (a pipe or a device)' "$log" ||
        fail "$label: got '$(said)', expected 'pipe.jpg: not a regular file (a pipe or a device)'"
    [ "$before" = "$(state)" ] || fail "$label: the folder changed"
done <<LIST
apply-photo apply $base/pipe.jpg $base/page.png
year-photo year 2027 $base/pipe.jpg --out $base/pages
year-cover year 2027 $base/photo.png --cover $base/pipe.jpg --out $base/pages
LIST
[ "$failures" = 0 ] && rm -rf "$base"
exit $((failures > 0))
