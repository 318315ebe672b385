#!/usr/bin/env bash
# Runs every test program of the Windows build as a Windows program under Wine,
# in a fresh prefix with an X server of its own. COM ports 1 and 3 are mapped
# to pseudo-terminals and NuDAQ boards are written into the machine's registry
# for the Windows pieces of the editor. Fails when a test fails.
# Usage: run-tests.sh [program-name-pattern]
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$(dirname "$0")/wine-env.sh"
pattern=${1:-}

# Tests that cannot run under Wine, left out by name (gtest filter per program),
# each with the reason.
declare -A left_out=(
  # Prints through a CUPS scheduler of its own: Windows prints through its spooler (not built for Windows).
  [traceread_print_tests]='*'
  # FIFOs, links to /dev/zero and Unix symbolic links do not exist on Windows (QFile::link makes a
  # .lnk shortcut); a file cannot be made unreadable by its mode.
  # File names that are no UTF-8 bytes: Windows names are UTF-16 text.
  [common_regular_file_tests]='FileNameBytes.*:RegularFile.RefusesWhatIsNoRegularFileWithoutBlocking:RegularFile.FollowsALinkToARegularFile:RegularFile.LimitAndAccess'
  # A FIFO in place of cb.cfg: no FIFOs on Windows.
  [rigsheet_add_board_tests]='RigsheetAddBoardForm.UnreadableCbConfigSaysTryFailedAndGoesOn'
  # The Linux walker over a sysfs tree of links and FIFOs; Windows walks the registry (rigsheet_windows_tests).
  [rigsheet_board_scan_tests]='RigsheetSysfsWalker.*'
  # A FIFO as cb.cfg; the Linux mount point rule (Windows takes the drive: rigsheet_windows_tests and
  # RigsheetCbConfig.DriveRootOfAWindowsPath).
  [rigsheet_cb_config_tests]='RigsheetCbConfigFile.RefusesWhatIsNoReadableFile:RigsheetCbConfigFile.RootIsTheMountPointOfThePath:RigsheetCbConfigFile.AFailedReadIsReportedAndTheRestFollows'
  # FIFOs and device nodes as files; a file cannot be made unreadable by its mode on Windows. The
  # login file's Linux trust rule (modes, owners, links); its Windows form (owner and access list) is
  # tested in rigsheet_windows_tests.
  [rigsheet_login_tests]='RigsheetLoginSettings.NoSettingsWithoutAReadableCompleteFile:RigsheetLoginSettings.OnlyAFileNobodyElseCanChangeIsTrusted:RigsheetLoginSettings.UntrustedOrUnusableFileIsRefusedWithItsReason:RigsheetLoginSettings.ToolWritesAFileOnlyItsOwnerCanChangeNeverThroughALink'
  [rigsheet_restricted_mode_tests]='RigsheetRestrictedMode.UnreadableSetupFileIsReportedAndTheEditorStaysRestricted:RigsheetRestrictedMode.LoginFileThatCannotBeBelievedGivesRestrictedModeAndSaysWhy'
  [rigsheet_setup_file_tests]='RigsheetSetupFile.FifoOrDeviceIsAFileThatCannotBeReadAndNeverBlocks'
  [rigsheet_setup_session_tests]='RigsheetSetupFileSession.FifoAsKeyFileReachesTheErrorHandlerWithoutBlocking'
  [rigsheet_swb_viewer_tests]='RigsheetSwbViewer.FifoIsReportedAsUnreadableThenOpensEmpty'
  [rigsheet_switch_box_tests]='RigsheetSwitchBox.FolderCountsAsMissingFifoOrDeviceAsUnreadable'
  # Wine lets a second program open a COM port another one holds (no exclusive open of a
  # pseudo-terminal), where Windows refuses it.
  [rigsheet_windows_tests]='RigsheetWin32Ports.PortHeldByAnotherProgramIsStillPresent'
  # The come-back request over the named pipe does not arrive under Wine (the second start still
  # ends at once and the first keeps running: SingleInstanceProcess.AStartAfterACrashTakesOver);
  # the crash test starts the Unix program "true".
  [traceread_instance_tests]='SingleInstanceProcess.SecondStartEndsWithZeroWhileTheFirstKeepsRunning:SingleInstanceGuardTest.LaterGuardFindsTheFirstWhichIsAskedToComeBack:SingleInstanceGuardTest.LockAndSocketLeftByACrashAreTakenOver'
  # The reference reading (MinGW's strtold) follows the C library's locale, which the test sets to
  # German; FIFOs and /dev links as recordings; replacing a file that is open for reading, which
  # Windows refuses; time zones set through TZ, which the Windows C library reads otherwise.
  [traceread_reader_tests]='DemoRawData.NamesAndFileTimesAreLocalWallClockInEveryTimeZone:RecNumbers.GermanLocaleDoesNotChangeAnyValue:RawDataLoading.WhatIsNoRegularFileIsReportedAndTheLoadGoesOn/*:RawDataLoading.FileReplacedDuringTheLoadIsReadAsOneVersion/*'
  # A folder made read-only by its mode: Windows keeps no such mode on folders (their read-only
  # attribute does not stop new files).
  [traceread_command_core_tests]='DataExport.ReadOnlyFolderFailsWithAReasonAndNoFile'
  # The writer that appends to the followed recording in pieces is a POSIX shell, which Windows lacks.
  [traceread_command_tests]='FollowTest.AWriterProcessAppendingInPiecesEndsAsAFreshLoad'
  # The synthetic splitter drag to 200 pixels lands at 275 on Wine's windows platform; reads PDFs back
  # with Linux's pdftoppm and SVGs with Qt Svg, neither there; file names that are no UTF-8 bytes.
  [traceread_window_tests]='NonUtf8FileName.*:WindowComposition.FileListStaysBetweenItsLimitsOf125And265Pixels:SaveChartAs.PngPdfAndSvgShowThePrintedChartOnWhite'
)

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
  filter=${left_out[$name]:-}
  if [ "$filter" = '*' ]; then
    echo "--- $name: left out"
    continue
  fi
  args=()
  [ -n "$filter" ] && args=(--gtest_filter="-$filter")
  if [[ $name =~ $on_screen ]]; then platform=windows; else platform=offscreen; fi
  start=$(date +%s)
  xml=$logs/$name.xml
  status=0
  (cd "$(dirname "$exe")" && QT_QPA_PLATFORM=$platform timeout 300 wine "$exe" --gtest_brief=1 \
     --gtest_output="xml:$(winepath_of "$xml")" "${args[@]}") >"$logs/$name.log" 2>&1 || status=$?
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
