#!/usr/bin/env bash
# scripts/check-layers passes on the tree and fails on each kind of fault,
# each made in a temporary copy of src.
set -euo pipefail
source_dir="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$source_dir/scripts/check-layers" "$source_dir" >/dev/null

expect_refused() {
  local what="$1" file="$2" line="$3"
  rm -rf "$work/src" && cp -r "$source_dir/src" "$work/src"
  echo "$line" >>"$work/src/$file"
  if out=$("$source_dir/scripts/check-layers" "$work"); then
    echo "not refused: $what"; exit 1
  fi
  grep -q "$file" <<<"$out" || { echo "refused without naming $file: $out"; exit 1; }
}
expect_refused "an upward include" values/date.h '#include "answers/answer_value.h"'
expect_refused "the application layer from the flow" interview/interview_flow.cpp '#include "app/page_model.h"'
expect_refused "Qt in the template layer" template/fields.cpp '#include <QString>'
expect_refused "widgets in the document" document/composition.cpp '#include <QWidget>'
echo "check-layers refuses every fault tried"
