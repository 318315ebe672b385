#!/usr/bin/env bash
# Tries the Windows installer under Wine in a fresh prefix, as an
# administrator and an operator would: installs it silently into a folder of
# its own, checks what it installed (files, resources, subsystems, licences,
# registry, the file type of recordings, the commands it ran), asks each
# program for --version and --help with and without a console, starts each
# from its shortcut's folder and a recording through its file type under
# Xvfb, installs again while the viewer runs (refused) and after (an upgrade
# into the same folder), then uninstalls and checks that nothing is left but
# the operators' data.
#
# Wine keeps no access lists, so the grants are checked in the installer's
# log of the commands it ran, not on the folders.
set -euo pipefail
source "$(dirname "$0")/env.sh"
# The installed programs find their DLLs beside them, not through the build's paths.
source "$(dirname "$0")/wine-env.sh"
unset WINEPATH QT_PLUGIN_PATH
installer=$WINDOWS_BUILD_DIR/mercury-utilities-setup.exe
[ -f "$installer" ] || { echo "no installer at $installer" >&2; exit 1; }
version=$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' "$WINDOWS_REPO_ROOT/CMakeLists.txt")

fail() { echo "installer test: $*" >&2; exit 1; }
ok() { echo "ok  $*"; }

start_xvfb
make_wine_prefix
drive_c=$WINEPREFIX/drive_c
# A folder of the administrator's choice (without blanks: Wine would quote
# the /D= argument, which NSIS then does not take).
wininstdir='C:\Instruments\Mercury'
instdir="$drive_c/Instruments/Mercury"
site="$drive_c/ProgramData/Mercury Utilities/Site"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Mercury Utilities"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\MercuryUtilities'
recording_type='MercuryUtilities.Recording'

# reg_value KEY NAME: the value's data as `reg query` shows it (empty NAME: the default value).
reg_value() {
  local args=(/v "$2")
  [ -z "$2" ] && args=(/ve)
  wine reg query "$1" "${args[@]}" 2>/dev/null | tr -d '\r' | sed -n 's/^ *[^ ].*  *REG_[A-Z_]*  *//p' | head -n 1
}
reg_exists() { wine reg query "$1" >/dev/null 2>&1; }

# --- Install --------------------------------------------------------------
status=0
wine "$installer" /S "/D=$wininstdir" || status=$?
wineserver -w
[ $status -eq 0 ] || fail "the installer ended with $status"
for f in traceread.exe dosimix.exe rigsheet.exe rigsheet-passwd.exe swb.ini Qt6Core.dll libsodium-23.dll \
         libQCustomPlotQt6.dll libstdc++-6.dll platforms/qwindows.dll uninstall.exe install.log \
         licences/Licences.txt licences/GPL-3.txt licences/LGPL-3.txt licences/libsodium.txt \
         licences/gcc-runtime.txt licences/mingw-w64.txt; do
  [ -f "$instdir/$f" ] || fail "$f not installed"
done
[ ! -e "$drive_c/Program Files/Mercury Utilities" ] || fail "installed into Program Files, not the folder asked for"
[ -d "$instdir/RawData" ] || fail "no RawData folder"
[ -f "$site/Key.ini" ] || fail "no Key.ini in the site folder"
for link in "Raw Data Viewer" Dosimix "Instrument Set-up" Uninstall; do
  [ -f "$menu/$link.lnk" ] || fail "no Start-menu shortcut $link"
done
grep -q 'GNU GENERAL PUBLIC LICENSE' "$instdir/licences/GPL-3.txt" || fail "GPL-3.txt holds no GPL"
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$instdir/licences/LGPL-3.txt" || fail "LGPL-3.txt holds no LGPL"
grep -q 'ISC License' "$instdir/licences/libsodium.txt" || fail "libsodium.txt holds no ISC licence"
grep -q 'GCC RUNTIME LIBRARY EXCEPTION' "$instdir/licences/gcc-runtime.txt" || fail "no GCC runtime exception"
ok "installed into $wininstdir with its licences"

