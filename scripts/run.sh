#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-in, the stand-in host and the stand-in Printer Processor
# (in build/), starts the Printer Processor with the demonstration Sendricor and its package, opens the sample
# document in the host, runs "Export to Sendricor..." and prints where the PDF is, its pages and boxes, and the job
# the Printer Processor received; then stops what it started. `scripts/run.sh --help` prints the usage.
#
# Every run has a folder of its own, build/main-job/<date>-<time>-<XXXX>/: the host's output (host.out) and its
# record of what happened (host.json), the Printer Processor's output (PrinterProcessor.out, .err) and its job log
# (jobs.log). The host and the Printer Processor run with HOME in build/main-job/home (their preferences, presets
# and caches); the hosts of runs at the same time take turns (build/main-job/host.lock). The PDF goes to
# /tmp/<login>/<the Sendricor's name>/, a later run's into a new unique sub-folder of it.
#
# How the run ended is decided from data only: the host's record (host.json, JSON), the Printer Processor's job
# log (JSON Lines), both read with jq, the programs' exit statuses and the files themselves; never from the
# wording of what the programs print. The exit codes are the k... values below (README.md lists them); the last
# line of every run is "run.sh: <why>", or the summary "Left in /dev/shm: nothing" of a good run.
#
# When the run's Printer Processor or host ended without closing the link (killed with SIGKILL, crashed), the
# run removes what they left in /dev/shm (PrinterProcessor --remove-left-by) and says so. It does that, and starts
# its Printer Processor, under build/main-job/link.lock, so that no Printer Processor of another run starts to use
# the link while a lock object without its data goes; a run that ends normally removes while it still holds the
# host lock as well, one that fails or is interrupted before its host under the link lock alone (the directory
# stays meanwhile for the other runs' live Printer Processors).
#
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
                           # something of the run left in /dev/shm that could not be removed
readonly kHostLimit=60     # seconds an answered host may take
readonly kStopLimit=10     # seconds a stopped process may take before it is killed
readonly kLinkLimit=60     # seconds to wait for another run's start or removal of objects (link.lock)
readonly kProcessorLimit=30  # seconds the Printer Processor may take to list its mailboxes
readonly kLeftStatus=3     # PrinterProcessor --remove-left-by: something could not be removed

usage() {
  cat << 'USAGE'
usage: scripts/run.sh [--auto [--pages RANGE]]
       scripts/run.sh --help

Builds the plug-in, the stand-in host and the stand-in Printer Processor in build/, starts the Printer Processor
with its demonstration Sendricor, opens the sample document in the host and runs "Export to Sendricor...".

  (no option)    the export dialog is shown on the X display, for you to answer (answered as with --auto when
                 no X server answers on DISPLAY)
  --auto         the dialog is answered automatically: OK, all pages
  --pages RANGE  with --auto: the page range to choose, page numbers and ranges separated by commas, no spaces
                 (such as 1-5,8,11-13)
  --help         print this text

LANGUAGE=de_DE gives the German menu and dialog. Exit codes: 0 the Printer Processor received the job; 1 the
export failed; 2 it was cancelled in the dialog; 3 the page range is not valid; 4 the PDF was written but no
Printer Processor took the job; 5 the command line was refused; 6 the run itself failed; 130 and 143 SIGINT and
SIGTERM stopped it. A run that fails ends with one line "run.sh: <why>".
USAGE
}

phase="reading the command line"
step=""         # a step of its own session (configure, build), stopped with its whole process group
step_name=""
processor=""    # the Printer Processor while it runs
host=""         # the host while it runs
shower=""       # the live view of the host's output
locker=""       # a wait for a lock
processor_pid=""
host_pid=""
processor_program=""
run=""
removal_done=0
removed_objects=""
left_objects=""
stopped_what=()

# The run's own standard error, kept on descriptor 7: a signal's handler may run inside pause or quietly, whose
# standard error is /dev/null, and says why the run ended on this one.
exec 7>&2

# A pause that a signal may end without a line of bash's own.
pause() { sleep "$1"; } 2> /dev/null

