# bash completion of vonk: the commands, their options and the values these
# take, the word lists of the data path the line names (as `vonk lists`
# shows them), and files and folders where a file or a folder goes. zsh
# runs it too, through its bashcompinit (_vonk beside it): it keeps to what
# both shells take (no ${x^^}, mapfile or a variable zsh holds special).

# The options of a command, as its --help names them; one that takes a value
# ends in "=" here.
_vonk_options() {
  case $1 in
    make)
      echo "-p= --path= -g= --grid= -H= --half= -d= --directions= --order= --keep-trying= -w= --words=
            -m= --mark= -s= --seed= -n= --count= -S --solution -f= --format= --paper= -P= --printer=
            -o= --output= --allow-repeats --case= --message= --block= --word-file= --title=
            --instructions= --no-instructions --name-line --sort= --large --font-size= --per-page=
            --keys-per-page= --resolution= --strict -q --quiet -h --help" ;;
    import) echo "-p= --path= -r --replace -h --help" ;;
    lists | show) echo "-p= --path= -h --help" ;;
    samples) echo "-p= --path= -h --help" ;;
  esac
}

# The ready shapes that --grid takes by name.
_vonk_shapes="apple butterfly circle diamond fish heart house moon star tree"

# The words of the line up to the cursor as the shell will pass them, in
# _vonk_words: split at blanks outside quotes, the quotes and backslashes
# taken away (the shell's own words also break at "=" and ":", which a
# data path such as C:\LISTS\ holds). The last is the word at the cursor
# (maybe empty), _vonk_typed that word as typed.
_vonk_split() {
  local line=${COMP_LINE:0:$COMP_POINT} word= typed= quote= c i started=0
  _vonk_words=()
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:$i:1}
    if [[ $quote == "'" ]]; then
      typed+=$c
      if [[ $c == "'" ]]; then quote=; else word+=$c; fi
    elif [[ $quote == '"' ]]; then
      typed+=$c
      if [[ $c == '"' ]]; then
        quote=
      elif [[ $c == '\' && ${line:$((i + 1)):1} == [\$\`\"\\] ]]; then
        ((i++))
        typed+=${line:$i:1}
        word+=${line:$i:1}
      else
        word+=$c
      fi
    elif [[ $c == [[:blank:]] ]]; then
      if ((started)); then _vonk_words+=("$word"); fi
      word= typed= started=0
    else
      started=1
      typed+=$c
      case $c in
        \' | \") quote=$c ;;
        \\)
          ((i++))
          typed+=${line:$i:1}
          word+=${line:$i:1}
          ;;
        *) word+=$c ;;
      esac
    fi
  done
  _vonk_words+=("$word")
  _vonk_typed=$typed
}

# A word with a leading ~ or ~/ as the shell would expand it.
_vonk_home() {
  local w=$1
  if [[ $w == "~" || $w == "~/"* ]]; then w=$HOME${w:1}; fi
  printf '%s' "$w"
}

# Adds the candidates that begin with the word at the cursor ($_vonk_cur,
# without quotes) to COMPREPLY, each less the part of the word that the
# shell keeps (what comes before its own word, such as "--format=").
# With -i the comparison ignores case, as list names do.
_vonk_offer() {
  local fold=0 c kept=${_vonk_typed%"$1"}
  local -u upper cur=$_vonk_cur
  shift
  if [[ $1 == -i ]]; then
    fold=1
    shift
  fi
  for c in "$@"; do
    if ((fold)); then
      upper=$c
      [[ $upper == "$cur"* ]] || continue
    else
      [[ $c == "$_vonk_cur"* ]] || continue
    fi
    COMPREPLY+=("${c#"$kept"}")
  done
}

