#!/usr/bin/env bash
# --print: pdfinfo reads the PDF back with the pages each layout and paper needs (the
# puzzles' pages, then one page of solutions for every twenty); a file that cannot be
# written is said so, with a failing status and nothing left behind.
set -euo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0

# puzzles, per page, paper, pages, page size
while read -r n per paper pages size; do
    out="$dir/puzzles-$n-$per-$paper.pdf"
    if ! "$game" --print "$n" --level easy --per-page "$per" --paper "$paper" --seed 7 --output "$out"; then
        echo "FAIL: --print $n --per-page $per --paper $paper exited with $?"
        fail=1
        continue
    fi
    info=$(pdfinfo "$out")
    got=$(awk '/^Pages:/ {print $2}' <<<"$info")
    if [ "$got" != "$pages" ]; then
        echo "FAIL: $n puzzles, $per a page on $paper: $got pages, not $pages"
        fail=1
    fi
    if ! grep -q "^Page size: *$size pts" <<<"$info"; then
        echo "FAIL: $n puzzles on $paper: $(grep '^Page size' <<<"$info")"
        fail=1
    fi
done <<'TABLE'
7 1 a4 8 595.276 x 841.89
13 6 a4 4 595.276 x 841.89
21 6 a4 6 595.276 x 841.89
3 2 letter 3 612 x 792
5 4 letter 3 612 x 792
TABLE

# Every puzzle is numbered under its grid and again under its solution.
text=$(pdftotext "$dir/puzzles-7-1-a4.pdf" -)
for n in 1 7; do
    count=$(grep -c "No\. $n " <<<"$text" || true)
    if [ "$count" != 2 ]; then
        echo "FAIL: 'No. $n' shows $count times, not twice"
        fail=1
    fi
done

# A folder that does not exist.
if "$game" --print 1 --level easy --output "$dir/missing/puzzles.pdf" 2>"$dir/err"; then
    echo "FAIL: writing into a missing folder succeeded"
    fail=1
fi
if ! grep -q "cannot write $dir/missing/puzzles.pdf" "$dir/err"; then
    echo "FAIL: the message was: $(cat "$dir/err")"
    fail=1
fi
if [ -e "$dir/missing" ]; then
    echo "FAIL: something was left behind"
    fail=1
fi
exit $fail
