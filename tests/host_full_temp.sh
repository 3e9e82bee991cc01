#!/bin/bash
# Runs test_host_cli's full temporary folder case with KV_FULL_TEMP naming a
# small tmpfs volume filled to the last block and KV_SMALL_TEMP an empty
# one of the same size, reached from Wine through Z:.
set -uo pipefail
program="$1"
volume="$(mktemp -d /tmp/kvhost-temp.XXXXXX)"
small="$(mktemp -d /tmp/kvhost-small.XXXXXX)"
if ! mount -t tmpfs -o size=256k tmpfs "$volume" 2>/dev/null; then
    echo "full temporary folder: cannot mount a small volume here; the case is skipped"
    rmdir "$volume" "$small"
    exit 0
fi
mount -t tmpfs -o size=256k tmpfs "$small"
trap 'umount "$volume" "$small"; rmdir "$volume" "$small"' EXIT
dd if=/dev/zero of="$volume/filler" bs=4k 2>/dev/null
KV_FULL_TEMP="Z:${volume//\//\\}" KV_SMALL_TEMP="Z:${small//\//\\}" wine "$program" --gtest_filter=HostCli.FullTemporaryFolderIsRefused --gtest_color=no
