#!/usr/bin/env bash
# Preprocesses an include of each header with a target's include directories: every header
# it SEES must be found, every header it is BLIND to must not be (and must exist in the
# tree, so that its absence is the layers' doing).
#   check_layers.sh CXX SOURCE_DIR WORK_DIR DIRS SEES BLIND   (lists separated by "|")
set -uo pipefail
cxx=$1 src=$2 work=$3
IFS='|' read -r -a dirs <<<"$4"
IFS='|' read -r -a sees <<<"$5"
IFS='|' read -r -a blind <<<"$6"
flags=()
for d in "${dirs[@]}"; do flags+=("-I$d"); done
rm -rf "$work" && mkdir -p "$work"
failures=0

probe() {  # header -> status; the compiler's messages in $err
  local probe="$work/probe.cpp"
  printf '#include "%s"\n' "$1" >"$probe"
  err=$("$cxx" -std=c++20 -E -o /dev/null "${flags[@]}" "$probe" 2>&1)
}

for h in "${sees[@]}"; do
  if ! probe "$h"; then
    echo "FAIL: should see $h, but:"; echo "$err"; failures=$((failures + 1))
  fi
done
for h in "${blind[@]}"; do
  if [ ! -f "$src/$h" ]; then
    echo "FAIL: $h is not in the tree: the case proves nothing"; failures=$((failures + 1))
  elif probe "$h"; then
    echo "FAIL: sees $h, a header of a layer it must not include"; failures=$((failures + 1))
  elif [[ "$err" != *"$h: No such file"* && "$err" != *"'$h' file not found"* ]]; then
    echo "FAIL: $h fails for another reason than not being seen:"; echo "$err"; failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "sees ${#sees[@]} header(s) of its layers, blind to ${#blind[@]} of others"
