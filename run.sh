#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts one program on the demo
# data shipped in the repository.  Usage: ./run.sh [traceread|dosimix|rigsheet]
set -euo pipefail
cd "$(dirname "$0")"

program="${1:-traceread}"
case "$program" in
  traceread|dosimix|rigsheet) ;;
  *) echo "usage: $0 [traceread|dosimix|rigsheet]" >&2; exit 2 ;;
esac

./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target "$program"

# Rigsheet reads its set-up file from the current folder: start it beside its demo Key.ini.
cd "build/release/$program"
exec "./$program"
