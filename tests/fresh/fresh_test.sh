#!/bin/bash
# The Quick start on a bare machine: a new minimal Debian 12 (mmdebstrap,
# variant minbase: no make, no compiler, no sudo) gets a clone of the
# current commit, and the README's two commands run in it as a new user
# would run them:
#
#   - as a user with sudo: `./run`, driven in tmux to the option screen, into
#     the puzzle maker and out; only the build packages may be installed by
#     then, and only the two programs built. Then `./run test`, which must
#     install what the tests need and pass every test.
#   - as root, in a second copy of the same system without sudo: `./run` to
#     the option screen and out.
#
#   fresh_test.sh            (as root; `make fresh` installs what it needs)
#
# The packages come from the mirror this machine's apt uses, read from its
# apt configuration. Another release can be tried by naming its suite and
# its sources.list lines: FRESH_SUITE=noble FRESH_SOURCES='deb URL noble
# main universe' (one line per source). The systems are chroots in a
# private mount and process namespace, so nothing is mounted on the host
# and nothing is left running; the work folder (FRESH_WORK, or a new one in
# TMPDIR) is removed at the end unless FRESH_KEEP=1. Exits 77 (skipped) when not root or when mmdebstrap,
# tmux, git or unshare is missing. Every wait has a deadline. Takes some
# minutes, most of them apt downloading and installing.
set -u
export LC_ALL=C.UTF-8

SKIP=77
SUITE=${FRESH_SUITE:-bookworm}
skip() { echo "SKIPPED: $*"; exit $SKIP; }
[ "$(id -u)" -eq 0 ] || skip "the fresh-system test needs root"
for tool in mmdebstrap tmux git unshare chroot; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/install-deps.sh fresh)"
done

SOURCE=$(git -C "$(dirname "$0")" rev-parse --show-toplevel) || exit 1
COMMIT=$(git -C "$SOURCE" rev-parse HEAD) || exit 1
if [ -n "${FRESH_WORK:-}" ]; then
  WORK=$FRESH_WORK
  mkdir -p "$WORK" || exit 1
else
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/vonk-fresh-XXXXXX") || exit 1
fi
SOCKET=vonk-fresh-$$
START=$SECONDS

