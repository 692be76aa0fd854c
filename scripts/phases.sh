# Sourced by the CI scripts: phases whose times are noted and printed at the end.
# When VE_PHASE_TIMES names a file, `phase` adds a line "NAME<TAB>SECONDS<TAB>ok|failed" to it.

# phase NAME COMMAND [ARG...]: runs the command (a function too) with errexit on
# inside it, notes its time, and returns its exit code.
phase() {
  local name="$1" start=$SECONDS rc
  shift
  set +e
  ( set -e; "$@" )
  rc=$?
  set -e
  if [ -n "${VE_PHASE_TIMES:-}" ]; then
    printf '%s\t%s\t%s\n' "$name" "$((SECONDS - start))" "$([ "$rc" -eq 0 ] && echo ok || echo failed)" \
      >>"$VE_PHASE_TIMES"
  fi
  return "$rc"
}

# print_phase_times TOTAL_SECONDS: the table of the noted phases and the total.
print_phase_times() {
  [ -n "${VE_PHASE_TIMES:-}" ] && [ -f "$VE_PHASE_TIMES" ] || return 0
  echo "Phase times:"
  awk -F'\t' -v total="$1" '
    function clock(s) { return sprintf("%d:%02d", s / 60, s % 60) }
    { printf "  %-28s %6s%s\n", $1, clock($2), ($3 == "ok" ? "" : "  (" $3 ")") }
    END { printf "  %-28s %6s\n", "total", clock(total) }' "$VE_PHASE_TIMES"
}
