#!/usr/bin/env bash
# Runs every test program of the Windows build as a Windows program under Wine,
# in a fresh prefix with an X server of its own. COM ports 1 and 3 are mapped
# to pseudo-terminals and NuDAQ boards are written into the machine's registry
# for the Windows pieces of the editor. Each program runs whole: a test of what
# Windows or Wine lacks skips itself there, saying why. Fails when a test fails.
# Usage: run-tests.sh [program-name-pattern]
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$(dirname "$0")/wine-env.sh"
pattern=${1:-}

# Tests whose text or windows matter run with the windows platform under Xvfb
# (offscreen draws no glyphs under Wine); the others run offscreen.
on_screen='^(common_tests|common_pos_float_edit_tests|dosimix_window_tests|traceread_window_tests|traceread_chart_tests|traceread_instance_tests|rigsheet_.*(window|viewer|session|board|editor|password|restricted|add_board|com_port).*)$'

start_xvfb
make_wine_prefix

# COM ports: only the test's own, each a pseudo-terminal held open by socat.
rm -f "$WINEPREFIX"/dosdevices/com*
WINE_EXTRA_PIDS=
for port in 1 3; do
  socat "pty,raw,echo=0,link=$WINE_WORK/pty$port" "pty,raw,echo=0" 2>/dev/null &
  WINE_EXTRA_PIDS="$WINE_EXTRA_PIDS $!"
  for i in $(seq 50); do [ -e "$WINE_WORK/pty$port" ] && break; sleep 0.1; done
  ln -s "$(readlink -f "$WINE_WORK/pty$port")" "$WINEPREFIX/dosdevices/com$port"
done
export RIGSHEET_TEST_COM_PORTS=1,3

# Boards in the machine's registry: two running PCI7256, a PCI9111 that is not running.
pci='HKLM\SYSTEM\CurrentControlSet\Enum\PCI'
add_board() {  # kind instance service running
  wine reg add "$pci\\$1\\$2" /v Class /t REG_SZ /d NUDAQ /f >/dev/null
  wine reg add "$pci\\$1\\$2" /v Service /t REG_SZ /d "$3" /f >/dev/null
  [ "$4" = running ] && wine reg add "$pci\\$1\\$2\\Control" /f >/dev/null
  return 0
}
add_board 'VEN_144A&DEV_7256&SUBSYS_7256144A&REV_00' '4&1A2B3C&0&00E0' PCI7256 running
add_board 'VEN_144A&DEV_7256&SUBSYS_7256144A&REV_00' '4&1A2B3C&0&00E8' PCI7256 running
add_board 'VEN_144A&DEV_9111&SUBSYS_9111144A&REV_00' '4&1A2B3C&0&00F0' PCI9111 stopped
export RIGSHEET_TEST_REGISTRY_BOARDS=1

# The demo recordings the reader's tests read, made as the Linux build makes them beside the viewer.
rm -rf "$WINDOWS_BUILD_DIR/traceread/RawData"
QT_QPA_PLATFORM=offscreen wine "$WINDOWS_BUILD_DIR/traceread/traceread_demo_data.exe" write \
  "$(winepath_of "$WINDOWS_BUILD_DIR/traceread/RawData")"

logs=$WINDOWS_BUILD_DIR/test-logs
rm -rf "$logs"
mkdir -p "$logs"
failed=()
passed=0
while IFS= read -r exe; do
  name=$(basename "$exe" .exe)
  [ -n "$pattern" ] && ! [[ $name =~ $pattern ]] && continue
  if [[ $name =~ $on_screen ]]; then platform=windows; else platform=offscreen; fi
  start=$(date +%s)
  xml=$logs/$name.xml
  status=0
  (cd "$(dirname "$exe")" && QT_QPA_PLATFORM=$platform timeout 300 wine "$exe" --gtest_brief=1 \
     --gtest_output="xml:$(winepath_of "$xml")") >"$logs/$name.log" 2>&1 || status=$?
  if [ $status -eq 0 ]; then
    passed=$((passed + 1))
    echo "ok  $name ($platform, $(($(date +%s) - start)) s)"
  elif [ $status -ne 124 ] && [ -s "$xml" ] && grep -q '<testsuites [^>]*failures="0" [^>]*errors="0"' "$xml"; then
    # Under Wine a program now and then faults while it ends, after every test has passed.
    passed=$((passed + 1))
    echo "ok  $name ($platform, $(($(date +%s) - start)) s; every test passed, then it ended with status $status)"
  else
    failed+=("$name")
    echo "FAIL $name ($platform, $(($(date +%s) - start)) s)"
    cat "$logs/$name.log"
  fi
done < <(find "$WINDOWS_BUILD_DIR" -name '*_tests.exe' | sort)

echo "Windows tests: $passed programs passed, ${#failed[@]} failed ${failed[*]:-}"
[ ${#failed[@]} -eq 0 ]
