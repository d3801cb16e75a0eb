# Bash completion for sidewise: its options, a file or device after
# --printer=, --config= and --choose-dir=, nothing after --time-tolerance=,
# --exclude= and --rsh=, and directories for the two paths.

_sidewise() {
  local cur prev words cword split
  _init_completion -s || return

  if [[ $prev == --printer || $prev == --choose-dir || $prev == --config ]] && $split; then
    _filedir
    return
  fi
  # A number of seconds: nothing to offer.
  [[ $prev == --time-tolerance ]] && $split && return
  # A pattern or a command line: nothing to offer.
  [[ $prev == --exclude || $prev == --rsh ]] && $split && return

  local i
  for ((i = 1; i < cword; i++)); do
    if [[ ${words[i]} == -- ]]; then
      _filedir -d
      return
    fi
  done

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '--help --version --no-mouse --tree --printer= --time-tolerance= --ignore-hour-shift --no-trash --exclude= --rsh= --config= --no-config --choose-dir= --' -- "$cur"))
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi
  _filedir -d
}
complete -F _sidewise sidewise
