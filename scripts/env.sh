# Common environment for the project's scripts: the private Wine prefix,
# the Japanese locale (ANSI code page 932) for Wine's processes and the
# virtual display.
ROOT="${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export WINEPREFIX="${KV_WINEPREFIX:-$ROOT/.wine}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
# Only Wine's processes take the Japanese locale: the shell, the scripts and
# their tools go on speaking the user's language. The functions reach the
# scripts that these scripts start; ctest is handed it by `kv_wine_locale`.
export KV_WINE_LOCALE=ja_JP.UTF-8
kv_wine_locale() { env LANG="$KV_WINE_LOCALE" LC_ALL="$KV_WINE_LOCALE" "$@"; }
wine() { kv_wine_locale wine "$@"; }
wineserver() { kv_wine_locale wineserver "$@"; }
wineboot() { kv_wine_locale wineboot "$@"; }
winepath() { kv_wine_locale winepath "$@"; }
export -f kv_wine_locale wine wineserver wineboot winepath
# Each checkout has a display of its own, numbered from its path, so that two
# checkouts testing at once never share one (the 16-bit display is the next
# number up).
if [ -z "${KV_DISPLAY:-}" ]; then
    KV_DISPLAY=":$((100 + 2 * ($(printf %s "$ROOT" | cksum | cut -d' ' -f1) % 400)))"
fi
export DISPLAY="$KV_DISPLAY"
export KV_PREFIX_MARK=".kv_ready4"   # bumped whenever scripts/prefix changes what it writes
