#!/bin/sh
# A full disk for the tests of saving the settings: a 64 KiB tmpfs holding
# two settings folders, each with a kv_calen.dat of 332 bytes of 0x01, and
# one file that takes every block left. "mount DIR" makes it, "unmount DIR"
# takes it away. Mounting needs root; without it the folder stays an
# ordinary one and the tests that want a full disk skip.
set -u
action="$1" dir="$2"
if [ "$action" = unmount ]; then
    mountpoint -q "$dir" && umount "$dir"
    rm -rf "$dir"
    exit 0
fi
mountpoint -q "$dir" && umount "$dir"
rm -rf "$dir"
mkdir -p "$dir"
mount -t tmpfs -o size=64k,mode=0777 tmpfs "$dir" 2>/dev/null || exit 0
for folder in settings options; do
    mkdir "$dir/$folder"
    head -c 332 /dev/zero | tr '\0' '\1' >"$dir/$folder/kv_calen.dat"
done
dd if=/dev/zero of="$dir/fill" bs=1k 2>/dev/null
exit 0
