#!/bin/bash
# scripts/kvhost as a user runs it from a Linux shell: Unix paths (with a
# blank in them, relative, past 259 characters) reach kvhost as Windows
# paths, results land where named, phone photos (WebP, HEIC, AVIF) go through
# Debian's decoders, a page that would overwrite its photo is refused, and a
# run ended by SIGTERM, SIGHUP, SIGINT or a typed ^C leaves no file behind.
# Every case compares the files of its folders (names and bytes) before and
# after.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
. "$ROOT/scripts/env.sh"
base="$ROOT/build/kvhost-script"
work="$base/my pictures"
logs="$base/logs"
rm -rf "$base"
mkdir -p "$work/settings" "$logs"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
skip() { echo "SKIP: $*"; }
log="$logs/out.txt"
said() { tr '\n' ' ' <"$log"; }
# Each run's process id: the script names its temporary folder by it.
runs=()
run_in() {
    local dir=$1
    shift
    (cd "$dir" && exec "$ROOT/scripts/kvhost" "$@") >"$log" 2>&1 &
    runs+=($!)
    wait $!
}
run() { run_in . "$@"; }
# A folder of the script's own that a run left (kvhost-PID.XXXXXX). TMPDIR
# stays as it is: Wine keeps its server's socket under it, and another one
# would start a second server for the same prefix.
check_scratch() {
    local pid left=""
    for pid in "${runs[@]}"; do
        left+="$(compgen -G "${TMPDIR:-/tmp}/kvhost-$pid.*")"
    done
    [ -z "$left" ] || fail "$1: the script left its temporary folders: $left"
}

# Every entry under $1, a file with its md5, one a line.
snapshot() {
    (cd "$1" && { find . -mindepth 1 ! -type f -printf '%y %p\n'; find . -type f -exec md5sum {} +; } |
        LC_ALL=C sort)
}

# $1 holds what the snapshot $2 held, and besides that exactly the files
# named after the label (made or replaced by the case).
check_folder() {
    local dir=$1 before=$2 label=$3 name after
    shift 3
    after="$(snapshot "$dir")"
    for name in "$@"; do
        grep -qxF -- "$(cd "$dir" && md5sum "./$name" 2>/dev/null)" <<<"$after" ||
            fail "$label: no $name"
        after="$(awk -v p="./$name" 'substr($0, 35) != p' <<<"$after")"
        before="$(awk -v p="./$name" 'substr($0, 35) != p' <<<"$before")"
    done
    [ "$after" = "$before" ] || fail "$label: the folder changed:" \
        "$(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | tr '\n' ' ')"
}

size_of() { identify -format '%wx%h' "$1" 2>/dev/null; }

# --- Plain runs --------------------------------------------------------------

before="$(snapshot "$work")"
run sample "$work/photo.png" || fail "sample: $(said)"
check_folder "$work" "$before" "sample" photo.png
[ "$(size_of "$work/photo.png")" = 640x480 ] || fail "sample: photo.png is $(size_of "$work/photo.png")"

before="$(snapshot "$work")"
run apply "$work/photo.png" "$work/page.jpg" --dir "$work/settings" --month 2 --first-day 1 \
    || fail "apply: $(said)"
check_folder "$work" "$before" "apply" page.jpg

# Relative paths, with "..", from another folder.
before="$(snapshot "$work")"
run_in "$work/settings" apply ../photo.png "../relative page.png" ||
    fail "apply from a relative folder: $(said)"
check_folder "$work" "$before" "apply from a relative folder" "relative page.png"

cases=(
    # label | OUT spelt as
    "OUT = IN|$work/photo.png"
    "OUT = IN through ..|$work/../my pictures/photo.png"
    "OUT = IN relative|photo.png"
)
for c in "${cases[@]}"; do
    label="${c%%|*}" out="${c#*|}"
    before="$(snapshot "$work")"
    run_in "$work" apply "$work/photo.png" "$out"
    code=$?
    [ "$code" = 2 ] || fail "$label answered $code, not 2: $(said)"
    grep -q "is an input" "$log" || fail "$label said: $(said)"
    check_folder "$work" "$before" "$label"
done

