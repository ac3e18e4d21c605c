#!/bin/bash
# A puzzle printed through a CUPS queue that writes PDF files: the real
# programs in a real terminal (tmux on a private socket, 80 x 25), driven as
# a user drives them, with VONK_PRINTER='|lp -d QUEUE', then with
# VONK_PRINTER='pdf|lp -d QUEUE'.
#
#   print_to_cups.sh VONK_BINARY SAMPLES_FOLDER
#
# Checks that the job CUPS received is one continuous-feed page (66 lines
# of UTF-8 ending in CR LF, the heading on line 7, the 22 screen rows on
# lines 13 to 34 as the terminal shows them) and that cups-pdf made a PDF
# of one page or more; then that ESC in the pause prompt stops a second
# print run and CUPS gets only what was printed up to there. Then two
# copies printed as PDF: CUPS gets a PDF of two pages whose text reads back
# with pdftotext (the heading and every screen row), and cups-pdf makes a
# PDF of two pages of it. cups-pdf's filter chain turns the PDF into
# PostScript and back through Ghostscript, which leaves no fonts and so no
# text in the file it writes; its pages are checked as pictures instead:
# rendered in grey, each shows the printed lines of the page VONK sent.
#
# Exits 77 (skipped) when CUPS, the cups-pdf backend, poppler's pdfinfo and
# pdftotext or tmux is missing, or when not run as root (adding a queue and reading the
# spooled job need it). Every wait has a deadline; the queue, the terminal
# session and the temporary files are removed however the test ends.
set -u
export PATH="$PATH:/usr/sbin:/sbin"
export LC_ALL=C.UTF-8

SKIP=77
VONK=${1:?usage: print_to_cups.sh VONK_BINARY SAMPLES_FOLDER}
SAMPLES=${2:?usage: print_to_cups.sh VONK_BINARY SAMPLES_FOLDER}
PPD_MODEL=lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd
HEADING="                            *** WORD SEARCH PUZZLE ***"

skip() { echo "SKIPPED: $*"; exit $SKIP; }
for tool in cupsd lpadmin lpstat lp cancel pdfinfo pdftotext pdftoppm python3 tmux flock; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "the cups-pdf backend is not installed"
[ "$(id -u)" = 0 ] || skip "needs root to add a queue and read the spooled job"
[ -x "$VONK" ] || { echo "FAIL: no program at $VONK"; exit 1; }
VONK=$(realpath "$VONK")
SAMPLES=$(realpath "$SAMPLES")

# One run at a time on this machine, whichever build it comes from: a run
# that started the scheduler stops it at its end, under any other run.
exec 9>/tmp/vonk-cups-test.lock
flock -w 300 9 || skip "another run of this test holds /tmp/vonk-cups-test.lock"

QUEUE=vonk-test-$$
SOCKET=vonk-cups-$$
DATA=$(mktemp -d /tmp/vonk-cups-XXXXXX)
MARK=$DATA/.started
STARTED_CUPSD=
QUEUE_ADDED=
PDFS=()

tmx() { tmux -L "$SOCKET" -f /dev/null "$@"; }

# cups-pdf writes into the job owner's PDF folder, or ANONYMOUS, naming the
# file after the job's title: the PDFs of this run's text jobs, or with
# "pdf" of its PDF job. Only this run's are ever looked at or removed, so
# that runs of the test side by side leave each other's files alone.
TEXT_TITLE=vonk-test-$$
PDF_TITLE=vonk-pdf-$$
new_pdfs() {
  local title=$TEXT_TITLE
  [ "${1:-}" = pdf ] && title=$PDF_TITLE
  find "$HOME/PDF" "$(getent passwd "$(id -un)" | cut -d: -f6)/PDF" /var/spool/cups-pdf/ANONYMOUS \
    -maxdepth 1 -name "$title*.pdf" -newer "$MARK" 2>/dev/null | sort -u
}

