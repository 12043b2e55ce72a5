#!/bin/sh
# Fails when a source file includes across the layers of the interface:
#  - only app/ includes app/ (the application, its frame and their rules);
#  - a subsystem's ui/ half is included only by that same ui/ half and by app/,
#    so shell/ and the other subsystems' windows never depend on it;
#  - the floors at the bottom include nothing above them: platform/ only
#    platform/, mapengine/ only platform/ and mapengine/, sources/ only those
#    and sources/.
# Everything else (shell/, the wx-free cores) may be used from above. Tests
# and benchmarks wire whole programs together and are not checked.
# Usage: check-layering.sh SOURCE_DIR [KNOWN_CROSSINGS]
# KNOWN_CROSSINGS lists "file include" pairs still waiting for their seam; a
# listed pair that no longer occurs fails too, so the list only shrinks.
set -eu
root=${1:?usage: check-layering.sh SOURCE_DIR [KNOWN_CROSSINGS]}
known=${2:-/dev/null}
case $known in /*) ;; *) known=$(pwd)/$known ;; esac
cd "$root"
find . \( -path ./tests -o -path ./bench -o -path './build*' -o -path ./.git \) -prune -o \
     -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.in' \) -print |
  sed 's#^\./##' | LC_ALL=C sort |
  xargs -r grep -nH '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  awk -v known="$known" '
    BEGIN {
        # The floors, lowest first; every other top folder lies above them.
        floor["platform"] = 1; floor["mapengine"] = 2; floor["sources"] = 3
        split("app shell panels routing messaging editions tools tests bench resources", upper, " ")
        for (i in upper)
            floor[upper[i]] = 4
        while ((getline entry < known) > 0)
            if (entry !~ /^[[:space:]]*(#|$)/) {
                split(entry, part, /[[:space:]]+/)
                listed[part[1] " " part[2]] = 1
            }
    }
    {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        if (!match(rest, /"[^"]+"/))
            next
        inc = substr(rest, RSTART + 1, RLENGTH - 2)
        why = ""
        split(file, f, "/"); split(inc, g, "/")
        if ((f[1] in floor) && floor[f[1]] < 4 && (g[1] in floor) && floor[g[1]] > floor[f[1]])
            why = f[1] "/ includes nothing above it"
        else if (inc ~ /^app\// && file !~ /^app\//)
            why = "only app/ includes app/"
        else if (match(inc, /^([^\/]+\/)+ui\//)) {
            half = substr(inc, 1, RLENGTH)
            if (file !~ /^app\// && index(file, half) != 1)
                why = "only app/ and " half " itself include " half
        }
        if (why != "" && ((file " " inc) in listed)) {
            seen[file " " inc] = 1
            why = ""
        }
        if (why != "") {
            print file ":" line ": includes " inc " (" why ")"
            crossings++
        }
    }
    END {
        for (pair in listed)
            if (!(pair in seen)) {
                print "listed but no longer included: " pair " (take it off the list)"
                crossings++
            }
        if (crossings) {
            print crossings " include(s) cross the layers"
            exit 1
        }
    }'