before="$(snapshot "$work")"
run title || fail "title: $(said)"
grep -q "first: 1" "$log" || fail "title printed: $(said)"
check_folder "$work" "$before" "title"

# --holidays: list names with a slash are Unix paths, bare names stay in
# the settings folder, jp stays jp.
mkdir -p "$work/lists"
printf '2027-02-03 a day of ours\n' >"$work/lists/our days.txt"
printf '02-11 every year\n' >"$work/settings/yearly.txt"
cases=(
    # label | --holidays | what settings prints
    "jp and a relative list|jp,lists/our days.txt|our days.txt: 1 date read"
    "an absolute list|$work/lists/our days.txt|our days.txt: 1 date read"
    "a bare name in the settings folder|yearly.txt|yearly.txt: 1 date read"
)
for c in "${cases[@]}"; do
    IFS='|' read -r label holidays want <<<"$c"
    before="$(snapshot "$work")"
    run_in "$work" settings --dir "$work/settings" --holidays "$holidays" || fail "$label: $(said)"
    grep -qF -- "$want" "$log" || fail "$label: settings printed $(said)"
    check_folder "$work" "$before" "$label"
done

# --notes takes lists as --holidays does, and --locale and --note-colour a
# value each (never a path).
printf '07-04 *1950 Grandma\n' >"$work/lists/our notes.txt"
printf '12-24 Eve\n' >"$work/settings/family.txt"
before="$(snapshot "$work")"
run_in "$work" settings --dir "$work/settings" --notes "family.txt,lists/our notes.txt" \
    --locale fr-FR --note-colour 0,0,255 || fail "notes and locale: $(said)"
grep -qF "our notes.txt: 1 note read" "$log" || fail "notes and locale: settings printed $(said)"
grep -qF "family.txt: 1 note read" "$log" || fail "notes and locale: a bare name: $(said)"
grep -qF "fr-FR" "$log" || fail "notes and locale: no locale in $(said)"
check_folder "$work" "$before" "notes and locale"

# Words stay words where a file or folder of that name is at hand: the
# command ("settings" above) and year's YEAR.
mkdir -p "$work/2027"
before="$(snapshot "$work")"
run_in "$work" year 2027 photo.png --out 2027 || fail "year into a folder 2027: $(said)"
check_folder "$work" "$before" "year into a folder 2027" $(printf '2027/2027-%02d.png ' {1..12}) 2027/.kvhost-year

# --name=PATH as --name PATH: the path after "=" is mapped too (relative,
# with a blank), a list after "=" as after a blank; the command named to
# help stays a word beside a file of that name.
mkdir -p "$work/joined pages"
before="$(snapshot "$work")"
run_in "$work" year 2027 photo.png --out="joined pages" --sheet="joined pages/sheet.png" \
    --dir=settings --long-side=160 || fail "year with --name=PATH: $(said)"
made=()
for month in 01 02 03 04 05 06 07 08 09 10 11 12; do made+=("joined pages/2027-$month.png"); done
check_folder "$work" "$before" "year with --name=PATH" "${made[@]}" "joined pages/sheet.png" \
    "joined pages/.kvhost-year"
run_in "$work" settings --dir="$work/settings" --holidays="lists/our days.txt" ||
    fail "settings with --holidays=LIST: $(said)"
grep -qF "our days.txt: 1 date read" "$log" || fail "--holidays=LIST: settings printed $(said)"
: >"$work/apply"
before="$(snapshot "$work")"
run_in "$work" help apply || fail "help apply beside a file apply: $(said)"
grep -q "^usage: kvhost apply IN OUT" "$log" || fail "help apply beside a file apply: $(said)"
check_folder "$work" "$before" "help apply"
rm -f "$work/apply"
# --- A locale's holidays -----------------------------------------------------

# --locale alone brings its country's public holidays: Poland's from the
# list maker in Polish, for every year painted, as the same list made by
# hand paints them; Japan's built in.
pixels() { identify -format '%#' "$1" 2>/dev/null; }
hols="$base/holidays"
mkdir -p "$hols/settings"
"$ROOT/scripts/holidays" PL 2027 --language pl -o "$hols/pl-2027.txt" ||
    fail "holidays: scripts/holidays PL 2027 made no list"
