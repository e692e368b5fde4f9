#!/usr/bin/env bash
# tests/docs/readme_excerpts.sh README TOP: every code block that the README introduces with
# <!-- excerpt: FILE --> is taken from FILE (under TOP), a file the tests build and run: each of
# its lines, blank and "..." lines aside, is a line of FILE, in FILE's order (indentation aside).
set -euo pipefail
awk -v top="$2" '
  function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
  !inblock && /^<!-- excerpt: [^ ]+ -->$/ { source = $3; next }
  !inblock && source != "" && /^```/ {
    inblock = 1; blocks++; n = 0; at = 1; delete lines
    file = top "/" source
    while ((getline line < file) > 0) lines[++n] = trim(line)
    close(file)
    if (n == 0) { print source ": no such file, or empty"; bad = 1 }
    next
  }
  inblock && /^```$/ { inblock = 0; source = ""; next }
  inblock {
    wanted = trim($0)
    if (wanted == "" || wanted == "...") next
    found = 0
    while (at <= n) if (lines[at++] == wanted) { found = 1; break }
    if (!found) { print source ": no line \"" $0 "\" there, or not in this order"; bad = 1; at = 1 }
  }
  END {
    if (blocks == 0) { print "no code block is marked as an excerpt"; bad = 1 }
    if (!bad) print blocks " code blocks are excerpts of the examples"
    exit bad
  }' "$1"
