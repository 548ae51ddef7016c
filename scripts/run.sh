#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-in, the stand-in host and the stand-in Printer Processor
# (in build/), starts the Printer Processor with the demonstration Sendricor and its package, opens the sample
# document in the host, runs "Export to Sendricor..." and prints where the PDF is, its pages and boxes, and the job
# the Printer Processor received; then stops what it started.
#   scripts/run.sh                        the export dialog is shown on the X display, for the user to answer
#   scripts/run.sh --auto                 the dialog is answered automatically (as it is when no X server answers)
#   scripts/run.sh --auto --pages 1-5,8   ... choosing that page range: page numbers and ranges, with commas
# Every run has a folder of its own, build/main-job/<date>-<time>-<XXXX>/: the host's output (host.out), the Printer
# Processor's (PrinterProcessor.out, .err) and its job log (jobs.log). The host and the Printer Processor run with
# HOME in build/main-job/home (their preferences, presets and caches); the hosts of runs at the same time take
# turns. The PDF goes to /tmp/<login>/<the Sendricor's name>/, a later run's into a new unique sub-folder of it.
# LANGUAGE=de_DE gives the German menu and dialog. The exit codes are the k... values below (README.md lists them);
# a run that fails ends with one line "run.sh: <why>".
# For the tests: SENDRIC_RUN_BUILD=FOLDER runs the binaries already built in FOLDER (nothing is installed or built,
# the runs' folders go to FOLDER/main-job); SENDRIC_RUN_HOST_OPTIONS adds options to the host's command line.
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$top/scripts/x-server.sh"

readonly kReceived=0       # the Printer Processor received the job
readonly kExportFailed=1   # the export failed (what the plug-in showed is repeated)
readonly kCancelled=2      # the export was cancelled in the dialog
readonly kBadRange=3       # the page range is not valid, or not for this document
readonly kNotTaken=4       # the PDF was written, but no Printer Processor took the job
readonly kUsage=5          # the command line was refused
readonly kRunFailed=6      # the run itself failed: installing, building, starting, a host that failed or hung,
                           # something left in /dev/shm
readonly kHostLimit=60     # seconds an answered host may take
readonly kStopLimit=10     # seconds a stopped process may take before it is killed

fail() {
  echo "run.sh: $2" >&2
  exit "$1"
}

auto=0
pages=""
while [ $# -gt 0 ]; do
  case "$1" in
    --auto) auto=1 ;;
    --pages)
      [ $# -ge 2 ] || fail $kUsage "--pages needs a page range, such as 1-5,8,11-13"
      pages=$2
      shift
      ;;
    *) fail $kUsage "unknown argument \"$1\"; usage: scripts/run.sh [--auto [--pages RANGE]]" ;;
  esac
  shift
done

if [ -n "${SENDRIC_RUN_BUILD:-}" ]; then
  build=$(cd "$SENDRIC_RUN_BUILD" 2> /dev/null && pwd) || fail $kRunFailed "no build folder $SENDRIC_RUN_BUILD"
else
  "$top/scripts/install-deps.sh" || fail $kRunFailed "the Debian packages could not be installed"
fi

# The dialog needs an X server that answers; without one it is answered as with --auto.
if [ "$auto" -eq 0 ]; then
  why=$(why_no_x_server)
  if [ -n "$why" ]; then
    echo "run.sh: $why; the dialog is answered automatically, as with --auto"
    auto=1
  fi
fi
[ -z "$pages" ] || [ "$auto" -eq 1 ] || fail $kUsage "--pages goes with --auto (on a display, choose the pages in the dialog)"

if [ -z "${SENDRIC_RUN_BUILD:-}" ]; then
  build="$top/build"
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null ||
    fail $kRunFailed "cmake could not configure $build"
  cmake --build "$build" -j "$(nproc)" --target Sendric_RU2021 aihost PrinterProcessor ||
    fail $kRunFailed "the build failed"
