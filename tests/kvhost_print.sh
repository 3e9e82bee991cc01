#!/bin/bash
# scripts/kvhost's PDF of a year: the cover and twelve pages in one PDF,
# each page the paper's size, the pages' JPEG data embedded as written (no
# second compression); a PDF that cannot be made leaves nothing behind.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
. "$ROOT/scripts/env.sh"
base="$ROOT/build/kvhost-print"
rm -rf "$base"
mkdir -p "$base/settings"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
log="$base/out.txt"
said() { tr '\n' ' ' <"$log"; }
run() { "$ROOT/scripts/kvhost" "$@" >"$log" 2>&1; }

if ! command -v img2pdf >/dev/null || ! command -v pdfinfo >/dev/null; then
    echo "img2pdf and poppler-utils are missing; scripts/setup installs them" >&2
    exit 1
fi

run sample "$base/photo.png" || fail "sample: $(said)"
run sample "$base/cover photo.png" || fail "sample: $(said)"

# A4 at 100 dpi: 827 x 1170 pixels, 595.276 x 841.89 points, landscape from
# the landscape photo.
run year --from 2027-09 "$base/photo.png" --cover "$base/cover photo.png" --paper A4 --dpi 100 \
    --out "$base/pages" --dir "$base/settings" --pdf "$base/year.pdf" ||
    fail "year --pdf: $(said)"
grep -q '^pdf: .*year.pdf (13 pages; img2pdf [0-9.]* s)' "$log" || fail "no pdf line: $(said)"
pages="$(pdfinfo "$base/year.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')"
[ "$pages" = 13 ] || fail "the PDF has ${pages:-no} pages, not 13"
sizes="$(pdfinfo -f 1 -l 13 "$base/year.pdf" 2>/dev/null | awk '/^Page +[0-9]+ size:/ {print $4, $5, $6}' | sort -u)"
[ "$sizes" = "841.89 x 595.276" ] || fail "page sizes: $sizes"
# The images as embedded are the JPEG files, cover first, byte for byte.
mkdir -p "$base/embedded"
pdfimages -j "$base/year.pdf" "$base/embedded/i" 2>/dev/null
want=("$base/pages/cover.jpg")
for m in 2027-09 2027-10 2027-11 2027-12 2028-01 2028-02 2028-03 2028-04 2028-05 2028-06 \
         2028-07 2028-08; do want+=("$base/pages/$m.jpg"); done
i=0
for file in "${want[@]}"; do
    got="$(printf '%s/i-%03d.jpg' "$base/embedded" "$i")"
    cmp -s "$file" "$got" || fail "page $((i + 1)) of the PDF is not $(basename "$file") as written"
    i=$((i + 1))
done
[ -z "$(ls -A "$base" | grep -v -x -e pages -e embedded -e settings -e year.pdf -e photo.png \
        -e 'cover photo.png' -e out.txt)" ] || fail "stray files: $(ls -A "$base")"

# Without paper the pages are the photo's size at the resolution.
run year 2027 "$base/photo.png" --out "$base/plain" --dir "$base/settings" --dpi 160 \
    --pdf "$base/plain.pdf" || fail "year --pdf without paper: $(said)"
sizes="$(pdfinfo -f 1 -l 12 "$base/plain.pdf" 2>/dev/null | awk '/^Page +[0-9]+ size:/ {print $4, $5, $6}' | sort -u)"
[ "$sizes" = "288 x 216" ] || fail "640 x 480 at 160 dpi: $sizes"

# Refusals: no PDF and no pages.
for case in "--format png" "--pdf-in-apply"; do
    rm -rf "$base/refused"
    if [ "$case" = --pdf-in-apply ]; then
        run apply "$base/photo.png" "$base/refused.png" --pdf "$base/refused.pdf"
    else
        run year 2027 "$base/photo.png" --out "$base/refused" $case --pdf "$base/refused.pdf"
    fi
    code=$?
    [ "$code" = 2 ] || fail "$case: exit $code: $(said)"
    [ ! -e "$base/refused.pdf" ] && [ ! -e "$base/refused" ] && [ ! -e "$base/refused.png" ] ||
        fail "$case: files were made"
done

[ "$failures" = 0 ] && echo "kvhost_print: all cases passed"
exit $((failures > 0))
