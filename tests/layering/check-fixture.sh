#!/bin/sh
# The layering check on a small tree: it must fail and name exactly the
# crossing includes (a ui/ half or app/ where they may not go, a floor of
# platform/, mapengine/ or sources/ reaching above itself), pass the allowed
# ones (a page's own ui/ half, the cores and shell/ from above, every ui/
# half from app/, a floor's own and lower folders, a file beside the
# includer), skip a listed crossing and report a listed one that is gone.
set -u
here=$(cd "$(dirname "$0")" && pwd)
failed=0
expect() { # known-list expected-output
    out=$(sh "$here/check-layering.sh" "$here/fixture" "$1")
    status=$?
    if [ "$status" -ne 1 ] || [ "$out" != "$(cat "$2")" ]; then
        echo "with $1 the check returned $status and reported:"
        echo "$out"
        echo "expected 1 and:"
        cat "$2"
        failed=1
    fi
}
expect /dev/null "$here/fixture/expected.txt"
expect "$here/fixture/known.txt" "$here/fixture/expected-known.txt"
exit $failed
