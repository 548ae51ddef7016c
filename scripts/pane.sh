#!/usr/bin/env bash
# The Installer pane as a user runs it: installs what is missing, builds the pane's bundle (Hostfinder.bundle) and
# the stand-in Installer (Installer.app) in build/, makes the demonstration volume build/pane-demo/volume with one
# Illustrator installation ("/Applications/Adobe Illustrator 2021/Adobe Illustrator.app": identifier
# "com.adobe.illustrator", version 25.2.1, type APPL), enters the pane with that volume as "/", and prints what the
# pane found, "PPATH" and the link it made in the volume's "/private/tmp". What it writes stays in build/pane-demo.
# `scripts/pane.sh --help` prints the usage.
#
# The outcome is decided from data: the link in the volume (or its absence), the stand-in Installer's exit status
# and this machine's own /private/tmp before and after. The exit codes are the main job's (scripts/run.sh), as far
# as they apply (README.md lists them); a run that fails ends with one line "pane.sh: <why>".
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$top/scripts/x-server.sh"

readonly kLinked=0      # the pane made its link to the chosen installation
readonly kNoLink=1      # the pane made no link although Continue was clicked (--auto)
readonly kLeft=2        # the pane was left with Go Back, or its window closed: no link
readonly kUsage=5       # the command line was refused
readonly kRunFailed=6   # the run itself failed: installing, building, the volume, the stand-in Installer, or this
                        # machine's /private/tmp changed

usage() {
  cat << 'USAGE'
usage: scripts/pane.sh [--auto]
       scripts/pane.sh --help

Builds the Installer pane (Hostfinder.bundle) and the stand-in Installer in build/, makes the demonstration volume
build/pane-demo/volume with one Illustrator installation, enters the pane with that volume as "/" and prints the
installations found, "PPATH" and the link the pane made in the volume's /private/tmp.

  (no option)  the pane's window is shown on the X display, for you to choose and click Continue or Go Back
               (Continue is clicked as with --auto when no X server answers on DISPLAY)
  --auto       Continue is clicked automatically
  --help       print this text

LANGUAGE=de_DE gives the German pane. Exit codes: 0 the pane made its link; 1 it made none though Continue was
clicked; 2 it was left with Go Back or its window closed; 5 the command line was refused; 6 the run itself
failed; 130 and 143 SIGINT and SIGTERM stopped it. A run that fails ends with one line "pane.sh: <why>".
USAGE
}

phase="reading the command line"
step=""        # what runs in the background while the script waits for it
step_name=""
step_group=0   # 1 when the step has a session of its own, stopped with its whole process group
shower=""      # the live view of the stand-in Installer's output

# Runs "${@:2}" (called $1) in a session of its own in the background and waits for it, so that SIGINT or
# SIGTERM stop the run at once; its exit status.
in_step() {
  step_name=$1
  shift
  setsid "$@" &
  step=$! step_group=1
  wait "$step"
  local status=$?
  step="" step_group=0
  return $status
}

# Stops the step that runs, if one does (false when none does).
stop_step() {
  [ -n "$step" ] || return 1
  if [ $step_group -eq 1 ]; then kill -TERM -- "-$step"; else kill -TERM "$step"; fi 2> /dev/null
  wait "$step" 2> /dev/null
  step=""
  [ -z "$shower" ] || wait "$shower" 2> /dev/null
  shower=""
}

fail() {
  trap '' INT TERM
  echo "pane.sh: $2" >&2
  exit "$1"
}

on_signal() {
  trap '' INT TERM
  local what="nothing was running"
  ! stop_step || what="$step_name was stopped"
  echo "pane.sh: interrupted by SIG$1 while $phase; $what" >&2
  exit "$2"
}
trap 'on_signal INT 130' INT
trap 'on_signal TERM 143' TERM

auto=0
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help)
      usage
      exit 0
      ;;
    --auto) auto=1 ;;
    *) fail $kUsage "unknown argument \"$1\"; usage: scripts/pane.sh [--auto]" ;;
  esac
  shift
done

# The installation stays in the foreground: it may ask for a password.
phase="checking the Debian packages"
"$top/scripts/install-deps.sh" || fail $kRunFailed "the Debian packages could not be installed"
# The window needs an X server that answers; without one it is answered as with --auto.
if [ "$auto" -eq 0 ]; then
  phase="asking the X server"
  why=$(why_no_x_server)
  if [ -n "$why" ]; then
    echo "pane.sh: $why; Continue is clicked automatically, as with --auto"
    auto=1
  fi
fi

build="$top/build"
phase="configuring the build"
in_step "cmake" cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null ||
  fail $kRunFailed "cmake could not configure $build"
phase="building"
in_step "the build" cmake --build "$build" -j "$(nproc)" --target Hostfinder installerdriver ||
  fail $kRunFailed "the build failed"
phase="making the demonstration volume"

demo="$build/pane-demo"
volume="$demo/volume"
rm -rf -- "$demo"
app="$volume/Applications/Adobe Illustrator 2021/Adobe Illustrator.app"
mkdir -p "$app/Contents" || fail $kRunFailed "cannot make the demonstration volume $volume"
cat > "$app/Contents/Info.plist" << 'PLIST' || fail $kRunFailed "cannot write the installation's Info.plist"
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
  mkdir -m 700 "$XDG_RUNTIME_DIR" || fail $kRunFailed "cannot make $XDG_RUNTIME_DIR"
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
# The stand-in Installer runs in the background, its output shown as it comes, so that a signal stops it at once.
phase="running the stand-in Installer"
transcript="$demo/transcript.txt"
: > "$transcript" || fail $kRunFailed "cannot write $transcript"
"$build/standin/installer/Installer.app/Contents/MacOS/installerdriver" --root "$volume" --enter "$window" \
  "$build/installerpane/Hostfinder.bundle" > "$transcript" &
driver=$!
step=$driver step_name="the stand-in Installer"
tail -n +1 -f --pid="$driver" "$transcript" &
shower=$!
wait "$driver"
driver_status=$?
step=""
wait "$shower"
shower=""
phase="looking at the link"

echo
echo "Demonstration volume: $volume"
link="$volume/private/tmp/RezediverarAZ2021"
status=$kLinked
reason=""
if [ -L "$link" ]; then
  target=$(readlink "$link")
  echo "Link made: $link -> $target"
  echo "  which leads, inside the volume, to $volume$target"
else
  echo "No link was made."
fi
machine_after=$(machine_link)
if [ "$machine_after" != "$machine_before" ]; then
  status=$kRunFailed reason="this machine's /private/tmp changed: $machine_before, now $machine_after"
else
  echo "This machine's /private/tmp: untouched ($machine_after)"
fi
if [ $status -eq $kLinked ] && [ "$driver_status" -ne 0 ]; then
  status=$kRunFailed
  reason="the stand-in Installer ended with exit status $driver_status (its last lines above say why)"
elif [ $status -eq $kLinked ] && [ ! -L "$link" ] && [ "$auto" -eq 1 ]; then
  status=$kNoLink reason="the pane made no link, though Continue was clicked (its lines above say why)"
elif [ $status -eq $kLinked ] && [ ! -L "$link" ]; then
  status=$kLeft reason="the pane was left with Go Back, or its window closed: no link was made"
fi
[ $status -eq $kLinked ] || fail $status "$reason"
exit $kLinked
