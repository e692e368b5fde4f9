#!/usr/bin/env bash
# tests/reuse/lintian.sh DIR: Debian's lintian on the .debs in DIR finds no error and no
# warning, and, among its notes, nothing against the programs' hardening (fortify, stack
# protector, relro, bind-now, PIE).
set -euo pipefail
command -v lintian >/dev/null || { echo "lintian is not installed (scripts/setup installs it)" >&2; exit 1; }
status=0
for deb in "$1"/*.deb; do
  # Running as root only earns a notice on standard error.
  report=$(lintian --display-info --fail-on none "$deb" 2>/dev/null)
  printf '%s\n' "$report"
  if grep -qE '^[EW]: ' <<<"$report"; then
    echo "lintian: errors or warnings for $deb" >&2
    status=1
  fi
  if grep -qE ' hardening-' <<<"$report"; then
    echo "lintian: a program of $deb is not hardened" >&2
    status=1
  fi
done
exit "$status"