# Runs "$@" in the foreground; when a signal ends it, bash says nothing of it (the run says why it ended).
quietly() { "$@" 2>&3 3>&-; } 3>&2 2> /dev/null

# Runs "${@:2}" (called $1) in a session of its own in the background and waits for it, so that SIGINT or
# SIGTERM stop the run at once; its exit status.
in_step() {
  step_name=$1
  shift
  setsid "$@" 8>&- 9>&- &
  step=$!
  wait "$step"
  local status=$?
  step=""
  return $status
}

# Takes the lock of file descriptor $1 within $2 seconds, waiting in the background so that a signal stops the
# run at once; the lock belongs to the open file, which this shell keeps.
take_lock() {
  flock -n "$1" && return 0
  flock -w "$2" "$1" &
  locker=$!
  wait "$locker"
  local status=$?
  locker=""
  return $status
}

# Stops the process $1 (SIGTERM, then SIGKILL after kStopLimit seconds) and reaps it; its exit status in $stopped.
stop() {
  stopped=0
  [ -n "$1" ] || return 0
  kill -TERM "$1" 2> /dev/null
  local tenths=0
  while kill -0 "$1" 2> /dev/null && [ $tenths -lt $((kStopLimit * 10)) ]; do
    pause 0.1
    tenths=$((tenths + 1))
  done
  kill -KILL "$1" 2> /dev/null
  wait "$1" 2> /dev/null
  stopped=$?
}

# Stops everything the run started that still runs; what it stopped in stopped_what.
stop_all() {
  if [ -n "$step" ]; then
    kill -TERM -- "-$step" 2> /dev/null
    wait "$step" 2> /dev/null
    step=""
    stopped_what+=("$step_name")
  fi
  if [ -n "$host" ]; then
    stop "$host"
    host=""
    stopped_what+=("the host")
  fi
  if [ -n "$processor" ]; then
    stop "$processor"
    processor=""
    stopped_what+=("the Printer Processor")
  fi
  # The host is reaped by now: the tail shows the rest of its output and ends by itself (--pid).
  [ -z "$shower" ] || wait "$shower" 2> /dev/null
  shower=""
  [ -z "$locker" ] || { kill "$locker" && wait "$locker"; } 2> /dev/null
  locker=""
}