"$ROOT/scripts/holidays" PL 2027 2028 --language pl -o "$hols/pl-both.txt" ||
    fail "holidays: scripts/holidays PL 2027 2028 made no list"
grep -q '^2027-12-24 ' "$hols/pl-2027.txt" || fail "holidays: no 24 December 2027 in the Polish list"
printf '2027-02-03 a day of ours\n' >"$hols/ours.txt"
page_of() {   # OUT, then apply's options
    local out=$1
    shift
    run_in "$hols" apply "$work/photo.png" "$out" --dir "$hols/settings" --year 2027 --holiday-names "$@" ||
        fail "holidays: apply $*: $(said)"
}
page_of "$hols/pl-auto.png" --month 12 --locale pl-PL
grep -qF "holidays: Poland (date-holidays, Polish names)" "$log" || fail "holidays: Poland's line: $(said)"
page_of "$hols/pl-list.png" --month 12 --locale pl-PL --holidays "$hols/pl-2027.txt"
page_of "$hols/pl-ours.png" --month 12 --locale pl-PL --holidays "$hols/ours.txt"
[ "$(pixels "$hols/pl-auto.png")" = "$(pixels "$hols/pl-list.png")" ] ||
    fail "holidays: --locale pl-PL differs from its list given by hand"
[ "$(pixels "$hols/pl-auto.png")" != "$(pixels "$hols/pl-ours.png")" ] ||
    fail "holidays: --locale pl-PL painted no Polish holidays"
page_of "$hols/ja-auto.png" --month 1 --locale ja-JP
grep -qF "holidays: Japan (built in)" "$log" || fail "holidays: Japan's line: $(said)"
page_of "$hols/ja-jp.png" --month 1 --locale ja-JP --holidays jp
[ "$(pixels "$hols/ja-auto.png")" = "$(pixels "$hols/ja-jp.png")" ] ||
    fail "holidays: --locale ja-JP differs from --holidays jp"
page_of "$hols/af.png" --month 1 --locale ps-AF
grep -qF "holidays: none: scripts/holidays made no list for Afghanistan (AF)" "$log" ||
    fail "holidays: a country the list maker does not know: $(said)"
# A school year: January 2028 has its holidays too.
run_in "$hols" year --from 2027-09 "$work/photo.png" --out auto --dir "$hols/settings" --locale pl-PL ||
    fail "holidays: year --locale pl-PL: $(said)"
grep -q "has no dates" "$log" && fail "holidays: a hint on the list made: $(said)"
run_in "$hols" year --from 2027-09 "$work/photo.png" --out both --dir "$hols/settings" --locale pl-PL \
    --holidays "$hols/pl-both.txt" || fail "holidays: year with the list by hand: $(said)"
run_in "$hols" year --from 2027-09 "$work/photo.png" --out one --dir "$hols/settings" --locale pl-PL \
    --holidays "$hols/pl-2027.txt" || fail "holidays: year with a 2027 list: $(said)"
grep -qF "hint: $hols/pl-2027.txt has no dates in 2028" "$log" || fail "holidays: no hint for 2028: $(said)"
for m in 2027-12 2028-01 2028-05; do
    [ "$(pixels "$hols/auto/$m.png")" = "$(pixels "$hols/both/$m.png")" ] ||
        fail "holidays: year --locale pl-PL: $m differs from the list by hand"
done
[ "$(pixels "$hols/auto/2028-01.png")" != "$(pixels "$hols/one/2028-01.png")" ] ||
    fail "holidays: year --locale pl-PL: January 2028 has no holidays"
check_scratch "holidays"


# --- Long paths --------------------------------------------------------------

