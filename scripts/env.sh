# Common environment for the project's scripts: the private Wine prefix,
# the Japanese locale (ANSI code page 932) and the virtual display.
ROOT="${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export WINEPREFIX="${KV_WINEPREFIX:-$ROOT/.wine}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export DISPLAY="${KV_DISPLAY:-:77}"
export KV_PREFIX_MARK=".kv_ready3"   # bumped whenever scripts/prefix changes what it writes
