#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-in, the stand-in host and the stand-in Printer Processor
# (in build/), starts the Printer Processor with the demonstration Sendricor and its package, opens the sample
# document in the host, runs "Export to Sendricor..." and prints where the PDF is, its pages and boxes, and the job
# the Printer Processor received; then stops what it started.
#   scripts/run.sh                 the export dialog is shown when a display is there, for the user to answer
#   scripts/run.sh --auto          the dialog is answered automatically (as it is when there is no display)
#   scripts/run.sh --auto --pages 1,3   ... choosing that page range
# The host and the Printer Processor run with HOME in build/main-job/home (their preferences, presets and
# caches); the PDF goes to the temporary folder ($TMPDIR, else /tmp) + the login name + the Sendricor's name, and
# a second run into a new unique sub-folder of it. LANGUAGE=de_DE gives the German menu and dialog.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

auto=0
pages=""
while [ $# -gt 0 ]; do
  case "$1" in
    --auto) auto=1 ;;
    --pages)
      [ $# -ge 2 ] || { echo "run.sh: --pages needs a page range" >&2; exit 2; }
      pages=$2; shift ;;
    *) echo "usage: scripts/run.sh [--auto [--pages RANGE]]" >&2; exit 2 ;;
  esac
  shift
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  auto=1
fi
if [ -n "$pages" ] && [ "$auto" -eq 0 ]; then
  echo "run.sh: --pages goes with --auto" >&2
  exit 2
fi

"$top/scripts/install-deps.sh"
build="$top/build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j "$(nproc)" --target Sendric_RU2021 aihost PrinterProcessor

run="$build/main-job"
mkdir -p "$run/home"
export HOME="$run/home"
host_options=(--document "$top/standin/illustrator/samples/Sample.aidoc" --run-menu SaveAsVouchwellPDF --no-window)
if [ "$auto" -eq 1 ]; then
  export QT_QPA_PLATFORM=offscreen
  host_options+=(--answer-dialogs)
  [ -z "$pages" ] || host_options+=(--pages "$pages")
fi

shm_before=$(ls /dev/shm | grep '^Vor' || true)
jobs="$run/jobs.log"
: > "$jobs"
"$build/standin/printerprocessor/PrinterProcessor" --end-with-parent \
  --config "$top/standin/printerprocessor/demo/Sendricors.conf" \
  --package-defaults "$top/plugin/resources/Sendric_RU2021Defaults.prefs" \
  --log "$jobs" > "$run/PrinterProcessor.out" 2> "$run/PrinterProcessor.err" &
processor=$!
stop_processor() {
  if kill -0 "$processor" 2> /dev/null; then
    kill -TERM "$processor" 2> /dev/null || true
    wait "$processor" 2> /dev/null || true
  fi
}
trap stop_processor EXIT
for _ in $(seq 300); do
  grep -q '^ready' "$run/PrinterProcessor.out" 2> /dev/null && break
  kill -0 "$processor" 2> /dev/null || break
  sleep 0.1
done
if ! grep -q '^ready' "$run/PrinterProcessor.out" 2> /dev/null; then
  echo "run.sh: the Printer Processor did not start:" >&2
  cat "$run/PrinterProcessor.err" >&2
  exit 1
fi
echo "Printer Processor: process $processor, jobs logged in $jobs"

status=0
"$build/standin/illustrator/aihost" "${host_options[@]}" "$build/plugin/Sendric_RU2021.aip" | tee "$run/host.out" ||
  status=$?
stop_processor
trap - EXIT

echo
pdf=$(sed -n 's/^  played "adobe_saveDocumentAs": 0 wrote //p' "$run/host.out" | tail -n 1)
if [ -n "$pdf" ] && [ -f "$pdf" ]; then
  echo "PDF: $pdf"
  pdfinfo "$pdf" | grep '^Pages:'
  pdfinfo -f 1 -l 9999 -box "$pdf" | grep -E '^Page +[0-9]+ +(MediaBox|TrimBox|BleedBox)' || true
  if qpdf --check "$pdf" > "$run/qpdf.out" 2>&1; then
    echo "qpdf --check: no errors"
  else
    cat "$run/qpdf.out"
    status=1
  fi
else
  echo "No PDF was written."
  status=1
fi
echo
if grep -q '^kind 145$' "$jobs"; then
  echo "The Printer Processor received:"
  grep '^field ' "$jobs" | sed 's/^field /  /'
else
  echo "The Printer Processor received no job."
  status=1
fi
shm_after=$(ls /dev/shm | grep '^Vor' || true)
left=$(comm -13 <(echo "$shm_before") <(echo "$shm_after") | grep . || true)
if [ -n "$left" ]; then
  echo "Left in /dev/shm:" $left
  status=1
else
  echo "Left in /dev/shm: nothing"
fi
exit "$status"