# A folder path of exactly 341 characters under $work.
long="$work/long"
while [ ${#long} -lt 341 ]; do long="$long/a folder with a long name"; done
long="${long:0:340}x"
mkdir -p "$long"
cp "$work/photo.png" "$long/photo.png"
# A photo whose Windows name (Z: and the path) is 259 characters, the most
# a plain Windows path holds, and one of 260.
edge="$work/edge"
mkdir -p "$edge"
for length in 259 260; do
    stem="$edge/p"
    while [ $((${#stem} + 2 + 4)) -lt "$length" ]; do stem="${stem}p"; done
    cp "$work/photo.png" "$stem.png"
done

cases=(
    # label | IN | OUT (in $work)
    "photo under a 341-character folder|$long/photo.png|from long.png"
    "photo under a 341-character folder through ..|$long/../$(basename "$long")/photo.png|from long dots.png"
    "photo named in 259 characters|$(ls -d "$edge"/*.png | awk 'length == 257')|from 259.png"
    "photo named in 260 characters|$(ls -d "$edge"/*.png | awk 'length == 258')|from 260.png"
)
for c in "${cases[@]}"; do
    IFS='|' read -r label in out <<<"$c"
    [ -f "$in" ] || { fail "$label: the test made no photo"; continue; }
    before="$(snapshot "$work")"
    run apply "$in" "$work/$out" || fail "$label: $(said)"
    check_folder "$work" "$before" "$label" "$out"
done

# A page under the long folder needs kvhost itself to take long paths; its
# help says so once it does ("long path").
before="$(snapshot "$work")"
windowsForm='\\?\Z:'"${long//\//\\}"'\page.png'
run apply "$work/photo.png" "$long/page.png"
code=$?
if "$ROOT/scripts/kvhost" help 2>/dev/null | grep -qi "long path"; then
    [ "$code" = 0 ] || fail "page under a 341-character folder: $(said)"
    check_folder "$work" "$before" "page under a 341-character folder" "${long#"$work/"}/page.png"
elif [ "$code" = 0 ]; then
    check_folder "$work" "$before" "page under a 341-character folder" "${long#"$work/"}/page.png"
else
    # The script's part holds all the same: kvhost got the whole name.
    grep -qF -- "$windowsForm" "$log" || fail "page under a 341-character folder: kvhost got another name: $(said)"
    check_folder "$work" "$before" "page under a 341-character folder (refused)"
    skip "page under a 341-character folder: kvhost's part (it refuses long output names; its help does not mention long paths yet): $(said)"
fi

# --- Phone photos ------------------------------------------------------------

phones="$work/phones"
mkdir -p "$phones"
cwebp -quiet "$work/photo.png" -o "$phones/photo.webp" || fail "cwebp made no WebP"
cp "$phones/photo.webp" "$phones/webp named.png"
cp "$work/photo.png" "$phones/png named.webp"
printf 'RIFF\x20\x00\x00\x00WEBPVP8 this is not a picture' >"$phones/broken.webp"
heif=0
if heif-enc -q 80 "$work/photo.png" -o "$phones/photo.heic" >/dev/null 2>&1 &&
   heif-enc -A -q 80 "$work/photo.png" -o "$phones/photo.avif" >/dev/null 2>&1; then
    heif=1
else
    skip "HEIC and AVIF: heif-enc made no file"
fi

cases=(
    # label | IN (in $phones) | OUT (in $phones)
    "WebP|photo.webp|page from webp.png"
    "WebP named .png|webp named.png|page from webp named.jpg"
    "PNG named .webp|png named.webp|page from png named.png"
)
if [ "$heif" = 1 ]; then
    cases+=("HEIC|photo.heic|page from heic.png" "AVIF|photo.avif|page from avif.png")
fi
for c in "${cases[@]}"; do
    IFS='|' read -r label in out <<<"$c"
    before="$(snapshot "$phones")"
    run apply "$phones/$in" "$phones/$out" || fail "$label: $(said)"
    check_folder "$phones" "$before" "$label" "$out"
    [ "$(size_of "$phones/$out")" = 640x480 ] || fail "$label: the page is $(size_of "$phones/$out")"
done

cases=(
    # label | arguments (in $phones, split at ;) | what kvhost or the script says
    "WebP: OUT = IN|apply;webp named.png;webp named.png|is an input"
    "WebP: OUT = IN through ..|apply;webp named.png;../phones/WEBP NAMED.PNG|is an input"
    "WebP: --sheet = photo|year;2027;webp named.png;--out;pages;--sheet;webp named.png|is an input"
    "broken WebP|apply;broken.webp;page from broken.png|dwebp"
)
cp "$phones/photo.webp" "$phones/2027-01.png"
cp "$phones/photo.webp" "$phones/cover.png"
cases+=("WebP: page 2027-01 over the photo|year;2027;2027-01.png;--out;.|would overwrite the photo"
    "WebP: --from's page over the photo|year;--from;2027-01;2027-01.png;--out;.|would overwrite the photo"
    "WebP: the cover page over the cover's photo|year;2027;photo.webp;--out;.;--cover;cover.png|would overwrite the cover's photo"
    "WebP: --pdf = photo|year;2027;webp named.png;--out;pages;--pdf;WEBP NAMED.PNG|the PDF would overwrite the photo"
    "WebP: --pdf = cover's photo|year;2027;webp named.png;--out;pages;--cover;photo.webp;--pdf;photo.webp|the PDF would overwrite the cover's photo"
    "WebP: apply's --pdf = IN|apply;photo.webp;page.png;--pdf;photo.webp|is an input")
for c in "${cases[@]}"; do
    IFS='|' read -r label arguments want <<<"$c"
    IFS=';' read -r -a arguments <<<"$arguments"
    before="$(snapshot "$phones")"
    run_in "$phones" "${arguments[@]}"
    code=$?
    [ "$code" = 2 ] || fail "$label answered $code, not 2: $(said)"
    grep -qF -- "$want" "$log" || fail "$label said: $(said)"
    check_folder "$phones" "$before" "$label"
done
rm "$phones/2027-01.png" "$phones/cover.png"

# A year from a WebP photo: twelve pages of its size.
before="$(snapshot "$phones")"
run year 2027 "$phones/photo.webp" --out "$phones" || fail "year from WebP: $(said)"
check_folder "$phones" "$before" "year from WebP" $(printf '2027-%02d.png ' {1..12}) .kvhost-year
[ "$(size_of "$phones/2027-07.png")" = 640x480 ] || fail "year from WebP: 2027-07 is $(size_of "$phones/2027-07.png")"

# Without the decoder the file goes to kvhost as it is, and kvhost says it
# cannot read it.
nodecoder="$base/bin without decoders"
mkdir -p "$nodecoder"
for tool in /usr/local/bin/* /usr/bin/*; do
    case "${tool##*/}" in dwebp|heif-convert) ;; *) [ -e "$nodecoder/${tool##*/}" ] || ln -s "$tool" "$nodecoder/" ;; esac
done
before="$(snapshot "$phones")"
PATH="$nodecoder" run apply "$phones/photo.webp" "$phones/page.png"
code=$?
[ "$code" = 2 ] || fail "WebP without dwebp answered $code, not 2: $(said)"
grep -qF "cannot read $phones/photo.webp: WebP picture" "$log" || fail "WebP without dwebp: kvhost did not get the file: $(said)"
check_folder "$phones" "$before" "WebP without dwebp"

check_scratch "phone photos"

# --- Signals -----------------------------------------------------------------

# Wine's temporary folder, where kvhost makes its private kvh*.tmp folders.
wintemp="$(winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null)"
[ -d "$wintemp" ] || fail "no Wine temporary folder: '$wintemp'"
private_folders() { (cd "$wintemp" && ls -d kvh*.tmp 2>/dev/null) | LC_ALL=C sort; }

# A photo large enough that a year takes some seconds.
big="$base/big"
mkdir -p "$big"
convert "$work/photo.png" -resize '6000x4000!' "$big/big.png" || fail "convert made no big photo"
cwebp -quiet -q 70 "$big/big.png" -o "$big/big.webp" || fail "cwebp made no big WebP"

# The year is under way (a partial page or a "page" line) when the script
# gets the signal: it must end by that signal once kvhost has taken back
# every file of the run, the earlier pages in the folder untouched. kvhost's
# standard input and output are /dev/null and a file, pipes, or a terminal
# (made by script(1)), where ^C is typed. A job started in the background by a shell ignores
# SIGINT, so the script is started with it back to its default.
signal_case() {
    local signal=$1 want=$2 photo=$3 mode=$4 out pid code begun=0 i ours left launcher hold=""
    local label="$signal, $(basename "$photo"), $mode"
    local said="$logs/$signal $(basename "$photo") $mode.txt"
    out="$work/pages $signal $(basename "$photo") $mode"
    mkdir -p "$out"
    cp "$work/page.jpg" "$out/2027-03.jpg"
    cp "$work/photo.png" "$out/2027-05.png"
    echo "notes" >"$out/notes.txt"
    local before
    before="$(snapshot "$out")"
    local privateBefore
    privateBefore="$(private_folders)"
    # --overwrite: the earlier files are the user's, so the run moves them
    # aside, and the signal must bring every one of them back.
    local command=(env --default-signal=INT "$ROOT/scripts/kvhost" year 2027 "$photo" --out "$out"
                   --overwrite)
    case "$mode" in
    null)
        "${command[@]}" </dev/null >"$said" 2>&1 &
        pid=$! launcher=$! ;;
    pipes)
        rm -f "$logs/stdin"
        mkfifo "$logs/stdin"
        exec {hold}<>"$logs/stdin"
        "${command[@]}" <"$logs/stdin" > >(cat >"$said") 2>&1 &
        pid=$! launcher=$! ;;
    terminal)
        # script(1) passes what comes on its input to the terminal: ^C there
        # is Ctrl+C typed.
        rm -f "$logs/stdin"
        mkfifo "$logs/stdin"
        exec {hold}<>"$logs/stdin"
        script -qefc "exec $(printf '%q ' "${command[@]}")" /dev/null <"$logs/stdin" >"$said" 2>&1 &
        launcher=$!
        for ((i = 0; i < 100; i++)); do
            pid="$(ps -o pid= --ppid "$launcher" | tr -d ' ')"
            [ -z "$pid" ] || break
            sleep 0.1
        done ;;
    esac
    runs+=("$pid")
    for ((i = 0; i < 600; i++)); do
        if compgen -G "$out/*.partial*" >/dev/null || grep -q '^page' "$said"; then
            begun=1
            break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    ours="$(comm -13 <(echo "$privateBefore") <(private_folders))"
    [ "$begun" = 1 ] || fail "$label: the year had not begun in 60 s: $(tr '\n' ' ' <"$said")"
    if [ "$signal" = ^C ]; then printf '\003' >&"$hold"; else kill -s "$signal" "$pid" 2>/dev/null; fi
    for ((i = 0; i < 600; i++)); do
        kill -0 "$launcher" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$launcher" 2>/dev/null; then
        fail "$label: the script did not end within 60 s"
        for child in $(ps -o pid= --ppid "$pid"); do kill -9 "$child" 2>/dev/null; done
        kill -9 "$pid" "$launcher" 2>/dev/null
    fi
    wait "$launcher"
    code=$?
    [ -z "$hold" ] || exec {hold}>&-
    [ "$code" = "$want" ] || fail "$label: the script answered $code, not $want: $(tr '\n' ' ' <"$said")"
    check_folder "$out" "$before" "$label"
    # Other tests may be running kvhost at the same time: a folder of theirs
    # that appeared with ours goes when their run ends.
    for ((i = 0; i < 150; i++)); do
        left="$(comm -12 <(echo "$ours") <(private_folders))"
        [ -n "$left" ] || break
        sleep 0.1
    done
    [ -z "$left" ] || fail "$label: private folders left in $wintemp: $left"
    check_scratch "$label"
}
# The shell's notes on jobs ended by a signal go to a log of their own.
{
    signal_case TERM 143 "$big/big.png" null
    signal_case HUP 129 "$big/big.png" pipes
    signal_case INT 130 "$big/big.png" terminal
    signal_case ^C 130 "$big/big.png" terminal
    signal_case TERM 143 "$big/big.png" terminal
    signal_case INT 130 "$big/big.png" null
    # The PNG made from a WebP photo goes as well.
    signal_case TERM 143 "$big/big.webp" pipes
} 2>>"$logs/jobs.txt"

if [ "$failures" = 0 ]; then echo "kvhost script: all checks passed"; fi
exit $((failures > 0))