# Removes what the run's Printer Processor and host left of the link in /dev/shm, once both have ended, and says
# what it removed; what could not be removed goes to left_objects. Once per run. The remover runs to its end
# whatever signal comes meanwhile, its report and exit status kept in the run's folder, so that a handler that
# comes in between still reports what it did instead of cutting it short.
remove_left() {
  [ $removal_done -eq 0 ] || return 0
  local pids=()
  [ -z "$processor_pid" ] || pids+=(--remove-left-by "$processor_pid")
  [ -z "$host_pid" ] || pids+=(--remove-left-by "$host_pid")
  [ ${#pids[@]} -gt 0 ] && [ -n "$processor_program" ] || { removal_done=1; return 0; }
  if [ ! -f "$run/removal.status" ]; then
    if ! take_lock 8 $kLinkLimit; then
      removal_done=1
      left_objects="(not looked at: another run kept $jobs_root/link.lock for ${kLinkLimit} s)"
      return 0
    fi
    (
      trap '' INT TERM
      "$processor_program" "${pids[@]}" > "$run/removal.out" 2> "$run/removal.err"
      echo $? > "$run/removal.status"
    ) 8>&- 9>&-
    flock -u 8
  fi
  local status
  status=$(cat "$run/removal.status" 2> /dev/null)
  removed_objects=$(sed -n 's/^removed //p' "$run/removal.out" 2> /dev/null | tr '\n' ' ')
  removed_objects=${removed_objects% }
  if [ "$status" = $kLeftStatus ]; then
    left_objects=$(sed -n 's/^left //p' "$run/removal.out" | tr '\n' ' ')
    left_objects=${left_objects% }
  elif [ "$status" != 0 ]; then
    left_objects="(not looked at: PrinterProcessor --remove-left-by ended with exit status ${status:-unknown}, see $run/removal.err)"
  fi
  if [ -n "$removed_objects" ]; then
    echo "Removed from /dev/shm what processes of this run (Printer Processor ${processor_pid:-none}, host" \
      "${host_pid:-none}) or earlier ones left when they ended without closing it: $removed_objects"
  fi
  removal_done=1
}

# Ends the run once everything it started has stopped: the last line "run.sh: $2" and the exit code $1.
fail() {
  trap '' INT TERM
  exec 2>&7
  stop_all
  remove_left
  trap - EXIT
  echo "run.sh: $2" >&2
  exit "$1"
}

on_signal() {
  trap '' INT TERM
  exec 2>&7
  echo "Interrupted by SIG$1 while $phase: stopping what the run started" >&2
  stop_all
  remove_left
  trap - EXIT
  local what="nothing was running" count=${#stopped_what[@]}
  if [ "$count" -eq 1 ]; then
    what="${stopped_what[0]} was stopped"
  elif [ "$count" -gt 1 ]; then
    what=$(printf '%s, ' "${stopped_what[@]:0:count-1}")
    what="${what%, } and ${stopped_what[count - 1]} were stopped"
  fi
  echo "run.sh: interrupted by SIG$1 while $phase; $what" >&2
  exit "$2"
}
trap 'on_signal INT 130' INT
trap 'on_signal TERM 143' TERM
trap stop_all EXIT

auto=0
pages=""
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help)
      usage
      exit 0
      ;;
    --auto) auto=1 ;;
    --pages)
      [ $# -ge 2 ] && [ -n "$2" ] || fail $kUsage "--pages needs a page range, such as 1-5,8,11-13"
      pages=$2
      shift
      ;;
    *) fail $kUsage "unknown argument \"$1\"; usage: scripts/run.sh [--auto [--pages RANGE]] (--help says more)" ;;
  esac
  shift
done

if [ -n "${SENDRIC_RUN_BUILD:-}" ]; then
  build=$(cd "$SENDRIC_RUN_BUILD" 2> /dev/null && pwd) || fail $kRunFailed "no build folder $SENDRIC_RUN_BUILD"
else
  phase="checking the Debian packages"
  quietly "$top/scripts/install-deps.sh" || fail $kRunFailed "the Debian packages could not be installed"
fi

# The dialog needs an X server that answers; without one it is answered as with --auto.
if [ "$auto" -eq 0 ]; then
  phase="asking the X server"
  why=$(why_no_x_server)
  if [ -n "$why" ]; then
    echo "run.sh: $why; the dialog is answered automatically, as with --auto"
    auto=1
  fi
fi
[ -z "$pages" ] || [ "$auto" -eq 1 ] || fail $kUsage "--pages goes with --auto (on a display, choose the pages in the dialog)"

if [ -z "${SENDRIC_RUN_BUILD:-}" ]; then
  build="$top/build"
  phase="configuring the build"
  in_step "cmake" cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null ||
    fail $kRunFailed "cmake could not configure $build"
  phase="building"
  in_step "the build" cmake --build "$build" -j "$(nproc)" --target Sendric_RU2021 aihost PrinterProcessor ||
    fail $kRunFailed "the build failed"
fi
phase="preparing the run"
processor_program="$build/standin/printerprocessor/PrinterProcessor"
host_program="$build/standin/illustrator/aihost"
bundle="$build/plugin/Sendric_RU2021.aip"
for built in "$processor_program" "$host_program" "$bundle/Contents/MacOS/Sendric_RU2021.so"; do
  [ -x "$built" ] || [ -f "$built" ] || fail $kRunFailed "$built is not built"
done
command -v jq > /dev/null || fail $kRunFailed "jq is not installed (scripts/install-deps.sh installs it)"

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
exec 8> "$jobs_root/link.lock" 9> "$jobs_root/host.lock" ||
  fail $kRunFailed "cannot open the locks in $jobs_root"

