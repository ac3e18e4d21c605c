#!/bin/bash
# The Debian package as a user gets it: CPack makes it from the build
# folder, lintian judges it, dpkg-deb unpacks it into a temporary root
# (nothing is installed on the system), and the installed launcher runs in a
# real terminal (tmux on a private socket, 80 x 25) up to the installed
# puzzle maker and out again.
#
#   package_test.sh CPACK CPACK_CONFIG SOURCE_FOLDER VERSION HARDENED [EXTRA_DEPENDS]
#
# Checks the files the package holds (and that it holds no others), its
# control fields, its copyright file and changelog, that lintian finds no
# error and no warning (and, for a hardened build, no missing hardening),
# that man shows the manual page without a warning, the command-line
# answers of the installed launcher and the lists its bash completion
# offers, and that the launcher finds the puzzle maker in libexec/vonk
# beside its bin folder. Exits 77 (skipped) when
# cpack, dpkg-deb or tmux is missing; a missing lintian or man is a failure,
# since the tests' install step installs both. Every wait has a deadline;
# the terminal session and the temporary files are removed however the test
# ends.
set -u
export LC_ALL=C.UTF-8

SKIP=77
usage="usage: package_test.sh CPACK CPACK_CONFIG SOURCE_FOLDER VERSION HARDENED [EXTRA_DEPENDS]"
CPACK=${1:?$usage}
CONFIG=${2:?$usage}
SOURCE=${3:?$usage}
VERSION=${4:?$usage}
HARDENED=${5:?$usage}
EXTRA_DEPENDS=${6:-}
SAMPLES=$SOURCE/samples

skip() { echo "SKIPPED: $*"; exit $SKIP; }
[ -x "$CPACK" ] || command -v "$CPACK" >/dev/null 2>&1 || skip "cpack is not installed"
for tool in dpkg-deb tmux; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done
[ -r "$CONFIG" ] || { echo "FAIL: no CPack configuration at $CONFIG"; exit 1; }
for tool in lintian man; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed (scripts/install-deps.sh test)"; exit 1; }
done

WORK=$(mktemp -d /tmp/vonk-package-XXXXXX)
ROOT=$WORK/root
DATA=$WORK/data
SOCKET=vonk-package-$$

tmx() { env -u TMUX tmux -L "$SOCKET" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server >/dev/null 2>&1
  rm -rf -- "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

screen() { tmx capture-pane -p -t vonk 2>/dev/null; }
fail() {
  echo "FAIL: $*"
  if tmx has-session -t vonk 2>/dev/null; then
    echo "---- the terminal ----"
    screen
    echo "----------------------"
  fi
  exit 1
}
# wait_until SECONDS WHAT COMMAND...: polls COMMAND until it succeeds.
wait_until() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < end)) || fail "no $what within $limit s"
    sleep 0.05
  done
}
has() { screen | grep -qF -- "$1"; }
lacks() { ! has "$1"; }
row_has() { screen | sed -n "${1}p" | grep -qF -- "$2"; }
keys() { tmx send-keys -t vonk "$@"; }

# ---- the package ----

"$CPACK" -G DEB --config "$CONFIG" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
  fail "cpack failed:
$(cat "$WORK/cpack.log")"
shopt -s nullglob
debs=("$WORK"/pkg/*.deb)
shopt -u nullglob
[ "${#debs[@]}" -eq 1 ] || fail "cpack made ${#debs[@]} .deb files, not one"
DEB=${debs[0]}

dpkg-deb -I "$DEB" >"$WORK/info" 2>&1 || fail "dpkg-deb cannot read $DEB:
$(cat "$WORK/info")"
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = vonk ] || fail "package name '$(field Package)', not vonk"
[ "$(field Version)" = "$VERSION" ] || fail "version '$(field Version)', not $VERSION"
if command -v dpkg >/dev/null 2>&1; then
  arch=$(dpkg --print-architecture)
  [ "$(field Architecture)" = "$arch" ] || fail "architecture '$(field Architecture)', not $arch"
fi
depends=$(field Depends)
# The package names of the Depends field, without versions.
depend_names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
# The libraries come from the binaries, the rest from VONK_EXTRA_DEPENDS.
extra_names=$(tr ',' '\n' <<<"$EXTRA_DEPENDS" | sed 's/^ *//; s/[ (].*//' | grep -v '^$')
for name in libc6 libstdc++6 $extra_names; do
  grep -qxF "$name" <<<"$depend_names" || fail "Depends '$depends' lacks $name"
done
[ "$(field Section)" = education ] || fail "section '$(field Section)', not education"
maintainer=$(field Maintainer)
[[ $maintainer == "The VONK developers <"*@*">" ]] || fail "maintainer '$maintainer' does not name the project"
[ -n "$(field Description)" ] || fail "no Description field"

# lintian as Debian's archive would run it, every tag shown; an error or a
# warning fails, and so does missing hardening in a hardened build.
lintian --display-info --pedantic --show-overrides --fail-on error,warning "$DEB" >"$WORK/lintian" 2>"$WORK/lintian.err"
status=$?
grep -v "running with root privileges" "$WORK/lintian.err" >>"$WORK/lintian"
[ $status -eq 0 ] || fail "lintian found errors or warnings:
$(cat "$WORK/lintian")"
if [ "$HARDENED" = ON ]; then
  ! grep -q "hardening-" "$WORK/lintian" || fail "the binaries lack hardening:
$(grep "hardening-" "$WORK/lintian")"
fi
[ -s "$WORK/lintian" ] && sed 's/^/lintian: /' "$WORK/lintian"

# Exactly these files, no test programs, libraries or build leftovers.
expected=(usr/bin/vonk usr/libexec/vonk/module usr/libexec/vonk/libvonk-paper.so usr/share/man/man1/vonk.1.gz
  usr/share/doc/vonk/copyright usr/share/doc/vonk/changelog.gz usr/share/lintian/overrides/vonk
  usr/share/vonk/blocked.txt usr/share/vonk/vonk-make.schema.json usr/share/bash-completion/completions/vonk
  usr/share/zsh/vendor-completions/_vonk)
for f in "$SAMPLES"/*; do expected+=("usr/share/vonk/samples/$(basename "$f")"); done
dpkg-deb -x "$DEB" "$ROOT" || fail "dpkg-deb -x failed"
actual=$(cd "$ROOT" && find . -type f -o -type l | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" = "$wanted" ] || fail "the package holds other files than expected:
$(diff <(echo "$wanted") <(echo "$actual"))"

[ -x "$ROOT/usr/bin/vonk" ] || fail "usr/bin/vonk is not executable"
[ -x "$ROOT/usr/libexec/vonk/module" ] || fail "usr/libexec/vonk/module is not executable"
[ ! -e "$ROOT/usr/bin/module" ] || fail "a bare module on PATH"
# The programs start without the PDF libraries, which only the plugin needs.
for program in usr/bin/vonk usr/libexec/vonk/module; do
  ! readelf -d "$ROOT/$program" | grep -qE 'NEEDED.*lib(cairo|pango|fontconfig)' ||
    fail "$program links the PDF libraries itself"
done
readelf -d "$ROOT/usr/libexec/vonk/libvonk-paper.so" | grep -q 'NEEDED.*libcairo' || fail "the PDF plugin does not link cairo"
gzip -dc "$ROOT/usr/share/man/man1/vonk.1.gz" | head -c 4096 | grep -q '^\.TH' || fail "vonk.1.gz is not a man page"
# man formats it with no warning, as lintian runs it (a man page error
# would be a lintian warning too; this names the line).
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$ROOT/usr/share/man/man1/vonk.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about vonk.1:
$warnings"
# The copyright file and the changelog are the project's, and the
# changelog's newest entry is this version, signed by the maintainer.
cmp -s "$SOURCE/packaging/copyright" "$ROOT/usr/share/doc/vonk/copyright" || fail "the copyright file differs from packaging/copyright"
head -1 "$ROOT/usr/share/doc/vonk/copyright" | grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not machine-readable"
changelog=$(gzip -dc "$ROOT/usr/share/doc/vonk/changelog.gz")
[[ $(head -1 <<<"$changelog") == "vonk ($VERSION) "* ]] || fail "the changelog's newest entry is not $VERSION: $(head -1 <<<"$changelog")"
grep -m1 '^ -- ' <<<"$changelog" | grep -qF -- " -- $maintainer  " || fail "the changelog is not signed by $maintainer"
cmp -s "$SOURCE/share/vonk-make.schema.json" "$ROOT/usr/share/vonk/vonk-make.schema.json" ||
  fail "the JSON Schema differs from share/vonk-make.schema.json"
cmp -s "$SOURCE/share/completion/vonk.bash" "$ROOT/usr/share/bash-completion/completions/vonk" ||
  fail "the bash completion differs from share/completion/vonk.bash"
cmp -s "$SOURCE/share/completion/_vonk" "$ROOT/usr/share/zsh/vendor-completions/_vonk" ||
  fail "the zsh completion differs from share/completion/_vonk"
ls "$ROOT"/usr/share/vonk/samples/*.WHL >/dev/null 2>&1 || fail "no sample word lists"
[ -f "$ROOT/usr/share/vonk/samples/DIRECTRI.TXT" ] || fail "no sample list directory"
for f in "$SAMPLES"/*; do
  cmp -s "$f" "$ROOT/usr/share/vonk/samples/$(basename "$f")" || fail "$(basename "$f") differs from the source"
done

# ---- the command line of the installed launcher ----

VONK=$ROOT/usr/bin/vonk
out=$("$VONK" --help 2>&1)
[ $? -eq 0 ] || fail "vonk --help did not exit 0"
grep -q "^Usage: " <<<"$out" || fail "vonk --help shows no usage: $out"
out=$("$VONK" --version 2>&1)
[ $? -eq 0 ] || fail "vonk --version did not exit 0"
[ "$out" = "vonk $VERSION" ] || fail "vonk --version says '$out', not 'vonk $VERSION'"
"$VONK" --frobnicate >/dev/null 2>&1
status=$?
[ $status -eq 2 ] || fail "an unknown argument exits $status, not 2"

# ---- the installed commands ----

# vonk samples finds the installed samples in ../share/vonk/samples.
SHELLDATA=$WORK/shell
mkdir -p "$SHELLDATA"
(cd "$SHELLDATA" && "$VONK" samples >/dev/null 2>"$WORK/samples.err") || fail "vonk samples failed: $(cat "$WORK/samples.err")"
for f in "$SAMPLES"/*.WHL; do
  cmp -s "$f" "$SHELLDATA/$(basename "$f")" || fail "vonk samples did not copy $(basename "$f")"
done
listed=$(cd "$SHELLDATA" && "$VONK" lists | tr '\n' ' ')
[ "$listed" = "ANIMALS COLOURS FRUIT OCEAN PLANETS " ] || fail "vonk lists after vonk samples says '$listed'"
printf 'owl\nwren\n' >"$WORK/birds.txt"
(cd "$SHELLDATA" && "$VONK" import "$WORK/birds.txt") || fail "vonk import failed"
pages=$(cd "$SHELLDATA" && "$VONK" make BIRDS --seed 1 --count 2 --solution | grep -c 'WORD SEARCH PUZZLE')
[ "$pages" = 4 ] || fail "vonk make --count 2 --solution made $pages pages, not 4"
# The installed launcher loads the PDF writer from ../libexec/vonk.
(cd "$SHELLDATA" && "$VONK" make BIRDS --seed 1 --solution --format pdf --paper a4 -o birds.pdf 2>"$WORK/pdf.err") ||
  fail "vonk make --format pdf failed: $(cat "$WORK/pdf.err")"
head -c 5 "$SHELLDATA/birds.pdf" | grep -q '^%PDF-' || fail "vonk make --format pdf wrote no PDF"

# The installed completion offers the lists of the installed vonk.
completed=$(cd "$SHELLDATA" && PATH=$ROOT/usr/bin:$PATH bash --norc --noprofile -c '
  source "$1"
  COMP_LINE="vonk make "; COMP_POINT=${#COMP_LINE}; COMP_WORDS=(vonk make ""); COMP_CWORD=2
  _vonk vonk "" make
  printf "%s " "${COMPREPLY[@]}"' completion "$ROOT/usr/share/bash-completion/completions/vonk" 2>&1)
[ "$completed" = "ANIMALS BIRDS COLOURS FRUIT OCEAN PLANETS " ] || fail "the installed completion offers '$completed' for vonk make"

# ---- the installed programs in a terminal ----

mkdir -p "$DATA"
cp "$ROOT"/usr/share/vonk/samples/* "$DATA"/ || fail "cannot copy the installed samples"
# The launcher starts only when the pane is 80 x 25 with no status line.
# The shell stays after it, so that its farewell stays on the screen.
tmx new-session -d -x 80 -y 25 -s vonk \
  "cd '$DATA' && while [ ! -e .go ]; do sleep 0.02; done; TERM=xterm-256color '$VONK'; echo \$? >'$WORK/status'; exec sleep 300" ||
  fail "cannot start tmux"
tmx set-option -g status off >/dev/null
pane_is_80x25() { [ "$(tmx display -p -t vonk '#{pane_width}x#{pane_height}')" = 80x25 ]; }
wait_until 10 "80 x 25 pane" pane_is_80x25
touch "$DATA/.go"

wait_until 10 "monitor question" row_has 24 "Type C for COLOR monitor"
keys C
# Three seconds of the splash, then the option screen.
wait_until 15 "option screen" row_has 5 "OPTION SCREEN"
keys 1
# Only the puzzle maker draws this: the launcher found libexec/vonk/module.
wait_until 10 "status screen of the installed puzzle maker" row_has 1 "VONK STATUS SCREEN"
keys Escape
wait_until 10 "option screen after the puzzle maker" row_has 5 "OPTION SCREEN"
lacks "VONK STATUS SCREEN" || fail "the status screen is still shown"
keys X
wait_until 10 "farewell" row_has 1 "Thank you for using VONK."
launcher_ended() { [ -s "$WORK/status" ]; }
wait_until 10 "the launcher's end" launcher_ended
[ "$(cat "$WORK/status")" = 0 ] || fail "the launcher exited $(cat "$WORK/status")"

echo "PASSED: $(basename "$DEB") with ${#expected[@]} files; the installed launcher ran the installed puzzle maker"
exit 0
