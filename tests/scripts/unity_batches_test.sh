#!/usr/bin/env bash
# The test command's batches (cmake/KivoUnity.cmake) never let a file lean on
# a neighbour's using-directive, using-declaration or alias: a small project
# of three files is built batched, and a file that names what such a line
# brings without a line of its own must fail there as it fails alone.
set -uo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# build NAME WANTED A B C: the three files' bodies; WANTED "builds" or "fails".
build() {
  local name=$1 wanted=$2
  rm -rf "$work/project" "$work/build"
  mkdir -p "$work/project/lib"
  printf '%s\n' "cmake_minimum_required(VERSION 3.25)" "project(UnityBatches CXX)" \
    "include($root/cmake/KivoUnity.cmake)" "add_library(batched STATIC lib/a.cpp lib/b.cpp lib/c.cpp)" \
    "kivo_unity_by_folder(batched lib/a.cpp lib/b.cpp lib/c.cpp)" > "$work/project/CMakeLists.txt"
  printf '%s\n' "#pragma once" "namespace Tool { inline int answer() { return 42; } }" \
    "namespace Other { inline int other() { return 7; } }" > "$work/project/lib/tool.h"
  printf '#include "tool.h"\n%s\n' "$3" > "$work/project/lib/a.cpp"
  printf '#include "tool.h"\n%s\n' "$4" > "$work/project/lib/b.cpp"
  printf '#include "tool.h"\n%s\n' "$5" > "$work/project/lib/c.cpp"
  if ! cmake -S "$work/project" -B "$work/build" -G Ninja -DCMAKE_UNITY_BUILD=ON > "$work/log" 2>&1; then
    echo "FAIL $name: the project was not configured"
    cat "$work/log"
    failed=1
    return
  fi
  local got=builds
  if ! cmake --build "$work/build" > "$work/log" 2>&1; then
    # Only the leaning file's own fault counts, never another failure.
    if grep -qE "(answer|other).* was not declared|.T. has not been declared|.Num. does not name a type" "$work/log"; then
      got=fails
    else
      got="stops for another reason"
    fi
  fi
  if [ "$got" != "$wanted" ]; then
    echo "FAIL $name: the batched build $got, wanted: $wanted"
    cat "$work/log"
    failed=1
  else
    echo "ok   $name"
  fi
}

directive='using namespace Tool;'
build "each file with its directive" builds \
  "$directive int fromA() { return answer(); }" \
  "$directive int fromB() { return answer(); }" \
  "int fromC() { return Tool::answer(); }"
build "a file without the directive after one with it" fails \
  "$directive int fromA() { return answer(); }" \
  "int fromB() { return answer(); }" \
  "int fromC() { return 0; }"
build "a file with another directive after one with it" fails \
  "$directive int fromA() { return answer(); }" \
  "using namespace Other; int fromB() { return answer() + other(); }" \
  "int fromC() { return 0; }"
build "a file without the using-declaration after one with it" fails \
  "using Tool::answer; int fromA() { return answer(); }" \
  "int fromB() { return answer(); }" \
  "int fromC() { return 0; }"
build "a file without the namespace alias after one with it" fails \
  "namespace T = Tool; int fromA() { return T::answer(); }" \
  "int fromB() { return T::answer(); }" \
  "int fromC() { return 0; }"
build "a file without the type alias after one with it" fails \
  "using Num = int; Num fromA() { return 1; }" \
  "Num fromB() { return 2; }" \
  "int fromC() { return 0; }"
build "files whose lines hold their neighbours' build in one batch" builds \
  "using Tool::answer; int fromA() { return answer(); }" \
  "using Tool::answer;
using Other::other; int fromB() { return answer() + other(); }" \
  "int fromC() { return Tool::answer(); }"
exit "$failed"