tmx() { env -u TMUX tmux -L "$SOCKET" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server >/dev/null 2>&1
  [ "${FRESH_KEEP:-0}" = 1 ] || rm -rf --one-file-system -- "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

log() { echo "[$((SECONDS - START)) s] $*"; }
screen() { tmx capture-pane -p -t vonk 2>/dev/null; }
fail() {
  echo "FAIL: $*"
  if tmx has-session -t vonk 2>/dev/null; then
    echo "---- the terminal ----"
    screen
    echo "----------------------"
  fi
  if [ -s "$WORK/pane.log" ]; then
    echo "---- the end of what the command wrote ----"
    tail -c 4000 "$WORK/pane.log" | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tail -40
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
    sleep 0.1
  done
}
has() { screen | grep -qF -- "$1"; }
row_has() { screen | sed -n "${1}p" | grep -qF -- "$2"; }
keys() { tmx send-keys -t vonk "$@"; }

# $WORK/in_root ROOT COMMAND...: runs COMMAND in the system at ROOT, with
# /dev, /proc and /sys mounted in a mount namespace of its own, which ends,
# with its mounts and processes, when COMMAND does (or when it is killed).
# Its /dev is a small one of its own (the usual character devices and a new
# instance of devpts), never the host's: whatever the packages installed in
# there or the tests do to /dev/null or /dev/tty stays in there.
cat >"$WORK/in_root" <<'END'
#!/bin/sh
exec unshare --mount --pid --fork --kill-child -- /bin/sh -c '
  root=$1; shift
  dev=$root/dev
  mount -t tmpfs -o mode=755,size=1m fresh-dev "$dev" || exit 125
  for node in "null 1 3" "zero 1 5" "full 1 7" "random 1 8" "urandom 1 9" "tty 5 0"; do
    set -- $node "$@"
    mknod -m 666 "$dev/$1" c "$2" "$3" || exit 125
    shift 3
  done
  mkdir "$dev/pts" "$dev/shm" &&
    mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$dev/pts" &&
    ln -s pts/ptmx "$dev/ptmx" && mount -t tmpfs -o mode=1777 fresh-shm "$dev/shm" &&
    ln -s /proc/self/fd "$dev/fd" && ln -s /proc/self/fd/0 "$dev/stdin" &&
    ln -s /proc/self/fd/1 "$dev/stdout" && ln -s /proc/self/fd/2 "$dev/stderr" &&
    mount -t proc proc "$root/proc" && mount -t sysfs sysfs "$root/sys" || exit 125
  exec chroot "$root" "$@"' in_root "$@"
END
# $WORK/as WHO ROOT COMMAND: runs the shell command COMMAND in ~/vonk of
# WHO (pupil or root) in the system at ROOT, with a login's environment and
# nothing of the host's but TERM.
cat >"$WORK/as" <<'END'
#!/bin/sh
who=$1 root=$2 command=$3
dir=$(dirname "$0")
if [ "$who" = root ]; then
  exec "$dir/in_root" "$root" /usr/bin/env -i HOME=/root TERM="$TERM" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/sh -c "cd ~/vonk && $command"
fi
exec "$dir/in_root" "$root" /usr/sbin/runuser -u "$who" -- /usr/bin/env -i HOME="/home/$who" USER="$who" \
  LOGNAME="$who" TERM="$TERM" PATH=/usr/local/bin:/usr/bin:/bin /bin/sh -c "cd ~/vonk && $command"
END
chmod +x "$WORK/in_root" "$WORK/as"
in_root() { "$WORK/in_root" "$@"; }
installed() { in_root "$1" dpkg-query -W -f='${Status}\n' "$2" 2>/dev/null | grep -q " installed$"; }

# ---- the minimal system ----

# The Debian suites this machine's apt fetches, as sources.list lines.
if [ -n "${FRESH_SOURCES:-}" ]; then
  mapfile -t sources <<<"$FRESH_SOURCES"
else
  mapfile -t sources < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(ORIGIN)' 'Identifier: Packages' |
    awk -v suite="$SUITE" '$4 == "Debian" && ($2 == suite || index($2, suite "-") == 1) { print "deb " $1 " " $2 " " $3 }' | sort -u)
