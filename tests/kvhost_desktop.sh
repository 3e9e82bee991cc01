#!/bin/bash
# scripts/kvhost on a person's Linux desktop: view and options open on the
# user's screen (a second virtual display plays it) and never on the
# private one when there is a screen; messages name paths as the user typed
# them; --quality says when it does nothing; a page keeps its photo's
# colour profile, camera and dates; the scripts speak the user's language
# while Wine gets the Japanese one.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
. "$ROOT/scripts/env.sh"
base="$ROOT/build/kvhost-desktop"
work="$base/my desk"
rm -rf "$base"
mkdir -p "$work/settings"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
log="$base/out.txt"
said() { tr '\n' ' ' <"$log"; }
kvhost() { "$ROOT/scripts/kvhost" "$@"; }
# kvhost run from the folder $1, its messages in $log.
run_in() { local dir=$1; shift; (cd "$dir" && exec "$ROOT/scripts/kvhost" "$@") >"$log" 2>&1; }

kvhost sample "$work/desk photo.png" >/dev/null || fail "sample: no photo"

# --- The user's screen ---------------------------------------------------------

private="$DISPLAY"
screen_pid=""
ends() { if [ -n "$screen_pid" ]; then kill "$screen_pid" 2>/dev/null; wait "$screen_pid" 2>/dev/null; fi; }
trap ends EXIT
# A display number of this checkout's own, clear of the private ones.
number=$(( ${private#:} + 901 ))
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 2)); done
screen=":$number"
Xvfb "$screen" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
screen_pid=$!
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
# A display that names no server.
gone=":$((number + 1))"

# kvhost.exe under the script $1 (Wine's process, its child).
host_of() {
    local child
    for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
        grep -qa 'kvhost\.exe' "/proc/$child/cmdline" 2>/dev/null && { echo "$child"; return; }
    done
}
# The X windows of process $2 on display $1 that show the text $3.
windows_of() {
    local window count=0
    for window in $(xwininfo -root -tree -display "$1" 2>/dev/null | awk '/"kvhost\.exe"/ {print $1}'); do
        xprop -display "$1" -id "$window" _NET_WM_PID WM_NAME 2>/dev/null |
            tr '\n' ' ' | grep -q "= $2 .*$3" && count=$((count + 1))
    done
    echo "$count"
}

cases=(
    # label | DISPLAY given | KV_DISPLAY given | command | where the window opens | its caption
    "view on the user's screen|$screen||view;desk photo.png;--dir;settings|$screen|desk photo.png"
    "options on the user's screen|$screen||options;--dir;settings|$screen|日"
    "view without a screen|||view;desk photo.png;--dir;settings|$private|desk photo.png"
    "view where DISPLAY names no server|$gone||view;desk photo.png;--dir;settings|$private|desk photo.png"
    "view with KV_DISPLAY chosen|$screen|$private|view;desk photo.png;--dir;settings|$private|desk photo.png"
)
for c in "${cases[@]}"; do
    IFS='|' read -r label given chosen arguments where caption <<<"$c"
    IFS=';' read -r -a arguments <<<"$arguments"
    other="$screen"; [ "$where" = "$screen" ] && other="$private"
    (cd "$work" && unset DISPLAY KV_DISPLAY && exec env ${given:+DISPLAY=$given} ${chosen:+KV_DISPLAY=$chosen} \
        "$ROOT/scripts/kvhost" "${arguments[@]}") >"$log" 2>&1 &
    script=$!
    host="" shown=0
    for _ in $(seq 1 300); do
        [ -n "$host" ] || host="$(host_of "$script")"
        [ -n "$host" ] && shown="$(windows_of "$where" "$host" "$caption")"
        [ "$shown" -gt 0 ] && break
        kill -0 "$script" 2>/dev/null || break
        sleep 0.1
    done
    [ "$shown" -gt 0 ] || fail "$label: no window on $where: $(said)"
    [ -z "$host" ] || [ "$(windows_of "$other" "$host" "")" = 0 ] || fail "$label: a window on $other too"
    # SIGTERM ends a run as Ctrl+C does (a background job ignores SIGINT).
    kill -TERM "$script" 2>/dev/null
    for _ in $(seq 1 300); do kill -0 "$script" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$script" 2>/dev/null; then
        fail "$label: the window did not close on SIGTERM"
        [ -n "$host" ] && kill -KILL "$host" 2>/dev/null
    fi
    wait "$script" 2>/dev/null
done
ends
screen_pid=""

# --- Paths in messages ---------------------------------------------------------

printf 'no picture' >"$work/notes.png"
mkdir -p "$work/pages"
prefix_unix="$(readlink -f "$WINEPREFIX")"
cases=(
    # label | arguments (split at ;) | a line kvhost prints
    "a photo missing|apply;missing.jpg;page.png|kvhost apply: cannot read missing.jpg: no such file"
    "no picture|apply;./notes.png;page.png|kvhost apply: cannot read ./notes.png: not a picture"
    "OUT = IN|apply;desk photo.png;./DESK PHOTO.png|./DESK PHOTO.png is an input (desk photo.png)"
    "a folder that is not there|apply;desk photo.png;nowhere/page.png|nowhere/page.png: no such folder"
    "no settings folder|settings;--dir;../no settings|no such settings folder: ../no settings"
    "the default settings folder|settings|folder: $prefix_unix/drive_c/users/"
    "a settings folder with a slash|settings;--dir;settings/|folder: settings/"
    "the help's settings folder|--help|(the settings folder without --dir: $prefix_unix/drive_c/users/"
    "the pages of a year|year;2027;desk photo.png;--out;pages/|page  1/12: pages/2027-01.png"
    "a year's sheet that is the photo|year;2027;desk photo.png;--out;pages;--sheet;desk photo.png|desk photo.png is an input (desk photo.png)"
    # No kv_calen.dat in the default folder: this month's page.
    "an absolute page|apply;desk photo.png;$work/page.png|$work/page.png: $(LC_ALL=C date +'%B %Y')"
)
for c in "${cases[@]}"; do
    IFS='|' read -r label arguments want <<<"$c"
    IFS=';' read -r -a arguments <<<"$arguments"
    run_in "$work" "${arguments[@]}"
    grep -qF -- "$want" "$log" || fail "$label: no line '$want': $(said)"
    ! grep -qE '[A-Za-z]:\\' "$log" || fail "$label: a Windows path: $(said)"
done

# --- --quality -------------------------------------------------------------------

run_in "$work" apply "desk photo.png" q10.jpg --quality 10
run_in "$work" apply "desk photo.png" q100.jpg --quality 100
ignored=0
[ "$(stat -c %s "$work/q10.jpg")" = "$(stat -c %s "$work/q100.jpg")" ] && ignored=1
note="does nothing here"
cases=(
    # label | arguments | the note is said (1) or not (0)
    "JPEG at quality 10|apply;desk photo.png;q.jpg;--quality;10|$ignored"
    "JPEG without --quality|apply;desk photo.png;q.jpg|0"
    "PNG with --quality|apply;desk photo.png;q.png;--quality;80|1"
    "a year of JPEG at quality 30|year;2027;desk photo.png;--out;pages;--format;jpg;--quality;30|$ignored"
    "the sample as BMP at quality 50|sample;s.bmp;--quality;50|1"
)
for c in "${cases[@]}"; do
    IFS='|' read -r label arguments want <<<"$c"
    IFS=';' read -r -a arguments <<<"$arguments"
    run_in "$work" "${arguments[@]}" || fail "$label: $(said)"
    [ "$(grep -c -- "$note" "$log")" = "$want" ] || fail "$label: the note said $(grep -c -- "$note" "$log") times, not $want: $(said)"
done
kvhost --help >"$log" 2>&1
help_ignores=0
grep -- '--quality' "$log" | grep -q 'ignores it' && help_ignores=1
[ "$help_ignores" = "$ignored" ] || fail "--help on --quality (sizes equal: $ignored): $(grep -- '--quality' "$log")"

# --- Colour profile and EXIF -----------------------------------------------------

details="$base/details"
mkdir -p "$details"
python3 "$ROOT/tests/wide_gamut_icc.py" "$details/wide.icc"
# Turned (orientation 6) so that a page that kept the tag would be turned twice.
convert -size 96x64 'xc:rgb(20,110,230)' -fill 'rgb(200,40,30)' -draw 'rectangle 0,0 47,63' \
    -profile "$details/wide.icc" -quality 95 "$details/photo.jpg"
exiftool -q -overwrite_original -Make='KV Camera' -Model='Model 7' \
    -DateTimeOriginal='2026:05:04 10:20:30' -Orientation#=6 "$details/photo.jpg" ||
    fail "exiftool could not write the photo's EXIF"
convert -size 96x64 'xc:rgb(20,110,230)' -profile "$details/wide.icc" "$details/photo.tiff"
convert -size 96x64 'xc:rgb(20,110,230)' -profile "$details/wide.icc" "$details/photo.png"
convert -size 96x64 'xc:rgb(20,110,230)' "$details/plain.png"
run_in "$details" year 2027 photo.jpg --out year --format jpg || fail "a year from the photo: $(said)"

tag() { exiftool -s3 -"$1" "$2" 2>/dev/null; }
profile_kept() { convert "$1" icc:- 2>/dev/null | cmp -s - "$details/wide.icc"; }
cases=(
    # label | IN | OUT | profile | EXIF | size
    "JPEG to JPEG|photo.jpg|page.jpg|1|1|64x96"
    "JPEG to PNG|photo.jpg|page.png|1|1|64x96"
    "JPEG to BMP|photo.jpg|page.bmp|1|0|64x96"
    "TIFF to JPEG|photo.tiff|tiff page.jpg|1|0|96x64"
    "PNG to PNG|photo.png|png page.png|1|0|96x64"
    "plain PNG to JPEG|plain.png|plain page.jpg|0|0|96x64"
    "a year's page|photo.jpg|year/2027-05.jpg|1|1|64x96"
)
for c in "${cases[@]}"; do
    IFS='|' read -r label in out profile exif size <<<"$c"
    case "$out" in year/*) ;; *) run_in "$details" apply "$in" "$out" || fail "$label: $(said)" ;; esac
    page="$details/$out"
    [ "$(identify -format '%wx%h' "$page" 2>/dev/null)" = "$size" ] || fail "$label: the page is not $size"
    if [ "$profile" = 1 ]; then
        profile_kept "$page" || fail "$label: the page lost the photo's colour profile"
    else
        [ -z "$(convert "$page" icc:- 2>/dev/null)" ] || fail "$label: a profile the photo had not"
    fi
    if [ "$exif" = 1 ]; then
        got="$(tag Make "$page")|$(tag Model "$page")|$(tag DateTimeOriginal "$page")"
        [ "$got" = "KV Camera|Model 7|2026:05:04 10:20:30" ] || fail "$label: EXIF $got"
    fi
    [ -z "$(tag Orientation "$page")" ] || fail "$label: the upright page says orientation $(tag Orientation "$page")"
done

# --- The user's language -----------------------------------------------------

cases=(
    # label | command run under LANG=C.UTF-8 | what it prints
    "a tool in a script|. scripts/env.sh; ls /no-such-folder|No such file or directory"
    "bash itself|. scripts/env.sh; cd /no-such-folder|No such file or directory"
    "the shell's locale|. scripts/env.sh; echo \"\$LANG\"|C.UTF-8"
    "Wine's code page|scripts/kvhost title|title: 93 FA 3F"
)
for c in "${cases[@]}"; do
    IFS='|' read -r label command want <<<"$c"
    (cd "$ROOT" && LANG=C.UTF-8 LC_ALL=C.UTF-8 bash -c "$command") >"$log" 2>&1
    grep -qF -- "$want" "$log" || fail "$label: no '$want': $(said)"
done

if [ "$failures" != 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "kvhost on the desktop: all cases passed"