# The list names of the data path (the current folder without one).
_vonk_lists() {
  local program=$1 datapath=$2
  [[ $program == */* ]] && program=$(_vonk_home "$program")
  if [[ -n $datapath ]]; then
    "$program" lists --path "$datapath" 2>/dev/null
  else
    "$program" lists 2>/dev/null
  fi
}

# compopt -o OPTION where the shell has it (zsh has not).
_vonk_compopt() {
  if type compopt >/dev/null 2>&1; then compopt -o "$1" 2>/dev/null; fi
  return 0
}

# Files (dirs: folders only) that begin with the word the shell completes.
_vonk_files() {
  local what=-f
  [[ $2 == dirs ]] && what=-d
  _vonk_compopt filenames
  local found
  while IFS= read -r found; do COMPREPLY+=("$found"); done < <(compgen "$what" -- "$1")
}

# The values of an option; the part of the word before them is given as
# $3 ("--format=" for --format=js).
_vonk_values() {
  local option=$1 cur=$2 prefix=$3 shellcur=$4 v values=() r
  case $option in
    -p | --path) _vonk_files "$shellcur" dirs; return ;;
    -o | --output | --block) _vonk_files "$shellcur"; return ;;
    --word-file)
      # A file, or - for standard input.
      _vonk_files "$shellcur"
      values=(-)
      ;;
    -g | --grid)
      if [[ $cur == [0-9]*x* ]]; then
        # ROWSxCOLUMNS: the columns of the rows typed.
        for ((v = 5; v <= 23; v++)); do values+=("${cur%%x*}x$v"); done
      elif [[ $cur == [0-9]* ]]; then
        for ((r = 5; r <= 22; r++)); do values+=("${r}x"); done
        _vonk_compopt nospace
      else
        values=(full reduced $_vonk_shapes)
        # A saved puzzle's file gives its shape too.
        _vonk_files "$shellcur"
      fi
      ;;
    -H | --half | -P | --printer) values=(1 2) ;;
    -d | --directions) values=(2 4 8) ;;
    -w | --words) values=(listed letters blanks scrambled) ;;
    -m | --mark) values=(_ .) ;;
    -f | --format) values=(page puz json pdf svg png) ;;
    --paper) values=(a4 letter) ;;
    --order) values=(longest list) ;;
    --case) values=(upper lower) ;;
    --sort) values=(list alpha) ;;
    --per-page | --keys-per-page) values=(1 2 4) ;;
    *) return ;;
  esac
  local full=()
  for v in "${values[@]}"; do full+=("$prefix$v"); done
  _vonk_offer "$shellcur" "${full[@]}"
}

_vonk() {
  COMPREPLY=()
  local shellcur=${COMP_WORDS[COMP_CWORD]}
  # "=" and ":" end the shell's own words: "--format=" is its word "=".
  [[ $shellcur == [=:] ]] && shellcur=
  _vonk_split
  local count=${#_vonk_words[@]}
  _vonk_cur=${_vonk_words[count - 1]}
  local cur=$_vonk_cur program=${_vonk_words[0]}

  if ((count == 2)); then
    if [[ $cur == -* ]]; then
      _vonk_offer "$shellcur" -h --help --version
    else
      _vonk_offer "$shellcur" make import lists show samples help
    fi
    return 0
  fi
  local command=${_vonk_words[1]}
  if [[ $command == help ]]; then
    ((count == 3)) && _vonk_offer "$shellcur" make import lists show samples
    return 0
  fi
  local known
  known=$(_vonk_options "$command")
  [[ -n $known ]] || return 0
  known=${known//$'\n'/ }

  # The words between the command and the cursor: the operands, the data
  # path, and whether the word at the cursor is an option's value.
  local i=2 word name operands=0 datapath= takes= ended=0
  while ((i < count - 1)); do
    word=${_vonk_words[i]}
    ((i++))
    if ((ended)) || [[ $word != -?* ]]; then
      ((operands++))
      continue
    fi
    if [[ $word == -- ]]; then
      ended=1
      continue
    fi
    if [[ $word == --*=* ]]; then
      name=${word%%=*}
      [[ $name == --path ]] && datapath=${word#*=}
      [[ $name == --word-file ]] && ((operands++))
      continue
    fi
    name=${word:0:2}
    [[ $word == --* ]] && name=$word
    [[ " $known " == *" $name= "* ]] || continue
    if [[ $word != --* && ${#word} -gt 2 ]]; then
      [[ $name == -p ]] && datapath=${word:2}
      continue
    fi
    if ((i == count - 1)); then
      takes=$name
    else
      [[ $name == -p || $name == --path ]] && datapath=${_vonk_words[i]}
      # The words of a file stand in for the list.
      [[ $name == --word-file ]] && ((operands++))
      ((i++))
    fi
  done
  datapath=$(_vonk_home "$datapath")

  if [[ -n $takes ]]; then
    _vonk_values "$takes" "$cur" "" "$shellcur"
  elif ((!ended)) && [[ $cur == --*=* ]]; then
    _vonk_values "${cur%%=*}" "${cur#*=}" "${cur%%=*}=" "$shellcur"
  elif ((!ended)) && [[ $cur == -* ]]; then
    local o all=()
    for o in $known; do all+=("${o%=}"); done
    _vonk_offer "$shellcur" "${all[@]}"
  elif ((operands == 0)); then
    case $command in
      make | show)
        local names=() name
        while IFS= read -r name; do names+=("$name"); done < <(_vonk_lists "$program" "$datapath")
        _vonk_offer "$shellcur" -i "${names[@]}"
        ;;
      import) _vonk_files "$shellcur" ;;
    esac
  fi
  return 0
}

complete -F _vonk vonk