# The Printer Processor starts under the link lock, so that no run removes a lock object it is about to use.
phase="starting the Printer Processor"
take_lock 8 $kLinkLimit || fail $kRunFailed "another run kept $jobs_root/link.lock for ${kLinkLimit} s"
jobs="$run/jobs.log"
: > "$jobs"
"$processor_program" --end-with-parent \
  --config "$top/standin/printerprocessor/demo/Sendricors.conf" \
  --package-defaults "$top/plugin/resources/Sendric_RU2021Defaults.prefs" \
  --log "$jobs" > "$run/PrinterProcessor.out" 2> "$run/PrinterProcessor.err" 8>&- 9>&- &
processor=$!
processor_pid=$processor
for _ in $(seq $((kProcessorLimit * 10))); do
  grep -q '^ready' "$run/PrinterProcessor.out" 2> /dev/null && break
  kill -0 "$processor" 2> /dev/null || break
  pause 0.1
done
flock -u 8
if ! grep -q '^ready' "$run/PrinterProcessor.out" 2> /dev/null; then
  cat "$run/PrinterProcessor.err" >&2
  fail $kRunFailed "the Printer Processor did not start (its output is in $run)"
fi
echo "Printer Processor: process $processor, jobs logged in $jobs"

# The host makes its Qt application itself, as a host application does, and installs Qt's own translation into it
# (the Cancel button in the user's language); the plug-in's toolkit joins that application.
record="$run/host.json"
host_options=(--document "$top/standin/illustrator/samples/Sample.aidoc" --run-menu SaveAsVouchwellPDF --no-window
  --qt-app --record "$record")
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
phase="waiting for the host of another run"
if ! flock -n 9; then
  echo "Waiting for the host of another run to end (at most ${kHostLimit} s)..."
  take_lock 9 $kHostLimit || fail $kRunFailed "the host of another run kept $jobs_root/host.lock for ${kHostLimit} s"
fi
phase="running the host"
host_out="$run/host.out"
# Made before the host starts, so that the tail never looks for it before the host's shell has made it.
: > "$host_out"
"$host_program" "${host_options[@]}" "$bundle" > "$host_out" 2>&1 8>&- 9>&- &
host=$!
host_pid=$host
tail -n +1 -s 0.1 -f --pid="$host" "$host_out" 8>&- 9>&- &
shower=$!
timed_out=0
host_started=$SECONDS
while kill -0 "$host" 2> /dev/null; do
  if [ "$auto" -eq 1 ] && [ $((SECONDS - host_started)) -ge $kHostLimit ]; then
    timed_out=1
    break
  fi
  pause 0.1
done
if [ $timed_out -eq 1 ]; then
  stop "$host"
else
  wait "$host" 2> /dev/null
  stopped=$?
fi
host_status=$stopped
host=""
wait "$shower" 2> /dev/null
shower=""

phase="stopping the Printer Processor"
processor_ended=0
kill -0 "$processor" 2> /dev/null || processor_ended=1
stop "$processor"
processor=""
# Still under the host lock: no host of another run starts meanwhile.
phase="removing what the run's processes left"
remove_left
flock -u 9
phase="reporting"

# A value of the host's record: jq's raw output for the filter $1, exactly as it is (no line end added); empty
# when there is no record or no such value.
from_record() { jq -j "($1) // empty" "$record" 2> /dev/null; }
# The same as one line, blanks and line breaks as single spaces.
line_from_record() { from_record "($1) // empty | tostring | gsub(\"\\\\s+\"; \" \")"; }

record_read=0
jq -e 'type == "object"' "$record" > /dev/null 2>&1 && record_read=1
given_up=$(line_from_record '[.closed[]? | select(.why == "unanswered") | .title] | first')
answer=$(from_record '.dialogs[-1].answer')
dialog_range=$(line_from_record '.dialogs[-1].range')
save_result=$(from_record '.saves[-1].result')
pdf=$(from_record '.saves[-1].path')
save_failure=$(line_from_record '.saves[-1].failure')
save_range=$(line_from_record '.saves[-1].range')
range_problem=$(line_from_record '.saves[-1].rangeProblem')
page_count=$(from_record '.document.pages')
message=$(line_from_record '.messages[-1].text')
host_error=$(line_from_record '.errors[0].text')
leaks=$(line_from_record '.leaks | join("; ")')

