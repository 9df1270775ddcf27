#!/usr/bin/env bash
# Checks that the C++ files changed since a base commit are formatted as
# .clang-format says. Changes nothing; `clang-format -i FILE...` fixes them.
#
#   scripts/check-format.sh [BASE]
#
# Changed means: different in the working tree from BASE, or new and not yet
# added. Without BASE: the merge base with origin/main when HEAD is not on it,
# else HEAD~1. CI runs on a clean checkout of main, so there it checks the
# files of the last commit; files nobody touched are never judged.
# CLANG_FORMAT names another clang-format binary.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  -h | --help)
    sed -n '2,11s/^# \{0,1\}//p' "$0"
    exit 0
    ;;
esac
[ $# -le 1 ] || { echo "usage: scripts/check-format.sh [BASE]" >&2; exit 2; }

clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "check-format: $clang_format not found (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if [ ! -f .clang-format ]; then
  echo "check-format: no .clang-format at the top of the tree" >&2
  exit 1
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check-format: not a git checkout, nothing to compare with; skipped" >&2
  exit 0
fi

empty_tree=$(git hash-object -t tree /dev/null)
base=${1:-}
if [ -z "$base" ]; then
  head=$(git rev-parse -q --verify 'HEAD^{commit}' || true)
  merge_base=$(git merge-base HEAD origin/main 2>/dev/null || true)
  if [ -z "$head" ]; then
    base=$empty_tree  # no commit yet: every file is new
  elif [ -n "$merge_base" ] && [ "$merge_base" != "$head" ]; then
    base=$merge_base
  elif git rev-parse -q --verify 'HEAD~1^{commit}' >/dev/null; then
    base=HEAD~1
  elif [ "$(git rev-parse --is-shallow-repository)" = true ]; then
    echo "check-format: shallow clone without the parent of HEAD; skipped (pass a BASE, or fetch deeper)" >&2
    exit 0
  else
    base=$empty_tree  # the first commit: all of it is new
  fi
fi
if ! git rev-parse -q --verify "$base^{tree}" >/dev/null; then
  echo "check-format: unknown base \"$base\"" >&2
  exit 2
fi

files=()
while IFS= read -r -d '' f; do
  case "$f" in
    *.cpp | *.cc | *.cxx | *.h | *.hh | *.hpp) [ -f "$f" ] && files+=("$f") ;;
  esac
done < <(git diff -z --name-only --no-renames --diff-filter=d "$base" -- && git ls-files -z --others --exclude-standard)

if [ "$base" = "$empty_tree" ]; then
  shown="the empty tree"
else
  shown=$(git log -1 --format='%h (%s)' "$base" 2>/dev/null || echo "$base")
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ file changed since $shown"
  exit 0
fi

bad=()
for f in "${files[@]}"; do
  if ! out=$("$clang_format" --dry-run -Werror --ferror-limit=3 --style=file "$f" 2>&1); then
    bad+=("$f")
    printf '%s\n' "$out" >&2
  fi
done

if [ ${#bad[@]} -gt 0 ]; then
  echo "check-format: ${#bad[@]} of ${#files[@]} C++ files changed since $shown are not formatted; fix with:" >&2
  echo "  $clang_format -i ${bad[*]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} C++ files changed since $shown are formatted"
