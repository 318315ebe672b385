#!/usr/bin/env bash
# The Windows leg of CI: cross-builds the programs and their tests with MinGW
# (libraries first, when not yet built), runs the tests under Wine, builds the
# NSIS installer and tries it under Wine. Fails when any step fails.
set -euo pipefail
cd "$(dirname "$0")/.."
step() {
  local name=$1 start
  shift
  start=$(date +%s)
  echo "=== Windows: $name"
  "$@"
  echo "=== Windows: $name took $(($(date +%s) - start)) s"
}
step "libraries" scripts/windows/build-deps.sh
step "cross build" scripts/windows/build.sh
step "tests under Wine" scripts/windows/run-tests.sh
step "installer" scripts/windows/make-installer.sh
step "installer under Wine" scripts/windows/installer-test.sh
