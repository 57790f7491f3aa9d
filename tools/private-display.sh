# Sourced by the scripts that draw under X (the screenshots, the GL budget). With no display set,
# start_private_display SIZE starts a private Xvfb of that size on a free display number and exports
# DISPLAY; either way Mesa is asked for its software rasteriser, so pictures match on every machine.
# The caller's exit trap calls stop_private_display.
#   . tools/private-display.sh; trap stop_private_display EXIT; start_private_display 1280x1280

start_private_display() {  # [WxH]
  local size=${1:-1280x1280} n
  export LIBGL_ALWAYS_SOFTWARE=1
  [ -n "${DISPLAY:-}" ] && return 0
  for n in $(seq 90 299); do
    if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    private_display_pid=$!
    # Ready once its socket is there; gone at once when another script took the number first.
    for _ in $(seq 100); do
      if [ -e "/tmp/.X11-unix/X$n" ]; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$private_display_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$private_display_pid" 2>/dev/null || true
    private_display_pid=
  done
  echo "private-display: no X server could be started (is Xvfb installed? tools/deps.sh installs it)" >&2
  return 1
}

stop_private_display() {
  if [ -n "${private_display_pid:-}" ]; then kill "$private_display_pid" 2>/dev/null || true; fi
  private_display_pid=
}
