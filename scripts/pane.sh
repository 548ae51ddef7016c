#!/usr/bin/env bash
# The Installer pane as a user runs it: installs what is missing, builds the pane's bundle (Hostfinder.bundle) and
# the stand-in Installer (Installer.app) in build/, makes the demonstration volume build/pane-demo/volume with one
# Illustrator installation ("/Applications/Adobe Illustrator 2021/Adobe Illustrator.app": identifier
# "com.adobe.illustrator", version 25.2.1, type APPL), enters the pane with that volume as "/", and prints what the
# pane found, "PPATH" and the link it made in the volume's "/private/tmp". What it writes stays in build/pane-demo.
#   scripts/pane.sh          the pane's window is shown on the X display, for the user to answer
#   scripts/pane.sh --auto   the window's Continue is clicked automatically (as it is when no X server answers)
# LANGUAGE=de_DE gives the German pane and Installer buttons.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$top/scripts/x-server.sh"

auto=0
while [ $# -gt 0 ]; do
  case "$1" in
    --auto) auto=1 ;;
    *) echo "usage: scripts/pane.sh [--auto]" >&2; exit 2 ;;
  esac
  shift
done

"$top/scripts/install-deps.sh"
# The window needs an X server that answers; without one it is answered as with --auto.
if [ "$auto" -eq 0 ]; then
  why=$(why_no_x_server)
  if [ -n "$why" ]; then
    echo "pane.sh: $why; Continue is clicked automatically, as with --auto"
    auto=1
  fi
fi

build="$top/build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j "$(nproc)" --target Hostfinder installerdriver

demo="$build/pane-demo"
volume="$demo/volume"
rm -rf -- "$demo"
app="$volume/Applications/Adobe Illustrator 2021/Adobe Illustrator.app"
mkdir -p "$app/Contents"
cat > "$app/Contents/Info.plist" << 'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>CFBundleIdentifier</key>
  <string>com.adobe.illustrator</string>
  <key>CFBundleName</key>
  <string>Adobe Illustrator</string>
  <key>CFBundlePackageType</key>
  <string>APPL</string>
  <key>CFBundleVersion</key>
  <string>25.2.1</string>
</dict>
</plist>
PLIST

# Qt wants a private runtime folder; without one of the user's it gets one inside the demonstration folder.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$demo/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
window=--window
if [ "$auto" -eq 1 ]; then
  export QT_QPA_PLATFORM=offscreen
  window=--window-continue
fi
# What the machine's own /private/tmp holds of the pane's link, to show that the run leaves it alone.
machine_link() {
  if [ -e /private ]; then readlink /private/tmp/RezediverarAZ2021 || echo "no link"; else echo "no /private"; fi
}
machine_before=$(machine_link)
status=0
"$build/standin/installer/Installer.app/Contents/MacOS/installerdriver" --root "$volume" --enter "$window" \
  "$build/installerpane/Hostfinder.bundle" | tee "$demo/transcript.txt" || status=$?

echo
echo "Demonstration volume: $volume"
link="$volume/private/tmp/RezediverarAZ2021"
if [ -L "$link" ]; then
  target=$(readlink "$link")
  echo "Link made: $link -> $target"
  echo "  which leads, inside the volume, to $volume$target"
elif [ "$status" -ne 0 ]; then
  echo "No link was made: installerdriver ended with exit status $status (its last lines above say why)."
else
  echo "No link was made (the pane was left back, or its window closed)."
  [ "$auto" -eq 0 ] || status=1
fi
machine_after=$(machine_link)
if [ "$machine_after" != "$machine_before" ]; then
  echo "This machine's /private/tmp changed: $machine_before, now $machine_after" >&2
  status=1
else
  echo "This machine's /private/tmp: untouched ($machine_after)"
fi
exit "$status"
