# Finding and waiting for top-level windows by caption on the X display, for the end-to-end
# scripts that drive a window with xdotool. Sourced; the script defines fail MESSAGE.

# The X window of the top-level window captioned exactly $1, or nothing.
window_named() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

wait_for_window() {
  for _ in $(seq 1 300); do
    if [ -n "$(window_named "$1")" ]; then return 0; fi
    sleep 0.1
  done
  fail "no window \"$1\" within 30 seconds"
}

wait_until_gone() {
  for _ in $(seq 1 300); do
    if [ -z "$(window_named "$1")" ]; then return 0; fi
    sleep 0.1
  done
  fail "window \"$1\" still there after 30 seconds"
}
