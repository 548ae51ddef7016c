# Sourced by the README's commands that show a window: whether an X server answers on DISPLAY.

# Prints why no window can be shown (no DISPLAY, or no X server answering on it within 5 s); prints nothing when
# an X server answers.
why_no_x_server() {
  if [ -z "${DISPLAY:-}" ]; then
    echo "no X display (DISPLAY is not set)"
  elif ! timeout --foreground 5 xdpyinfo > /dev/null 2>&1; then
    echo "no X server answers on DISPLAY=$DISPLAY"
  fi
}
