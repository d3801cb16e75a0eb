#!/bin/sh
# Builds the program as it stood before the input became one stream of events
# (the revision REFERENCE_REV, a polling loop of 10 ms) and runs
# input_events_bench with it beside the current build.
set -eu
cd "$(dirname "$0")/.."
rev=${REFERENCE_REV:-ffc5583}
work=$(mktemp -d "${TMPDIR:-/tmp}/sidewise-reference-XXXXXX")
trap 'git worktree remove --force "$work/src" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
git worktree add --detach "$work/src" "$rev" >/dev/null 2>&1
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSIDEWISE_TESTS=OFF >/dev/null
cmake --build "$work/build" --target sidewise >/dev/null
SIDEWISE_REFERENCE="$work/build/sidewise" build-bench/bench/input_events_bench