echo
status=$kReceived
reason=""
if [ $timed_out -eq 1 ]; then
  status=$kRunFailed reason="the host did not end within ${kHostLimit} s and was stopped"
elif [ $record_read -eq 0 ]; then
  status=$kRunFailed reason="the host failed (exit status $host_status) and left no record in $record"
elif [ -n "$given_up" ]; then
  status=$kRunFailed reason="the host could not answer the window \"$given_up\" of the plug-in${host_error:+: $host_error}"
elif [ "$host_status" -eq 2 ] || [ "$host_status" -eq 3 ] || [ "$host_status" -ge 6 ]; then
  status=$kRunFailed reason="the host failed (exit status $host_status): ${host_error:-see $host_out}"
elif [ "$answer" = range-refused ]; then
  status=$kBadRange
  reason="the page range \"$dialog_range\" is not valid: give page numbers and ranges with commas, such as 1-5,8,11-13"
elif [ -n "$range_problem" ] && [ "$save_result" != 0 ]; then
  status=$kBadRange
  reason="the page range \"$save_range\" is not valid for the document, which has $page_count pages ($range_problem)"
elif [ "$answer" = cancel ]; then
  status=$kCancelled reason="the export was cancelled in the dialog; no PDF was written"
elif [ "$answer" = ok-disabled ]; then
  status=$kExportFailed reason="the dialog offered no Sendricor to export to${message:+: $message}"
elif [ "$save_result" != 0 ] || [ ! -f "$pdf" ]; then
  status=$kExportFailed reason="the export failed: ${message:-${save_failure:-${host_error:-no PDF was written}}}"
fi

# The job log's records (JSON Lines; a line that is no record is skipped): the jobs (kind 145) whose JobPath
# compares with $1 to this run's PDF, and the filter $2 over them.
jobs_for() {
  jq -n -R -r --arg pdf "$pdf" "[inputs | fromjson? | select(.kind == 145) |
    select(([.fields[]? | select(.[0] == \"JobPath\") | .[1]] | first) $1 \$pdf)] | $2" < "$jobs" 2> /dev/null
}

job=""
other_jobs=0
if [ "$save_result" = 0 ] && [ -f "$pdf" ]; then
  echo "PDF: $pdf"
  pdfinfo "$pdf" | grep '^Pages:'
  pdfinfo -f 1 -l 9999 -box "$pdf" | grep -E '^Page +[0-9]+ +(MediaBox|TrimBox|BleedBox)' || true
  if qpdf --check "$pdf" > "$run/qpdf.out" 2>&1; then
    echo "qpdf --check: no errors"
  else
    cat "$run/qpdf.out"
    [ $status -ne $kReceived ] || status=$kExportFailed reason="the PDF $pdf does not pass qpdf --check"
  fi
  job=$(jobs_for == 'first | .fields[]? | "  \(.[0])=\(.[1])"')
  other_jobs=$(jobs_for != 'length')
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
[ "${other_jobs:-0}" -eq 0 ] || echo "(It also received $other_jobs job(s) of other runs.)"

if [ -n "$left_objects" ]; then
  echo "Left in /dev/shm: $left_objects"
  [ $status -ne $kReceived ] || status=$kRunFailed reason="the run left objects in /dev/shm that could not be removed"
else
  echo "Left in /dev/shm: nothing"
fi
if [ $status -eq $kReceived ] && [ "$host_status" -eq 4 ]; then
  status=$kRunFailed
  reason="the plug-in left behind: $leaks"
elif [ $status -eq $kReceived ] && [ "$host_status" -ne 0 ]; then
  status=$kRunFailed reason="the host ended with exit status $host_status: ${host_error:-see $host_out}"
fi
[ $status -eq $kReceived ] || fail $status "$reason"
trap - EXIT
exit $kReceived
