#!/usr/bin/env bash
# Fails when a source under src/ includes a header of a higher folder or of another
# subsystem. Imports run one way, downwards:
#   core <- data <- documents <- ui <- reports <- printing <- shell <- the subsystems <- app
# and no subsystem includes another. Run by CTest as its own test.
#
#   scripts/check-imports.sh [SRC]      SRC defaults to the src/ beside this script
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)/src}

# Includes still known to break the rule, each to be mended and taken off: "file -> header"
# (paths under src/). Keep it to those only; an entry no longer found is noted, to be taken
# off, so the list only shrinks, to empty.
allowed=(
  # The incoming and complementary windows still borrow the outgoing invoice window and texts,
  # until the document windows share one framework below the subsystems.
  "complementary/compwindow.cpp -> invoices_out/notasaida.h"
  "complementary/compwindow.cpp -> invoices_out/pnota.h"
  "invoices_in/pnotaent.h -> invoices_out/invoicetexts.h"
)

awk -v allowed="$(printf '%s\n' "${allowed[@]+"${allowed[@]}"}")" '
  BEGIN {
    n = split("core data documents ui reports printing shell", low, " ")
    for (i = 1; i <= n; ++i) level[low[i]] = i
    split("lookup masters invoices_out titles integration orders orderviews invoices_in cancellation complementary periodic", sub_, " ")
    for (i in sub_) { level[sub_[i]] = n + 1; subsystem[sub_[i]] = 1 }
    level["app"] = n + 2
    m = split(allowed, list, "\n")
    for (i = 1; i <= m; ++i) if (list[i] != "") ok[list[i]] = 1
  }
  FNR == 1 {
    file = FILENAME; sub(/^.*\/src\//, "", file)
    split(file, parts, "/"); from = parts[1]
  }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    header = $0; sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
    split(header, hp, "/"); to = hp[1]
    if (!(to in level) || !(from in level) || to == from) next
    key = file " -> " header
    bad = level[to] > level[from] || (subsystem[from] && subsystem[to])
    if (bad && key in ok) { used[key] = 1; next }
    if (bad) { print "src/" file ":" FNR ": includes " header " (" from " may not import " to ")"; ++errors }
  }
  END {
    for (k in ok) if (!(k in used)) print "note: allowed but no longer found, take it off the list: " k
    if (errors) { print errors " import(s) against the rule"; exit 1 }
  }
' $(find "$src" -name '*.cpp' -o -name '*.h' | sort)
