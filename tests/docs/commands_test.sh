#!/usr/bin/env bash
# The commands the guide shows run as written. Every line of a code block
# (fenced, or indented by four spaces) of README.md and docs/*.md that
# starts with "vonk " is run, in the order the page shows them, in a
# scratch folder of the page's own that `vonk samples` has filled first
# (so is a line that is one "mkdir ..." alone, a folder the reader makes),
# with the built vonk first on the PATH. Each must end with exit status 0, and a file it names
# with -o or > must be there and not empty afterwards (for pictures, its
# first page, NAME-1.png).
#
# Changed before running, and only these (keep the list short):
#   - a pipe into a printer (`| lp ...`, `| lpr ...`) writes to a file
#     instead, so that nothing reaches a real printer;
#   - the word files the guide asks the reader to write, week3.txt and
#     greek.txt, are put in the folder beforehand (below).
#
# Usage: commands_test.sh VONK_BINARY SOURCE_DIR [PAGE...]
# (the pages default to README.md and docs/*.md of SOURCE_DIR).
set -u

vonk=$(realpath "$1")
src=$(realpath "$2")
shift 2
if [ $# -gt 0 ]; then
  pages=("$@")
else
  pages=("$src/README.md")
  for p in "$src"/docs/*.md; do [ -e "$p" ] && pages+=("$p"); done
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/home"

# The files a reader makes by hand before running a command of the guide.
week3_txt='RAIN
THUNDER
RAINBOW
CLOUD
SNOW
WIND
FOG
HAIL
SUNSHINE
STORM
DRIZZLE
FROST'
greek_txt='ήλιος
θάλασσα
βουνό
ποτάμι
σύννεφο'

# The commands of one page, as "LINE<TAB>COMMAND": lines of fenced blocks
# and of indented blocks (four spaces after a blank line, not inside a
# list), a trailing backslash joining the next line.
commands_of() {
  awk '
    function emit(text, at) { sub(/^[ \t]+/, "", text); if (text ~ /^vonk / || text ~ /^mkdir [^&|;]*$/) printf "%d\t%s\n", at, text }
    function take(text) {
      if (pending != "") { text = pending " " text; line = pendingAt } else { line = NR }
      if (text ~ /\\$/) { sub(/\\$/, "", text); pending = text; pendingAt = line; return }
      pending = ""; emit(text, line)
    }
    /^[ \t]*(```|~~~)/ { fenced = !fenced; blank = 0; next }
    fenced { take($0); next }
    /^[ \t]*$/ { blank = 1; next }
    /^    / && (blank || indented) { indented = 1; take($0); next }
    { indented = 0; blank = 0 }
  ' "$1"
}

# Should a pipe into a printer slip past the change above, it meets these
# and fails, and nothing is printed.
mkdir "$scratch/bin"
for printer in lp lpr; do
  printf '#!/bin/sh\necho "a command of the guide reached %s" >&2\nexit 1\n' "$printer" > "$scratch/bin/$printer"
  chmod +x "$scratch/bin/$printer"
done
export HOME="$scratch/home" PATH="$(dirname "$vonk"):$scratch/bin:$PATH"

failed=0
ran=0
for page in "${pages[@]}"; do
  name=${page#"$src"/}
  found=0
  folder=$(mktemp -d "$scratch/page-XXXXXX")
  cd "$folder" || exit 1
  printf '%s\n' "$week3_txt" > week3.txt
  printf '%s\n' "$greek_txt" > greek.txt
  if ! "$vonk" samples > /dev/null 2> samples.err; then
    echo "vonk samples failed: $(cat samples.err)"
    exit 1
  fi
  while IFS=$'\t' read -r at command; do
    found=1
    run=$command
    # A pipe into a printer goes to a file instead.
    if [[ $run =~ ^(.*[^[:space:]])[[:space:]]*\|[[:space:]]*lpr?([[:space:]].*)?$ ]]; then
      run="${BASH_REMATCH[1]} > printed-$ran.out"
    fi
    ran=$((ran + 1))
    bash -o pipefail -c "$run" > "out-$ran" 2> "err-$ran"
    status=$?
    if [ $status -ne 0 ]; then
      echo "$name:$at: exit status $status: $command"
      head -5 "err-$ran" | sed 's/^/    /'
      failed=1
      continue
    fi
    # The file a command writes must be there, with something in it.
    target=
    # (-o - is standard output: then the > of the line names the file.)
    if [[ $run =~ (^|[[:space:]])(-o|--output)[[:space:]]+([^-][^[:space:]]*) ]]; then target=${BASH_REMATCH[3]}
    elif [[ $run =~ \>[[:space:]]*([^[:space:]]+)[[:space:]]*$ ]]; then target=${BASH_REMATCH[1]}
    fi
    # Pictures are a file a page: NAME.png is NAME-1.png, NAME-2.png, ...
    if [[ $run =~ (^|[[:space:]])(-o|--output)[[:space:]] ]] && [[ $run =~ --format[[:space:]=]+(svg|png) ]]; then
      target="${target%."${BASH_REMATCH[1]}"}-1.${BASH_REMATCH[1]}"
    fi
    if [ -n "$target" ] && [ ! -s "$target" ]; then
      echo "$name:$at: wrote no $target: $command"
      failed=1
    fi
  done < <(commands_of "$page")
  if [ "$page" = "$src/README.md" ] && [ $found -eq 0 ]; then
    echo "$name: no command found (a code block line starting with 'vonk ')"
    failed=1
  fi
done

[ $failed -eq 0 ] && echo "$ran commands of the guide ran as written"
exit $failed