# The uninstall entry.
expect_reg() {  # key name expected
  local value
  value=$(reg_value "$1" "$2")
  [ "$value" = "$3" ] || fail "$1 ${2:-(default)} is \"$value\", expected \"$3\""
}
expect_reg "$uninstall_key" DisplayName "Mercury Utilities"
expect_reg "$uninstall_key" DisplayVersion "$version"
expect_reg "$uninstall_key" Publisher "Mercury Utilities developers"
expect_reg "$uninstall_key" DisplayIcon "$wininstdir\\traceread.exe,0"
expect_reg "$uninstall_key" InstallLocation "$wininstdir"
expect_reg "$uninstall_key" UninstallString "\"$wininstdir\\uninstall.exe\""
size_kb=$(($(reg_value "$uninstall_key" EstimatedSize)))
installed_kb=$(du -sk --exclude=install.log --exclude=uninstall.exe --exclude=RawData "$instdir" | cut -f1)
[ $((size_kb * 10)) -ge $((installed_kb * 9)) ] && [ $((size_kb * 10)) -le $((installed_kb * 11)) ] ||
  fail "EstimatedSize $size_kb KB, installed $installed_kb KB"
ok "uninstall entry: publisher, icon, version, $size_kb KB"

# The recordings' file type: the viewer opens them, its second icon shows them.
expect_reg 'HKLM\Software\Classes\.rec' "" "$recording_type"
expect_reg "HKLM\\Software\\Classes\\$recording_type\\shell\\open\\command" "" "\"$wininstdir\\traceread.exe\" \"%1\""
expect_reg "HKLM\\Software\\Classes\\$recording_type\\DefaultIcon" "" "$wininstdir\\traceread.exe,1"
reg_exists "HKLM\\Software\\Classes\\.rec\\OpenWithProgids" || fail "the viewer is not offered under Open with"
ok ".rec opens with \"$wininstdir\\traceread.exe\" \"%1\""

# The commands it ran: Users may change exactly RawData and the site folder.
log=$(tr -d '\r' <"$instdir/install.log")
grants=$(grep -F 'icacls' <<<"$log" || true)
expected_grants=$(printf '"C:\\windows\\system32\\icacls.exe" "%s" /grant *S-1-5-32-545:(OI)(CI)M\n' \
  "$wininstdir\\RawData" 'C:\ProgramData\Mercury Utilities\Site')
[ "${grants,,}" = "${expected_grants,,}" ] || fail "the grants in the installer's log:
$grants
expected:
$expected_grants"
[ "$(grep -c '^  exit code 0$' <<<"$log")" -eq 2 ] || fail "a grant failed:
$log"
ok "Users may modify RawData and the site folder (the log's icacls commands)"

