# shellcheck shell=sh
# The one way for scripts and tests to start a virtual display and wait until it is ready.
# Source it (sh or bash), then:
#   vdisplay_start OUT PROGRAM [ARGS...]   # PROGRAM: the zoptra-vdisplay to run
#   link=$(vdisplay_value OUT link)
#   kill "$VDISPLAY_PID"
# The display prints its name=value lines (port, link, key_file, model, baud) all at once when
# its port is open and registered, baud= last; that line is the sign that it is ready.
# vdisplay_start waits for it at most VDISPLAY_WAIT_SECONDS (10 by default) and fails, with the
# display's own error lines, when the display exits first or the time runs out. The display's
# standard output goes to OUT, its standard error to OUT.err.

vdisplay_start() {
  _vd_out=$1
  shift
  # Emptied here, not by the background job's redirection, so that a file left by an earlier
  # display is never taken for this one's lines.
  : >"$_vd_out"
  "$@" >>"$_vd_out" 2>"$_vd_out.err" &
  VDISPLAY_PID=$!
  _vd_tries=$((${VDISPLAY_WAIT_SECONDS:-10} * 20))
  while [ "$_vd_tries" -gt 0 ]; do
    if grep -q '^baud=' "$_vd_out" 2>/dev/null; then
      return 0
    fi
    if ! kill -0 "$VDISPLAY_PID" 2>/dev/null; then
      echo "the virtual display ($*) exited before it was ready:" >&2
      cat "$_vd_out.err" >&2
      return 1
    fi
    sleep 0.05
    _vd_tries=$((_vd_tries - 1))
  done
  echo "the virtual display ($*) was not ready after ${VDISPLAY_WAIT_SECONDS:-10} s:" >&2
  cat "$_vd_out.err" >&2
  return 1
}

# vdisplay_value OUT NAME: the value of one name=value line of a started display.
vdisplay_value() {
  sed -n "s/^$2=//p" "$1"
}
