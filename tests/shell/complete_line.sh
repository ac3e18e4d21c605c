# complete_line.sh SCRIPT LINE: loads the completion SCRIPT and prints, one a
# line, what it offers for LINE with the cursor at its end. The words of
# COMP_WORDS are made as bash makes them by default: split at blanks, and
# each "=" or ":" a word of its own.
source "$1" || exit 1
COMP_LINE=$2
COMP_POINT=${#COMP_LINE}
COMP_WORDS=()
read -ra parts <<<"$COMP_LINE"
for part in "${parts[@]}"; do
  while [[ $part == *[=:]* ]]; do
    before=${part%%[=:]*}
    [[ -n $before ]] && COMP_WORDS+=("$before")
    COMP_WORDS+=("${part:${#before}:1}")
    part=${part:${#before}+1}
  done
  [[ -n $part ]] && COMP_WORDS+=("$part")
done
[[ -z $COMP_LINE || $COMP_LINE == *[[:blank:]] ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
# The function that the script has bash call for vonk, called as bash calls it.
registered=$(complete -p vonk 2>/dev/null)
[[ $registered == *" -F "* ]] || { echo "the script does not complete vonk with a function" >&2; exit 1; }
function=${registered#* -F }
function=${function%% *}
"$function" vonk "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}"