cleanup() {
  tmx kill-server >/dev/null 2>&1
  if [ -n "$QUEUE_ADDED" ]; then
    cancel -a "$QUEUE" >/dev/null 2>&1
    lpadmin -x "$QUEUE" >/dev/null 2>&1
  fi
  # The PDFs of this run: those seen, and any that came in late.
  [ -e "$MARK" ] && mapfile -t -O "${#PDFS[@]}" PDFS < <(new_pdfs; new_pdfs pdf)
  for pdf in "${PDFS[@]}"; do rm -f -- "$pdf"; done
  if [ -n "$STARTED_CUPSD" ]; then
    kill "$STARTED_CUPSD" 2>/dev/null
    wait "$STARTED_CUPSD" 2>/dev/null
  fi
  rm -rf -- "$DATA"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

screen() { tmx capture-pane -p -t vonk 2>/dev/null; }
fail() {
  echo "FAIL: $*"
  echo "---- the terminal ----"
  screen
  echo "----------------------"
  exit 1
}
# wait_until SECONDS WHAT COMMAND...: polls COMMAND until it succeeds.
wait_until() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@"; do
    if screen | grep -qF "ERROR ->"; then fail "an error screen while waiting for $what"; fi
    ((SECONDS < end)) || fail "no $what within $limit s"
    sleep 0.1
  done
}
row_has() { screen | sed -n "${1}p" | grep -qF -- "$2"; }
row_starts() { screen | sed -n "${1}p" | grep -q "^$2"; }
has() { screen | grep -qF -- "$1"; }
keys() { tmx send-keys -t vonk "$@"; }

# ---- a scheduler and a queue ----

scheduler_runs() { lpstat -r 2>/dev/null | grep -q "is running"; }
queue_enabled() { lpstat -p "$QUEUE" 2>/dev/null | grep -q enabled; }
if ! scheduler_runs; then
  # Debian's configuration listens on localhost and the local socket only.
  cupsd -f >"$DATA/cupsd.log" 2>&1 &
  STARTED_CUPSD=$!
  scheduler_up() { scheduler_runs || { kill -0 "$STARTED_CUPSD" 2>/dev/null || fail "cupsd ended: $(cat "$DATA/cupsd.log")"; false; }; }
  wait_until 20 "CUPS scheduler" scheduler_up
fi
lpadmin -p "$QUEUE" -v cups-pdf:/ -E -m "$PPD_MODEL" 2>/dev/null || fail "cannot add the queue $QUEUE"
QUEUE_ADDED=1
wait_until 10 "queue $QUEUE" queue_enabled

# ---- the programs in a terminal ----

