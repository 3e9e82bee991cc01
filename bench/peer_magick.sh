#!/bin/bash
# The page a user could script with ImageMagick instead of the plug-in: the
# photo box-scaled onto a white page, six grid lines, and the 39 texts of a
# month, each over its own shadow blurred by two 3 x 3 box passes. Prints
# the median milliseconds of the composition: the whole command minus a
# plain decode and encode of the same file. Debian's own binary, with the
# resource limits of bench/magick/policy.xml so that the pixel cache stays in
# memory at every size; its threads as it comes (all cores).
# usage: peer_magick.sh PHOTO.bmp WIDTH HEIGHT [RUNS]
set -euo pipefail
convert=/usr/bin/convert
export MAGICK_CONFIGURE_PATH="$(cd "$(dirname "$0")" && pwd)/magick"
photo="$1"; W="$2"; H="$3"; runs="${4:-3}"
out="$(mktemp --suffix=.bmp)"
m=12; gridTop=$((H / 2)); cw=$(((W - 2 * m) / 7)); ch=$(((H - m - gridTop) / 7))
rw=$(((W - 2 * m) / 2)); rh=$(((H - 2 * m) / 2))
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

args=(-size "${W}x${H}" xc:white -stroke 'rgb(0,96,128)')
for k in 1 2 3 4 5 6; do
    y=$((gridTop + k * ch))
    args+=(-draw "line $((m + 4)),$y $((W - m - 5)),$y")
done
args+=(+stroke '(' "$photo" -filter Box -resize "${rw}x${rh}!" ')' -geometry "+$((W / 2))+$m" -composite)
texts=("July:$m:$m:blue")
names=(Sun Mon Tue Wed Thu Fri Sat)
for i in 0 1 2 3 4 5 6; do
    ink=black; [ "$i" = 0 ] && ink=red
    texts+=("${names[$i]}:$((m + i * cw + 1)):$gridTop:$ink")
done
column=6; row=1
for d in $(seq 1 31); do
    ink=black; [ "$column" = 0 ] && ink=red
    texts+=("$d:$((m + column * cw + 1)):$((gridTop + row * ch + 1)):$ink")
    column=$((column + 1)); if [ $column -gt 6 ]; then column=0; row=$((row + 1)); fi
done
for t in "${texts[@]}"; do
    IFS=: read -r text x y ink <<<"$t"
    args+=('(' -size 120x40 xc:none -font "$font" -pointsize 24 -fill 'rgb(0,32,96)'
           -annotate +2+26 "$text" -channel A -define convolve:scale='!'
           -morphology Convolve Square:1 -morphology Convolve Square:1 +channel ')'
           -geometry "+$((x - 1))+$((y - 1))" -composite
           -font "$font" -pointsize 24 -fill "$ink" -annotate "+$x+$((y + 24))" "$text")
done

# Microseconds of one command; a command that fails stops the script.
elapsed() {
    local s e
    s=$(date +%s%N)
    if ! "$@" >/dev/null 2>"$out.err"; then cat "$out.err" >&2; exit 1; fi
    e=$(date +%s%N)
    echo $(((e - s) / 1000))
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
full=$(for _ in $(seq "$runs"); do elapsed "$convert" "${args[@]}" "$out"; done | median)
plain=$(for _ in $(seq "$runs"); do elapsed "$convert" "$photo" "$out"; done | median)
rm -f "$out" "$out.err"
awk -v f="$full" -v p="$plain" 'BEGIN { printf "%.1f\n", (f - p) / 1000 }'
