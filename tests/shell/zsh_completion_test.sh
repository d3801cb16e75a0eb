#!/bin/sh
# The zsh completion of sidewise: zsh reads it without a syntax error, and it
# offers the options that --help lists, no more and no fewer.
# Usage: zsh_completion_test.sh COMPLETION_SCRIPT SIDEWISE_BINARY
set -u
if ! command -v zsh >/dev/null 2>&1; then
  echo "zsh is not installed: skipped"
  exit 77
fi
zsh -n "$1" || { echo "FAIL: zsh cannot read $1"; exit 1; }
# The options as --help lists them ("--printer=", "-h" and "--help" of "-h, --help").
help_options=$("$2" --help | sed -n 's/^  \(-[A-Za-z]\)\{0,1\}\(, \)\{0,1\}\(--[a-z-]*=\{0,1\}\).*/\1 \3/p' |
  tr ' ' '\n' | sed '/^$/d' | sort -u)
[ -n "$help_options" ] || { echo "FAIL: $2 --help lists no option"; exit 1; }
# The options of the completion: each spec's name ("*" before it: repeatable),
# "{-h,--help}" as two.
offered=$(grep -o -e "'\*\{0,1\}--[a-z-]*=\{0,1\}\[" -e '{-[A-Za-z],--[a-z-]*}' "$1" |
  tr -d "'[{}*" | tr ',' '\n' | sort -u)
if [ "$help_options" != "$offered" ]; then
  printf 'FAIL: --help lists:\n%s\nthe zsh completion offers:\n%s\n' "$help_options" "$offered"
  echo "zsh completion: 0 passed, 1 failed"
  exit 1
fi
echo "zsh completion: 2 passed, 0 failed"