cp "$SAMPLES"/* "$DATA"/ || fail "cannot copy the sample lists"
printf '1\r\n' >"$DATA/PSWITCH.DAT"  # continuous feed
touch "$MARK"
tmx new-session -d -x 80 -y 25 -s vonk \
  "cd '$DATA' && VONK_PRINTER='|lp -d $QUEUE -t $TEXT_TITLE' TERM=xterm-256color exec '$VONK'" ||
  fail "cannot start tmux"
tmx set-option -t vonk remain-on-exit on >/dev/null

wait_until 10 "monitor question" row_has 24 "Type C for COLOR monitor"
keys C
wait_until 20 "option screen" row_has 5 "OPTION SCREEN"
keys 1
wait_until 10 "status screen" row_has 1 "VONK STATUS SCREEN"
keys F3
wait_until 10 "list directory" has "WORD LIST DIRECTORY"
keys Enter
wait_until 10 "grid question" has "Type 1 for standard box shaped grid."
keys 1
wait_until 30 "action menu" row_starts 23 "P=PRINT"
screen | sed -n 1,22p | sed 's/ *$//' >"$DATA/shown"

completed_jobs() { lpstat -W completed -o "$QUEUE" 2>/dev/null | awk '{print $1}'; }
job_count_is() { [ "$(completed_jobs | wc -l)" -eq "$1" ]; }
# The spooled data of the newest completed job, its first document.
spooled() {
  local id
  id=$(completed_jobs | sed 's/.*-//' | sort -n | tail -1)
  printf '/var/spool/cups/d%05d-001' "$id"
}
# Lines of a file that end in CR LF; fails on a bare LF or a tail without one.
crlf_lines() {
  local f=$1
  local lf crlf
  lf=$(tr -cd '\n' <"$f" | wc -c)
  crlf=$(grep -c $'\r$' "$f")
  [ "$lf" -eq "$crlf" ] || fail "$f: $((lf - crlf)) lines end in LF alone"
  [ -z "$(tail -c 2 "$f" | tr -d '\r\n')" ] || fail "$f: bytes after the last line end"
  echo "$lf"
}

# ---- one copy ----

keys P
wait_until 10 "copies question" row_has 23 "How many copies?"
keys 1 Enter
wait_until 30 "completed job" job_count_is 1
wait_until 10 "action menu after printing" row_starts 23 "P=PRINT"

JOB=$(spooled)
[ -r "$JOB" ] || fail "CUPS kept no data of the job ($JOB); PreserveJobFiles may be off"
lines=$(crlf_lines "$JOB")
[ "$lines" -eq 66 ] || fail "the job has $lines lines, not 66"
tr -d '\r' <"$JOB" >"$DATA/page"
[ "$(sed -n 7p "$DATA/page")" = "$HEADING" ] || fail "line 7 is not the heading: '$(sed -n 7p "$DATA/page")'"
sed -n 13,34p "$DATA/page" | sed 's/ *$//' >"$DATA/printed"
diff -u "$DATA/shown" "$DATA/printed" >"$DATA/diff" || fail "printed rows differ from the screen:
$(cat "$DATA/diff")"
while IFS= read -r row; do
  [ "${#row}" -eq 80 ] || fail "a screen row is not 80 characters: '$row'"
done < <(sed -n 13,34p "$DATA/page")
[ -z "$(sed -n '1,6p;8,12p;35,39p' "$DATA/page" | tr -d '\n')" ] || fail "text where empty lines belong"

have_pdf() { [ -n "$(new_pdfs)" ]; }
wait_until 30 "PDF from cups-pdf" have_pdf
mapfile -t PDFS < <(new_pdfs)
pages=$(pdfinfo "${PDFS[0]}" 2>/dev/null | awk '/^Pages:/ {print $2}')
[ "${pages:-0}" -ge 1 ] || fail "${PDFS[0]} has no pages"

# ---- a run stopped in the pause prompt ----

# The space bar is typed ahead with the answer: the first keyboard check,
# after the first 4 empty lines, finds it and pauses; ESC stops there.
keys P
wait_until 10 "copies question" row_has 23 "How many copies?"
keys 3 Enter Space
wait_until 10 "pause prompt" row_has 23 "Press ENTER to RESUME printing, or press ESC to STOP printing."
keys Escape
wait_until 30 "second completed job" job_count_is 2
wait_until 10 "action menu after the stop" row_starts 23 "P=PRINT"
JOB=$(spooled)
[ -r "$JOB" ] || fail "CUPS kept no data of the second job"
[ "$(od -An -c "$JOB" | tr -s ' \n' ' ')" = " \r \n \r \n \r \n \r \n " ] ||
  fail "the stopped job is not the first 4 empty lines: $(od -c "$JOB" | head -3)"

# ---- two copies as PDF ----

tmx kill-session -t vonk >/dev/null 2>&1
rm -f "$DATA/shown"
tmx new-session -d -x 80 -y 25 -s vonk \
  "cd '$DATA' && VONK_PRINTER='pdf|lp -d $QUEUE -t $PDF_TITLE' TERM=xterm-256color exec '$VONK'" ||
  fail "cannot start tmux again"
tmx set-option -t vonk remain-on-exit on >/dev/null
wait_until 10 "monitor question" row_has 24 "Type C for COLOR monitor"
keys C
wait_until 20 "option screen" row_has 5 "OPTION SCREEN"
keys 1
wait_until 10 "status screen" row_has 1 "VONK STATUS SCREEN"
keys F3
wait_until 10 "list directory" has "WORD LIST DIRECTORY"
keys Enter
wait_until 10 "grid question" has "Type 1 for standard box shaped grid."
keys 1
wait_until 30 "action menu" row_starts 23 "P=PRINT"
screen | sed -n 1,22p | sed 's/ *$//' >"$DATA/shown"
keys P
wait_until 10 "copies question" row_has 23 "How many copies?"
keys 2 Enter
wait_until 30 "completed PDF job" job_count_is 3
wait_until 10 "action menu after printing" row_starts 23 "P=PRINT"

JOB=$(spooled)
[ "$(head -c 5 "$JOB")" = "%PDF-" ] || fail "CUPS did not get a PDF: $(head -c 40 "$JOB" | od -c | head -2)"
sent=$(pdfinfo "$JOB" 2>/dev/null | awk '/^Pages:/ {print $2}')
[ "${sent:-0}" -eq 2 ] || fail "the PDF sent to CUPS has ${sent:-no} pages, not 2"

# Runs of blanks are one blank in both, since the layout of the text read
# back need not keep every column.
squeeze() { sed 's/  */ /g; s/^ //; s/ $//' | grep -v '^$'; }
for page in 1 2; do
  pdftotext -layout -f $page -l $page "$JOB" "$DATA/read-$page" || fail "pdftotext cannot read page $page of the job"
  squeeze <"$DATA/read-$page" >"$DATA/read-$page.plain"
  grep -qxF "*** WORD SEARCH PUZZLE ***" "$DATA/read-$page.plain" || fail "page $page reads back without the heading:
$(head -20 "$DATA/read-$page")"
  while IFS= read -r row; do
    grep -qxF -- "$row" "$DATA/read-$page.plain" || fail "page $page: the screen row '$row' does not read back:
$(cat "$DATA/read-$page")"
  done < <(squeeze <"$DATA/shown")
done

have_pdf_of_pdf() { [ -n "$(new_pdfs pdf)" ]; }
wait_until 30 "PDF from cups-pdf of the PDF job" have_pdf_of_pdf
MADE=$(new_pdfs pdf | head -1)
PDFS+=("$MADE")
OUT=$DATA/out.pdf
sleep 1  # cups-pdf may still be writing it
cp "$MADE" "$OUT" || fail "cannot take $MADE"
pages=$(pdfinfo "$OUT" 2>/dev/null | awk '/^Pages:/ {print $2}')
[ "${pages:-0}" -eq 2 ] || fail "cups-pdf made ${pages:-no} pages of the 2 printed ones"
pdftoppm -r 50 -gray "$JOB" "$DATA/sent" && pdftoppm -r 50 -gray "$OUT" "$DATA/made" || fail "cannot render the PDFs"
# The printed lines show as bands of ink across the page: cups-pdf's pages
# must have as many as the pages sent, and about as much ink. (They are
# scaled a little to the queue's printable area, so the pixels themselves
# do not line up.)
python3 - "$DATA" <<'PY' || fail "the pages cups-pdf made do not look like the pages sent"
import sys
def look(path):
    data = open(path, "rb").read()
    magic, w, h, depth, rest = data.split(maxsplit=4)
    w, h = int(w), int(h)
    pixels = rest[-w * h:]
    # A pixel is ink when it is darker than mid grey.
    rows = [sum(1 for p in pixels[y * w:(y + 1) * w] if p < 128) for y in range(h)]
    bands = sum(1 for y in range(1, h) if rows[y] > 0 and rows[y - 1] == 0)
    return bands, sum(rows) / (w * h)
ok = True
for page in (1, 2):
    sent = look("%s/sent-%d.pgm" % (sys.argv[1], page))
    made = look("%s/made-%d.pgm" % (sys.argv[1], page))
    print("page %d: %d lines of ink sent, %d made; ink %.2f sent, %.2f made" % (page, sent[0], made[0], sent[1], made[1]))
    ok = ok and sent[0] >= 25 and made[0] == sent[0] and 0.7 < made[1] / sent[1] < 1.3
sys.exit(0 if ok else 1)
PY

echo "PASSED: job of 66 lines, the stopped run sent 4 lines; two copies as a PDF of 2 pages that read back, and cups-pdf's 2 pages match them"
exit 0