fi
processor_program="$build/standin/printerprocessor/PrinterProcessor"
host_program="$build/standin/illustrator/aihost"
bundle="$build/plugin/Sendric_RU2021.aip"
for built in "$processor_program" "$host_program" "$bundle/Contents/MacOS/Sendric_RU2021.so"; do
  [ -x "$built" ] || [ -f "$built" ] || fail $kRunFailed "$built is not built"
done

jobs_root="$build/main-job"
mkdir -p "$jobs_root/home" || fail $kRunFailed "cannot make $jobs_root/home"
run=$(mktemp -d "$jobs_root/$(date +%Y%m%d-%H%M%S)-XXXX") || fail $kRunFailed "cannot make a run folder in $jobs_root"
export HOME="$jobs_root/home"
# Qt wants a private runtime folder; without one of the user's the hosts get one beside their HOME.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$jobs_root/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR" || fail $kRunFailed "cannot make $XDG_RUNTIME_DIR"
fi
echo "Run folder: $run"

processor=""
host=""
shower=""
locker=""
# Stops the process $1 (SIGTERM, then SIGKILL after kStopLimit seconds) and reaps it; its exit status in $stopped.
stop() {
  stopped=0
  [ -n "$1" ] || return 0
  kill -TERM "$1" 2> /dev/null
  local tenths=0
  while kill -0 "$1" 2> /dev/null && [ $tenths -lt $((kStopLimit * 10)) ]; do
    sleep 0.1
    tenths=$((tenths + 1))
  done
  kill -KILL "$1" 2> /dev/null
  wait "$1" 2> /dev/null
  stopped=$?
}
stop_all() {
  stop "$host"
  host=""
  stop "$processor"
  processor=""
  # The host is reaped by now: the tail shows the rest of its output and ends by itself (--pid).
  [ -z "$shower" ] || wait "$shower" 2> /dev/null
  shower=""
  [ -z "$locker" ] || { kill "$locker" && wait "$locker"; } 2> /dev/null
  locker=""
}

