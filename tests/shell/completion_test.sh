#!/bin/bash
# The bash completion of sidewise as bash calls it on Tab: the options that
# --help lists, a file after --printer=, and directories (never files) for the
# paths. Usage: completion_test.sh COMPLETION_SCRIPT SIDEWISE_BINARY
set -u
. /usr/share/bash-completion/bash_completion
. "$1"
# The long options as --help lists them: "--no-mouse", "--printer=" (a value
# follows), "--help" of "-h, --help" (the short ones are not offered).
options=$("$2" --help | sed -n 's/^  \(-[A-Za-z], \)\{0,1\}\(--[a-z-]*=\{0,1\}\).*/\2/p')
[ -n "$options" ] || { echo "FAIL: $2 --help lists no option"; exit 1; }
compopt() { :; }  # only readline may set the options of a completion

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir "$root/alpha dir" "$root/beta" "$root/-odd"
touch "$root/gamma.txt" "$root/alpine.txt"
cd "$root" || exit 1

failures=0
passes=0
# expect "WANTED" WORD...: completes the last of the words (the command line as
# bash splits it; LINE is the line as typed, when it differs) and compares the
# sorted candidates with WANTED, one per line.
expect() {
  local wanted=$1
  shift
  COMP_WORDS=(sidewise "$@")
  COMP_CWORD=$(($# ))
  COMP_LINE=${LINE:-"sidewise $*"}
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _sidewise sidewise "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
  if [[ $got == "$(printf '%s\n' "$wanted" | sort)" ]]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    printf 'FAIL: sidewise %s\n  wanted: %s\n  got:    %s\n' "$*" "${wanted//$'\n'/ | }" \
      "${got//$'\n'/ | }"
  fi
}

expect "$options"$'\n--' -
expect '--printer=' --pr
expect $'--no-config\n--no-mouse\n--no-trash' --no
expect '--no-mouse' --no-m
expect $'-odd\nalpha dir\nbeta' ''
expect 'alpha dir' al
expect 'beta' --no-mouse b
expect $'-odd\nalpha dir\nbeta' "$root/beta" ''
# After --printer= the word is split at "=", as bash does; a file or a
# directory on the way to one.
LINE='sidewise --printer=al' expect $'alpha dir\nalpine.txt' --printer = al
LINE='sidewise --printer=ga' expect 'gamma.txt' --printer = ga
LINE='sidewise --choose-dir=ga' expect 'gamma.txt' --choose-dir = ga
LINE='sidewise --config=ga' expect 'gamma.txt' --config = ga
# After --time-tolerance= comes a number: neither files nor directories.
LINE='sidewise --time-tolerance=' expect '' --time-tolerance = ''
LINE='sidewise --time-tolerance=al' expect '' --time-tolerance = al
expect '--ignore-hour-shift' --ig
expect '--choose-dir=' --ch
# After "--" a word that begins with "-" is a path.
expect '-odd' -- -o

echo "completion: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
