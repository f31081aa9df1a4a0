#!/bin/sh
# expect_status.sh STATUS PATTERN COMMAND [ARG...]: runs COMMAND and fails unless it exits
# with exactly STATUS and its output (stdout and stderr together) has a line matching PATTERN
# (grep -E). So a test tells "problems" (1) from "could not be read" (2) and from a crash.
want=$1
pattern=$2
shift 2
out=$("$@" 2>&1)
got=$?
if [ "$got" -ne "$want" ]; then
  printf '%s\n' "$out"
  echo "expected exit status $want, got $got: $*"
  exit 1
fi
if ! printf '%s\n' "$out" | grep -Eq -- "$pattern"; then
  printf '%s\n' "$out"
  echo "no line matches '$pattern': $*"
  exit 1
fi
