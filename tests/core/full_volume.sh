#!/usr/bin/env bash
# Runs the core tests' full-volume case on a 64 KB tmpfs mounted for it, and unmounts
# it on every way out. Where no tmpfs may be mounted the case cannot run: the script
# ends with 77, which CTest reports as not run.
set -u
program="$1"
top="$(cd "$(dirname "$0")/../.." && pwd)"
folder="$(mktemp -d /tmp/melvora-full-volume.XXXXXX)"
mounted=0
cleanup() {
  if [ "$mounted" = 1 ]; then umount "$folder"; fi
  rmdir "$folder"
}
trap cleanup EXIT
if ! mount -t tmpfs -o size=64k tmpfs "$folder" 2>/dev/null; then
  echo "core_full_volume: no tmpfs can be mounted here; the case is not run"
  exit 77
fi
mounted=1
export MELVORA_FULL_VOLUME="Z:${folder//\//\\}"
GTEST_FILTER='SFileAtomicFullVolume.*' "$top/tools/wine-run" "$program" --gtest_color=no
status=$?
exit $status
