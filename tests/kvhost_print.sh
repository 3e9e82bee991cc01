#!/bin/bash
# kvhost's PDF of its pages, read back by tools nobody here wrote: qpdf
# checks its structure, pdfinfo its pages and their sizes in points (the
# paper's, or the pixels at the resolution), pdfimages its images (JPEG
# pages as their own bytes, PNG and BMP pages losslessly compressed), and a
# page rendered back at its resolution is the page file, pixel for pixel.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
. "$ROOT/scripts/env.sh"
base="$ROOT/build/kvhost-print"
rm -rf "$base"
mkdir -p "$base/settings" "$base/back"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
log="$base/out.txt"
said() { tr '\n' ' ' <"$log"; }
run() { "$ROOT/scripts/kvhost" "$@" >"$log" 2>&1; }

for tool in qpdf pdfinfo pdfimages pdftocairo convert; do
    command -v "$tool" >/dev/null ||
        { echo "$tool is missing; scripts/setup installs qpdf, poppler-utils and imagemagick" >&2; exit 1; }
done

# The sizes of the PDF's pages, one "W x H" a line, in page order.
page_sizes() {
    pdfinfo -f 1 -l 99 "$1" 2>/dev/null | awk '/^Page +[0-9]+ size:/ {print $4, $5, $6}'
}
# pdfimages -list's rows: "encoding width height" a line, in page order.
image_rows() {
    pdfimages -list "$1" 2>/dev/null | awk 'NR > 2 {print $9, $4, $5}'
}
# The page (1 first) rendered at the page file's own pixels, equal to it.
same_pixels() {
    local pdf="$1" page="$2" file="$3" width height
    read -r width height < <(identify -format '%w %h' "$file")
    pdftocairo -png -singlefile -r 72 -scale-to-x "$width" -scale-to-y "$height" -f "$page" -l "$page" \
        "$pdf" "$base/back/render" 2>/dev/null &&
        convert "$base/back/render.png" rgb:"$base/back/render.rgb" &&
        convert "$file" rgb:"$base/back/file.rgb" &&
        cmp -s "$base/back/render.rgb" "$base/back/file.rgb"
}
checked() {
    qpdf --check "$1" >"$base/back/qpdf.txt" 2>&1 || fail "$2: qpdf --check: $(tr '\n' ' ' <"$base/back/qpdf.txt")"
}

run sample "$base/photo.png" || fail "sample: $(said)"
run sample "$base/cover photo.png" || fail "sample: $(said)"
months=(2027-09 2027-10 2027-11 2027-12 2028-01 2028-02 2028-03 2028-04 2028-05 2028-06 2028-07 2028-08)

# JPEG pages on A4 at 100 dpi: 1169 x 827 pixels, 841.89 x 595.276 points,
# landscape from the landscape photo; the cover first.
run year --from 2027-09 "$base/photo.png" --cover "$base/cover photo.png" --paper A4 --dpi 100 \
    --format jpg --out "$base/pages" --dir "$base/settings" --pdf "$base/year.pdf" ||
    fail "year --pdf: $(said)"
grep -q "^pdf: $base/year.pdf (13 pages)" "$log" || fail "no pdf line: $(said)"
checked "$base/year.pdf" "JPEG year"
[ "$(page_sizes "$base/year.pdf" | sort -u)" = "841.89 x 595.276" ] ||
    fail "JPEG year: page sizes $(page_sizes "$base/year.pdf" | sort -u | tr '\n' ' ')"
[ "$(page_sizes "$base/year.pdf" | wc -l)" = 13 ] || fail "JPEG year: not 13 pages"
[ "$(image_rows "$base/year.pdf" | sort -u)" = "jpeg 1169 827" ] ||
    fail "JPEG year: images $(image_rows "$base/year.pdf" | sort -u | tr '\n' ' ')"
pdfimages -j "$base/year.pdf" "$base/back/i" 2>/dev/null
want=("$base/pages/cover.jpg")
for m in "${months[@]}"; do want+=("$base/pages/$m.jpg"); done
i=0
for file in "${want[@]}"; do
    cmp -s "$file" "$(printf '%s/back/i-%03d.jpg' "$base" "$i")" ||
        fail "JPEG year: page $((i + 1)) of the PDF is not $(basename "$file") as written"
    i=$((i + 1))
done

# PNG pages without paper: the photo's 640 x 480 at 160 dpi are 288 x 216
# points, the pixels compressed without loss.
run year 2027 "$base/photo.png" --out "$base/plain" --dir "$base/settings" --dpi 160 \
    --pdf "$base/plain.pdf" || fail "year --pdf without paper: $(said)"
checked "$base/plain.pdf" "PNG year"
[ "$(page_sizes "$base/plain.pdf" | sort -u)" = "288 x 216" ] ||
    fail "PNG year: 640 x 480 at 160 dpi: $(page_sizes "$base/plain.pdf" | sort -u | tr '\n' ' ')"
[ "$(image_rows "$base/plain.pdf" | sort -u)" = "image 640 480" ] ||
    fail "PNG year: images $(image_rows "$base/plain.pdf" | sort -u | tr '\n' ' ')"
for month in 1 7 12; do
    same_pixels "$base/plain.pdf" "$month" "$(printf '%s/plain/2027-%02d.png' "$base" "$month")" ||
        fail "PNG year: page $month rendered back is not its page file"
done

# One BMP page of apply on A5 turned upright (--portrait) at 90 dpi: 419.528 x
# 595.276 points.
run apply "$base/cover photo.png" "$base/page.bmp" --paper A5 --portrait --dpi 90 --dir "$base/settings" \
    --pdf "$base/page.pdf" || fail "apply --pdf: $(said)"
grep -q "^pdf: $base/page.pdf (1 page)" "$log" || fail "apply: no pdf line: $(said)"
checked "$base/page.pdf" "BMP page"
[ "$(page_sizes "$base/page.pdf")" = "419.528 x 595.276" ] || fail "BMP page: $(page_sizes "$base/page.pdf")"
[ "$(image_rows "$base/page.pdf")" = "image 524 744" ] || fail "BMP page: image $(image_rows "$base/page.pdf")"
same_pixels "$base/page.pdf" 1 "$base/page.bmp" || fail "BMP page: rendered back is not the page file"

[ -z "$(ls -A "$base" | grep -v -x -e pages -e plain -e back -e settings -e year.pdf -e plain.pdf \
        -e page.pdf -e page.bmp -e photo.png -e 'cover photo.png' -e out.txt)" ] ||
    fail "stray files: $(ls -A "$base")"

[ "$failures" = 0 ] && echo "kvhost_print: all cases passed"
exit $((failures > 0))
