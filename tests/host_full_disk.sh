#!/bin/bash
# Runs a host test's FullDisk case (test_host_files' unless a filter is
# given) with KV_FULL_DISK naming a 200 KB tmpfs volume, reached from Wine
# through Z:.
set -uo pipefail
program="$1"
filter="${2:-HostFiles.FullDisk}"
volume="$(mktemp -d /tmp/kvhost-full.XXXXXX)"
if ! mount -t tmpfs -o size=200k tmpfs "$volume" 2>/dev/null; then
    echo "full disk: cannot mount a small volume here; the case is skipped"
    rmdir "$volume"
    exit 0
fi
trap 'umount "$volume"; rmdir "$volume"' EXIT
KV_FULL_DISK="Z:${volume//\//\\}" wine "$program" --gtest_filter="$filter" --gtest_color=no