# The link's objects in /dev/shm that this run left: the mailboxes of its Printer Processor and its host, and the
# mailbox directory when it came during this run and no other process still lists a mailbox in it.
shm_before=$(ls /dev/shm 2> /dev/null | grep '^Vor' || true)
processor_pid=""
host_pid=""
left_objects() {
  local name owner others=0
  for name in $(ls /dev/shm 2> /dev/null | grep '^VorSh[DL]P[0-9]*MQ[0-9]*$'); do
    owner=${name#VorSh?P}
    owner=${owner%%MQ*}
    if [ "$owner" = "$processor_pid" ] || [ "$owner" = "$host_pid" ]; then
      echo "$name"
    elif [ -d "/proc/$owner" ]; then
      others=1
    fi
  done
  [ $others -eq 0 ] || return 0
  for name in VorShDGIPC_PP VorShLGIPC_PP; do
    if [ -e "/dev/shm/$name" ] && ! grep -qx "$name" <<< "$shm_before"; then
      echo "$name"
    fi
  done
}

interrupt() {
  trap '' INT TERM
  echo "run.sh: interrupted by SIG$2; stopping the host and the Printer Processor" >&2
  stop_all
  local left
  left=$(left_objects)
  [ -z "$left" ] || echo "run.sh: left in /dev/shm:" $left >&2
  exit "$1"
}
trap 'interrupt 130 INT' INT
trap 'interrupt 143 TERM' TERM
trap stop_all EXIT

jobs="$run/jobs.log"
: > "$jobs"
"$processor_program" --end-with-parent \
  --config "$top/standin/printerprocessor/demo/Sendricors.conf" \
  --package-defaults "$top/plugin/resources/Sendric_RU2021Defaults.prefs" \
  --log "$jobs" > "$run/PrinterProcessor.out" 2> "$run/PrinterProcessor.err" &
processor=$!
processor_pid=$processor
for _ in $(seq 300); do
  grep -q '^ready' "$run/PrinterProcessor.out" 2> /dev/null && break
  kill -0 "$processor" 2> /dev/null || break
  sleep 0.1
done
if ! grep -q '^ready' "$run/PrinterProcessor.out" 2> /dev/null; then
  cat "$run/PrinterProcessor.err" >&2
  fail $kRunFailed "the Printer Processor did not start (its output is in $run)"
fi
echo "Printer Processor: process $processor, jobs logged in $jobs"

# The host makes its Qt application itself, as a host application does, and installs Qt's own translation into it
# (the Cancel button in the user's language); the plug-in's toolkit joins that application.
host_options=(--document "$top/standin/illustrator/samples/Sample.aidoc" --run-menu SaveAsVouchwellPDF --no-window
  --qt-app)
if [ "$auto" -eq 1 ]; then
  export QT_QPA_PLATFORM=offscreen
  host_options+=(--answer-dialogs)
  [ -z "$pages" ] || host_options+=(--pages "$pages")
fi
if [ -n "${SENDRIC_RUN_HOST_OPTIONS:-}" ]; then
  read -ra extra <<< "$SENDRIC_RUN_HOST_OPTIONS"
  host_options+=("${extra[@]}")
fi

# One host at a time uses the shared HOME and the PDF folder; the Printer Processors of both runs keep running.
exec 9> "$jobs_root/host.lock"
if ! flock -n 9; then
  echo "Waiting for the host of another run to end (at most ${kHostLimit} s)..."
  # Waited for in the background, so that SIGINT or SIGTERM stop the run at once; the lock belongs to the open
  # file of descriptor 9, which this shell keeps.
  flock -w $kHostLimit 9 &
  locker=$!
  wait "$locker" || fail $kRunFailed "the host of another run kept $jobs_root/host.lock for ${kHostLimit} s"
  locker=""
fi
host_out="$run/host.out"
# Made before the host starts, so that the tail never looks for it before the host's shell has made it.
: > "$host_out"
"$host_program" "${host_options[@]}" "$bundle" > "$host_out" 2>&1 9>&- &
host=$!
host_pid=$host
tail -n +1 -s 0.1 -f --pid="$host" "$host_out" 9>&- &
shower=$!
timed_out=0
host_started=$SECONDS
while kill -0 "$host" 2> /dev/null; do
  if [ "$auto" -eq 1 ] && [ $((SECONDS - host_started)) -ge $kHostLimit ]; then
    timed_out=1
    break
  fi
  sleep 0.1
done
if [ $timed_out -eq 1 ]; then
  stop "$host"
else
  wait "$host"
  stopped=$?
fi
host_status=$stopped
host=""
wait "$shower" 2> /dev/null
shower=""
exec 9>&-

processor_ended=0
kill -0 "$processor" 2> /dev/null || processor_ended=1
stop "$processor"
processor=""

# What the host reported: the PDF it wrote or why its save failed, the plug-in's messages, the dialog's answer.
pdf=$(sed -n 's/^  played "adobe_saveDocumentAs": 0 wrote //p' "$host_out" | tail -n 1)
save_failure=$(sed -n '/^  played "adobe_saveDocumentAs": 0 wrote /d; s/^  played "adobe_saveDocumentAs": //p' "$host_out" |
  tail -n 1)
message=$(sed -n 's/^  message "[^"]*": //p' "$host_out" | tail -n 1)
page_count=$(sed -n 's/^Document: .* (\([0-9]*\) artboards)$/\1/p' "$host_out")
host_error=$(grep -m 1 '^aihost: error ' "$host_out")

echo
status=$kReceived
reason=""
if [ $timed_out -eq 1 ]; then
  status=$kRunFailed reason="the host did not end within ${kHostLimit} s and was stopped"
elif grep -q '^  gave up on ' "$host_out"; then
  status=$kRunFailed reason="the host could not answer a window of the plug-in: $host_error"
elif [ "$host_status" -eq 2 ] || [ "$host_status" -eq 3 ] || [ "$host_status" -ge 6 ]; then
  status=$kRunFailed reason="the host failed (exit status $host_status): ${host_error:-see $host_out}"
elif grep -q '^  "[^"]*" refused the page range ' "$host_out"; then
  status=$kBadRange reason="the page range \"$pages\" is not valid: give page numbers and ranges with commas, such as 1-5,8,11-13"
elif [[ "$save_failure" == *"page range"* ]]; then
  status=$kBadRange
  reason="the page range \"$pages\" is not valid for the document, which has $page_count pages (${save_failure##*: })"
elif grep -q '^  answered "[^"]*" with Cancel$' "$host_out"; then
  status=$kCancelled reason="the export was cancelled in the dialog; no PDF was written"
elif grep -q '^  answered "[^"]*" with Cancel: OK is disabled$' "$host_out"; then
  status=$kExportFailed reason="the dialog offered no Sendricor to export to${message:+: $message}"
elif [ -z "$pdf" ] || [ ! -f "$pdf" ]; then
  status=$kExportFailed reason="the export failed: ${message:-${save_failure:-${host_error:-no PDF was written}}}"
fi

job=""
other_jobs=0
if [ -n "$pdf" ] && [ -f "$pdf" ]; then
  echo "PDF: $pdf"
  pdfinfo "$pdf" | grep '^Pages:'
  pdfinfo -f 1 -l 9999 -box "$pdf" | grep -E '^Page +[0-9]+ +(MediaBox|TrimBox|BleedBox)' || true
  if qpdf --check "$pdf" > "$run/qpdf.out" 2>&1; then
    echo "qpdf --check: no errors"
  else
    cat "$run/qpdf.out"
    [ $status -ne $kReceived ] || status=$kExportFailed reason="the PDF $pdf does not pass qpdf --check"
  fi
  # The job log's records: "kind N", "field KEY=VALUE" lines, "end". This run's job is the one for its PDF.
  job=$(awk -v pdf="$pdf" '
    /^kind / { kind = $2 }
    /^field / { fields = fields "  " substr($0, 7) "\n"; if (substr($0, 7, 8) == "JobPath=") path = substr($0, 15) }
    /^end$/ { if (kind == 145 && path == pdf) printf "%s", fields; kind = ""; path = ""; fields = "" }' "$jobs")
  other_jobs=$(awk -v pdf="$pdf" '
    /^kind / { kind = $2 }
    /^field JobPath=/ { path = substr($0, 15) }
    /^end$/ { if (kind == 145 && path != pdf) count++; kind = ""; path = "" }
    END { print count + 0 }' "$jobs")
fi
if [ -n "$job" ]; then
  echo
  echo "The Printer Processor received the job:"
  printf '%s\n' "$job"
elif [ $status -eq $kReceived ]; then
  status=$kNotTaken
  reason="no Printer Processor took the job${message:+: $message}"
  [ $processor_ended -eq 0 ] || reason="$reason (the Printer Processor, process $processor_pid, ended during the run)"
fi
[ "$other_jobs" -eq 0 ] || echo "(It also received $other_jobs job(s) of other runs.)"

left=$(left_objects)
if [ -n "$left" ]; then
  echo "Left in /dev/shm:" $left
  [ $status -ne $kReceived ] || status=$kRunFailed reason="the run left shared memory behind"
else
  echo "Left in /dev/shm: nothing"
fi
if [ $status -eq $kReceived ] && [ "$host_status" -eq 4 ]; then
  status=$kRunFailed
  reason="the plug-in left behind: $(sed -n 's/^Left acquired or allocated: //p' "$host_out" | head -n 1)"
elif [ $status -eq $kReceived ] && [ "$host_status" -ne 0 ]; then
  status=$kRunFailed reason="the host ended with exit status $host_status: ${host_error:-see $host_out}"
fi
trap - EXIT
[ $status -eq $kReceived ] || fail $status "$reason"
exit $kReceived