# --- What each installed .exe is ----------------------------------------
icon_sizes() {  # exe name: the sizes of the icon, ascending
  wrestool -x -t14 -n "$2" "$1" -o "$WINE_WORK/icon.ico" &&
    icotool -l "$WINE_WORK/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | xargs
}
version_strings() { wrestool -x -R -t16 "$1" | strings -el -n 3 | xargs; }
for program in traceread dosimix rigsheet rigsheet-passwd; do
  exe="$instdir/$program.exe"
  subsystem=$((10#$($MINGW_HOST-objdump -p "$exe" | sed -n 's/^Subsystem\s*\([0-9]*\).*/\1/p')))
  expected=2   # Windows GUI: no console window
  [ $program = rigsheet-passwd ] && expected=3   # console tool
  [ "$subsystem" = "$expected" ] || fail "$program.exe has subsystem $subsystem, expected $expected"
  resources=$(wrestool -l "$exe")
  grep -q -- "--type=14 --name='IDI_ICON1'" <<<"$resources" || fail "$program.exe has no icon IDI_ICON1"
  sizes=$(icon_sizes "$exe" IDI_ICON1)
  [ "$sizes" = "16 20 24 32 40 48 64 256" ] || fail "$program.exe's icon has the sizes $sizes"
  strings=$(version_strings "$exe")
  [[ " $strings " == *" ProductVersion $version "* && " $strings " == *" FileVersion $version "* ]] ||
    fail "$program.exe's version information: $strings"
  manifest=$(wrestool -x -R -t24 "$exe")
  for part in 'level="asInvoker"' 'PerMonitorV2' 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'; do
    grep -qF "$part" <<<"$manifest" || fail "$program.exe's manifest lacks $part"
  done
done
[ "$(icon_sizes "$instdir/traceread.exe" IDI_ICON2)" = "16 20 24 32 40 48 64 256" ] ||
  fail "traceread.exe has no recording icon"
strings=$(version_strings "$installer")
[[ " $strings " == *" ProductVersion $version "* ]] || fail "the installer's version information: $strings"
if $MINGW_HOST-objdump -h "$instdir"/*.exe "$instdir"/*.dll "$instdir"/platforms/*.dll | grep -q '\.debug_'; then
  fail "debug information installed"
fi
ok "subsystems GUI and console; icons, version $version and manifests; no debug information"

# --- --version and --help, never waiting for a message box ----------------
# Without a console (a script's pipes), in a console of cmd, and redirected by cmd.
answer_check() {  # label expected-text output
  grep -qF -- "$2" <<<"$3" || fail "$1: \"$3\" lacks \"$2\""
}
run_answering() {  # output-file command...
  local status=0
  timeout 60 "${@:2}" </dev/null >"$1" 2>&1 || status=$?
  [ $status -ne 124 ] || fail "${*:2} waited (a message box?)"
  [ $status -eq 0 ] || fail "${*:2} ended with $status: $(cat "$1")"
}
out=$WINE_WORK/answer.txt
for program in traceread dosimix rigsheet rigsheet-passwd; do
  exe="$wininstdir\\$program.exe"
  run_answering "$out" wine "$instdir/$program.exe" --version
  answer_check "$program --version without a console" "$program $version" "$(tr -d '\r' <"$out")"
  run_answering "$out" wine "$instdir/$program.exe" --help
  answer_check "$program --help without a console" "-v, --version" "$(tr -d '\r' <"$out")"
  run_answering "$out" wine cmd /c "$exe" --version
  answer_check "$program --version in a console" "$program $version" "$(tr -d '\r' <"$out")"
  run_answering "$out" wine cmd /c "$exe --help > C:\\answer.txt"
  answer_check "$program --help redirected" "-h, --help" "$(tr -d '\r' <"$drive_c/answer.txt")"
done
ok "--version and --help answer with and without a console"

# --- The programs' windows ------------------------------------------------
# Each program from its shortcut's folder, as the Start menu starts it: its
# window must show (the editor first shows its login).
wait_for_window() {  # title: prints the window's id
  local i
  for i in $(seq 60); do
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep . && return 0
    sleep 0.5
  done
  return 1
}
# Killed, the viewer leaves its single-instance lock behind; a fresh
# wineserver then hands the next viewer the same process id, so that the lock
# would pass for a running viewer's (on Windows ids are not reused so soon).
stop_programs() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -f "$drive_c"/users/*/AppData/Local/TracereadMutex.lock
}
check_window() {  # program folder title
  local program=$1 folder=$2 title=$3
  ( cd "$folder" && exec wine "$instdir/$program" ) >/dev/null 2>&1 &
  wait_for_window "$title" >/dev/null || fail "$program showed no window \"$title\""
  ok "$program shows \"$title\""
  stop_programs
}
check_window traceread.exe "$instdir" "Raw Data Viewer"
check_window dosimix.exe "$instdir" "Dosimix"
check_window rigsheet.exe "$site" "Password Dialog"

# The operators' data: recordings, the site's set-up files, the login.
printf '01/01/2024 00:00:00\t1.0\r\n01/01/2024 00:01:00\t3.0\r\n01/01/2024 00:02:00\t2.0\r\n' >"$instdir/RawData/run.rec"
printf '01/01/2024 00:00:00\t5.0\r\n01/01/2024 00:01:00\t1.0\r\n01/01/2024 00:02:00\t4.0\r\n' >"$instdir/RawData/other.rec"
printf '[Login]\r\n' >"$instdir/login.ini"
echo changed >>"$site/Key.ini"
cp "$site/Key.ini" "$site/Other.ini"

# A recording started as Explorer does on a double click: the viewer comes up
# with it on its command line.
shot() { import -window "$1" "$2" 2>/dev/null; }
differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" -gt 200 ]; }
wine start "$wininstdir\\RawData\\run.rec" >/dev/null 2>&1 &
window=$(wait_for_window "Raw Data Viewer") || fail "starting run.rec showed no viewer"
pgrep -af 'traceread\.exe' | grep -qF 'RawData\run.rec' || fail "the viewer was not given run.rec: $(pgrep -af traceread)"
ok "starting run.rec starts the viewer with it"
# Whether it is loaded shows in the chart, once the viewer reads files given on its command line.
if wine "$instdir/traceread.exe" --help 2>/dev/null | grep -q '^Arguments:'; then
  sleep 3
  shot "$window" "$WINE_WORK/with-run.png"
  stop_programs
  ( cd "$instdir" && exec wine "$instdir/traceread.exe" ) >/dev/null 2>&1 &
  window=$(wait_for_window "Raw Data Viewer") || fail "the viewer showed no window"
  sleep 3
  shot "$window" "$WINE_WORK/empty.png"
  differs "$WINE_WORK/with-run.png" "$WINE_WORK/empty.png" || fail "run.rec started the viewer but shows no chart"
  # A second recording goes to the running viewer, which shows it instead.
  status=0
  timeout 30 wine start /wait "$wininstdir\\RawData\\other.rec" >/dev/null 2>&1 || status=$?
  [ $status -eq 0 ] || fail "starting other.rec beside the running viewer ended with $status"
  sleep 3
  shot "$window" "$WINE_WORK/with-other.png"
  differs "$WINE_WORK/with-other.png" "$WINE_WORK/empty.png" || fail "the running viewer did not load other.rec"
  ok "the recordings given load, the second one in the running viewer"
else
  echo "--  the viewer reads no files given on its command line: loading through the file type not checked"
fi

# --- Installing again -----------------------------------------------------
# While the viewer runs: refused, with nothing changed.
stop_programs
( cd "$instdir" && exec wine "$instdir/traceread.exe" ) >/dev/null 2>&1 &
wait_for_window "Raw Data Viewer" >/dev/null || fail "the viewer showed no window"
before=$(cd "$instdir" && find . -type f -exec md5sum {} + | sort)
status=0
wine "$installer" /S || status=$?
[ $status -eq 2 ] || fail "installing over the running viewer ended with $status, expected 2 (refused)"
xdotool search --onlyvisible --name '^Raw Data Viewer$' >/dev/null || fail "the viewer no longer runs"
[ "$(cd "$instdir" && find . -type f -exec md5sum {} + | sort)" = "$before" ] || fail "the refused installation changed files"
ok "installing while the viewer runs is refused, nothing changed"
stop_programs

# Once it is closed: an upgrade, into the folder of the first installation.
status=0
wine "$installer" /S || status=$?
wineserver -w
[ $status -eq 0 ] || fail "the upgrade ended with $status"
[ ! -e "$drive_c/Program Files/Mercury Utilities" ] || fail "the upgrade went to Program Files, not to $wininstdir"
[ -f "$instdir/traceread.exe" ] || fail "the upgrade left no viewer"
expect_reg "$uninstall_key" InstallLocation "$wininstdir"
grep -q 'uninstall.exe" /S' "$instdir/install.log" || fail "the upgrade did not remove the earlier installation first"
[ -f "$instdir/RawData/run.rec" ] && [ -f "$instdir/login.ini" ] && grep -q changed "$site/Key.ini" ||
  fail "the upgrade lost the operators' data"
ok "an upgrade goes to $wininstdir and keeps the operators' data"

# --- Uninstall ------------------------------------------------------------
wine "$instdir/uninstall.exe" /S
wineserver -w
sleep 1
wineserver -w
left=$(cd "$drive_c" && find "Instruments/Mercury" "ProgramData/Mercury Utilities" 2>/dev/null | sort)
expected=$(printf '%s\n' "Instruments/Mercury" "Instruments/Mercury/RawData" \
  "Instruments/Mercury/RawData/run.rec" "Instruments/Mercury/RawData/other.rec" \
  "Instruments/Mercury/login.ini" \
  "ProgramData/Mercury Utilities" "ProgramData/Mercury Utilities/Site" \
  "ProgramData/Mercury Utilities/Site/Key.ini" "ProgramData/Mercury Utilities/Site/Other.ini" | sort)
[ "$left" = "$expected" ] || fail "left after removal:
$left
expected only the operators' data:
$expected"
[ ! -e "$menu" ] || fail "Start-menu folder left"
! reg_exists "$uninstall_key" || fail "still registered for removal"
! reg_exists "HKLM\\Software\\Classes\\$recording_type" || fail "the recordings' file type is left"
! reg_exists 'HKLM\Software\Classes\.rec' || fail ".rec is still registered"
ok "uninstalled: only the operators' data is left"
echo "installer test passed"
