#!/bin/bash
# Every picture the README shows is made by scripts/docs (through
# scripts/docs-pictures), and the committed copy in docs/ is still what its
# command makes, pixel for pixel: a change to a page, the sheet or a window
# fails here until scripts/docs is run.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
. "$ROOT/scripts/env.sh"
made="$ROOT/build/docs-check"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# A chart of timings: no run draws it twice alike.
unmade=(bench.png)
shown="$(grep -o '](docs/[^)]*\.png)' "$ROOT/README.md" | sed 's|^](docs/||; s|)$||' | sort -u)"

# Makes every picture anew and names those that are not the committed ones.
differing() {
    rm -rf "$made"
    "$ROOT/scripts/docs-pictures" "$made" >/dev/null 2>&1 || echo "scripts/docs-pictures"
    for name in $shown; do
        [[ " ${unmade[*]} " == *" $name "* ]] && continue
        if [ ! -f "$made/$name" ]; then echo "$name"; continue; fi
        [ "$(compare -metric AE "$ROOT/docs/$name" "$made/$name" null: 2>&1)" = 0 ] || echo "$name"
    done
}

[ -n "$shown" ] || fail "the README shows no picture of docs/"
wrong="$(differing)"
# A window captured while another program held the focus (a busy machine)
# differs in its caption: such a capture is taken once more, alone on the
# display, before it counts as a changed picture.
if [ -n "$wrong" ] && grep -qxE 'settings\.png|picker\.png|view\.png' <<<"$wrong"; then
    echo "taking the window captures once more: $(echo $wrong)"
    for program in test_ui_settings_dialog_export test_ui_picker test_ui_host_view; do
        kv_wine_locale wine "$ROOT/build/$program.exe" --gtest_color=no >/dev/null 2>&1
    done
    wrong="$(differing)"
fi
for name in $wrong; do
    if [ "$name" = scripts/docs-pictures ]; then fail "scripts/docs-pictures failed"; continue; fi
    if [ ! -f "$made/$name" ]; then
        fail "the README shows docs/$name, which scripts/docs does not make"
        continue
    fi
    differ="$(compare -metric AE "$ROOT/docs/$name" "$made/$name" null: 2>&1)"
    fail "docs/$name is not what its command makes now ($differ pixels differ; scripts/docs" \
        "refreshes it)"
done
if [ "$failures" != 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "docs pictures: every picture of the README is what its command makes"