fi
[ ${#sources[@]} -gt 0 ] || fail "this machine's apt knows no mirror of Debian $SUITE (run apt-get update?)"
proxy=$(apt-config dump --format '%v' Acquire::http::Proxy 2>/dev/null)
aptopts=()
[ -n "$proxy" ] && aptopts=(--aptopt="Acquire::http::Proxy \"$proxy\"")

BASE=$WORK/base
if [ ! -x "$BASE/usr/bin/apt-get" ]; then
  log "mmdebstrap $SUITE (minbase) from ${sources[*]}"
  rm -rf --one-file-system -- "$BASE"
  mmdebstrap --quiet --variant=minbase --include=apt "${aptopts[@]}" "$SUITE" "$BASE" "${sources[@]}" >"$WORK/mmdebstrap.log" 2>&1 ||
    fail "mmdebstrap failed:
$(tail -30 "$WORK/mmdebstrap.log")"
fi
[ -s "$BASE/etc/resolv.conf" ] || cp /etc/resolv.conf "$BASE/etc/resolv.conf"
for tool in make g++ c++ cmake sudo; do
  [ ! -e "$BASE/usr/bin/$tool" ] || fail "the minimal system already has $tool"
done

# new_system NAME HOME: a copy of the base system with the clone in HOME/vonk.
new_system() {
  local root=$WORK/$1
  rm -rf --one-file-system -- "$root"
  cp -a "$BASE" "$root" || fail "cannot copy the base system"
  git clone --quiet --no-checkout "$SOURCE" "$root$2/vonk" && git -C "$root$2/vonk" checkout --quiet --detach "$COMMIT" ||
    fail "cannot clone $SOURCE at $COMMIT"
}

# ---- ./run in a terminal ----

# drive_run ROOT WHO: ./run as pupil or root in tmux (80 x 25), up to the
# monitor question, C, the option screen, the puzzle maker and out with X.
drive_run() {
  local root=$1 who=$2
  rm -f "$WORK/status" "$WORK/pane.log"
  tmx kill-server >/dev/null 2>&1
  # The shell stays after ./run, so that its farewell stays on the screen.
  tmx new-session -d -x 80 -y 25 -s vonk \
    "sleep 0.5; '$WORK/as' $who '$root' ./run; echo \$? >'$WORK/status'; exec sleep 600" ||
    fail "cannot start tmux"
  tmx set-option -g status off >/dev/null
  tmx pipe-pane -t vonk "cat >>'$WORK/pane.log'"
  # Installing the packages and building: the deadline is generous.
  wait_until 1500 "monitor question (./run as $who)" row_has 24 "Type C for COLOR monitor"
  log "./run as $who: the monitor question"
  keys C
  wait_until 15 "option screen" row_has 5 "OPTION SCREEN"
  has "1 = Run Quillomat" || fail "the option screen lacks '1 = Run Quillomat'"
  keys 1
  wait_until 10 "status screen of the puzzle maker" row_has 1 "VONK STATUS SCREEN"
  keys Escape
  wait_until 10 "option screen after the puzzle maker" row_has 5 "OPTION SCREEN"
  keys X
  # The farewell is written below what the command wrote before VONK.
  wait_until 10 "farewell" has "Thank you for using VONK."
  ended() { [ -s "$WORK/status" ]; }
  wait_until 20 "the end of ./run" ended
  [ "$(cat "$WORK/status")" = 0 ] || fail "./run as $who exited $(cat "$WORK/status")"
  tmx kill-server >/dev/null 2>&1
}

# ---- a user with sudo ----

USER_ROOT=$WORK/user
new_system user /home/pupil
in_root "$USER_ROOT" /bin/sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo' \
  >"$WORK/sudo.log" 2>&1 || fail "cannot install sudo:
$(tail -20 "$WORK/sudo.log")"
# The clone is in place before the user exists: it is given to pupil.
in_root "$USER_ROOT" /bin/sh -c 'useradd -M -d /home/pupil -s /bin/sh pupil &&
  echo "pupil ALL=(ALL) NOPASSWD: ALL" >/etc/sudoers.d/pupil && chmod 0440 /etc/sudoers.d/pupil &&
  chown -R pupil:pupil /home/pupil' || fail "cannot make the user pupil"

log "./run as a user with sudo"
drive_run "$USER_ROOT" pupil
log "./run as a user with sudo: done"
for p in libgtest-dev libgmock-dev libbenchmark-dev clang tmux lintian; do
  ! installed "$USER_ROOT" "$p" || fail "./run installed $p, which only the tests need"
done
for p in g++ make cmake ninja-build dpkg-dev; do
  installed "$USER_ROOT" "$p" || fail "./run did not install $p"
done
built=$(ls "$USER_ROOT/home/pupil/vonk/build/bin" | sort | tr '\n' ' ')
# The two programs and the PDF writer they load when they make a PDF.
[ "$built" = "libvonk-paper.so module vonk " ] || fail "./run built more than the two programs and their PDF writer: $built"
[ -f "$USER_ROOT/home/pupil/vonk/data/ANIMALS.WHL" ] || fail "./run made no data folder with the sample lists"

log "./run test as a user with sudo"
TERM=dumb timeout --kill-after=10 3000 "$WORK/as" pupil "$USER_ROOT" "./run test" </dev/null >"$WORK/test.log" 2>&1
status=$?
[ $status -eq 0 ] || fail "./run test exited $status:
$(tail -60 "$WORK/test.log")"
grep -q "^100% tests passed" "$WORK/test.log" || fail "./run test did not pass every test:
$(tail -40 "$WORK/test.log")"
grep -qE "package_deb .* Passed" "$WORK/test.log" || fail "the package test did not pass inside:
$(grep package_deb "$WORK/test.log")"
log "./run test: $(grep "^100% tests passed" "$WORK/test.log")"
grep -A10 "did not run" "$WORK/test.log" | sed 's/^/  /'

# ---- root without sudo ----

ROOT_ROOT=$WORK/root
new_system root /root
[ ! -e "$ROOT_ROOT/usr/bin/sudo" ] || fail "the root system has sudo"
log "./run as root without sudo"
drive_run "$ROOT_ROOT" root
log "./run as root: done"

echo "PASSED: $SUITE from the base system: ./run as a user with sudo and as root, ./run test as the user ($((SECONDS - START)) s)"
exit 0
