#!/bin/bash
# Every picture the README shows is made by scripts/docs (through
# scripts/docs-pictures), and the committed copy in docs/ is still what its
# command makes, pixel for pixel: a change to a page, the sheet or a window
# fails here until scripts/docs is run.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
. "$ROOT/scripts/env.sh"
made="$ROOT/build/docs-check"
rm -rf "$made"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
"$ROOT/scripts/docs-pictures" "$made" || fail "scripts/docs-pictures failed"
# A chart of timings: no run draws it twice alike.
unmade=(bench.png)
shown="$(grep -o '](docs/[^)]*\.png)' "$ROOT/README.md" | sed 's|^](docs/||; s|)$||' | sort -u)"
[ -n "$shown" ] || fail "the README shows no picture of docs/"
for name in $shown; do
    [[ " ${unmade[*]} " == *" $name "* ]] && continue
    if [ ! -f "$made/$name" ]; then
        fail "the README shows docs/$name, which scripts/docs does not make"
        continue
    fi
    differ="$(compare -metric AE "$ROOT/docs/$name" "$made/$name" null: 2>&1)"
    [ "$differ" = 0 ] || fail "docs/$name is not what its command makes now ($differ pixels differ;" \
        "scripts/docs refreshes it)"
done
if [ "$failures" != 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "docs pictures: every picture of the README is what its command makes"
