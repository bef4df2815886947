#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks what a packager and a desktop find there.
#   check_install.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1
prefix=$2
id=tr.com.zelvogroup.B2B
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

rm -rf "$prefix"
if ! out=$(cmake --install "$build" --prefix "$prefix" 2>&1); then
  echo "$out" >&2
  echo "FAIL: cmake --install failed" >&2
  exit 1
fi

# The whole layout, file for file: one missing, or one more (a test program, a static
# library, a header), fails.
expected="bin/ZelvoB2B
bin/zelvo-standin
share/applications/$id.desktop
share/icons/hicolor/48x48/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg"
actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  fail "installed files differ from the layout (- expected, + installed):"
  diff <(echo "$expected") <(echo "$actual") >&2 || true
fi

# The programs: executable, every library they need found, and no search path into the
# build or source tree (an installation must not depend on the tree it came from).
src=$(cd "$(dirname "$0")/../.." && pwd)
for p in bin/ZelvoB2B bin/zelvo-standin; do
  f="$prefix/$p"
  [ -f "$f" ] || continue
  [ -x "$f" ] || fail "$p is not executable"
  if ldd "$f" | grep -q 'not found'; then
    fail "$p needs libraries that are not found:"
    ldd "$f" | grep 'not found' >&2
  fi
  paths=$(readelf -d "$f" | grep -E 'R(UN)?PATH' || true)
  case "$paths" in
    *"$build"* | *"$src"*) fail "$p searches libraries in the tree it was built from: $paths" ;;
  esac
done

# The installed stand-in runs from elsewhere.
if [ -x "$prefix/bin/zelvo-standin" ]; then
  if ! usage=$(cd / && "$prefix/bin/zelvo-standin" --help 2>&1) || [[ "$usage" != *"--db PATH"* ]]; then
    fail "the installed zelvo-standin does not run: $usage"
  fi
fi

# The desktop entry: valid, and naming the installed program and icon.
entry="$prefix/share/applications/$id.desktop"
if [ -f "$entry" ]; then
  if ! msgs=$(desktop-file-validate "$entry" 2>&1) || [ -n "$msgs" ]; then
    fail "desktop-file-validate: $msgs"
  fi
  exec_key=$(sed -n 's/^Exec=//p' "$entry")
  program=${exec_key%% *}
  [ -x "$prefix/bin/$program" ] || fail "the entry starts '$program', which is not an installed program"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ "$icon" = "$id" ] || fail "the entry's icon '$icon' is not named after the entry '$id'"
fi

# The icons: a 48 x 48 PNG (the size every desktop has) and a scalable SVG.
png="$prefix/share/icons/hicolor/48x48/apps/$id.png"
if [ -f "$png" ]; then
  # Signature, then the IHDR chunk's width and height (big-endian) at bytes 16..23.
  header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
  [ "${header:0:16}" = "89504e470d0a1a0a" ] || fail "$id.png is not a PNG file"
  [ "${header:32:16}" = "0000003000000030" ] || fail "$id.png is not 48 x 48 (IHDR ${header:32:16})"
fi
svg="$prefix/share/icons/hicolor/scalable/apps/$id.svg"
if [ -f "$svg" ]; then
  python3 - "$svg" <<'PY' || fail "$id.svg is not an SVG document"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
sys.exit(0 if root.tag == "{http://www.w3.org/2000/svg}svg" else 1)
PY
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installation in $prefix: layout, programs, desktop entry and icons as expected"
