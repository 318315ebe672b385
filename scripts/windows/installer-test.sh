#!/usr/bin/env bash
# Installs the Windows installer silently under Wine in a fresh prefix, starts
# each installed program under Xvfb and waits for its window, then uninstalls
# and checks that nothing is left but the operators' data.
set -euo pipefail
source "$(dirname "$0")/env.sh"
# The installed programs find their DLLs beside them, not through the build's paths.
source "$(dirname "$0")/wine-env.sh"
unset WINEPATH QT_PLUGIN_PATH
installer=$WINDOWS_BUILD_DIR/mercury-utilities-setup.exe
[ -f "$installer" ] || { echo "no installer at $installer" >&2; exit 1; }

fail() { echo "installer test: $*" >&2; exit 1; }

start_xvfb
make_wine_prefix
drive_c=$WINEPREFIX/drive_c
instdir="$drive_c/Program Files/Mercury Utilities"
site="$drive_c/ProgramData/Mercury Utilities/Site"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Mercury Utilities"

wine "$installer" /S
wineserver -w
for f in traceread.exe dosimix.exe rigsheet.exe rigsheet-passwd.exe swb.ini Qt6Core.dll libsodium-23.dll \
         libQCustomPlotQt6.dll libstdc++-6.dll platforms/qwindows.dll uninstall.exe; do
  [ -f "$instdir/$f" ] || fail "$f not installed"
done
[ -f "$site/Key.ini" ] || fail "no Key.ini in the site folder"
for link in "Raw Data Viewer" Dosimix "Instrument Set-up" Uninstall; do
  [ -f "$menu/$link.lnk" ] || fail "no Start-menu shortcut $link"
done
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\MercuryUtilities' /v UninstallString \
  >/dev/null || fail "not registered for removal"

# Each program from its shortcut's folder, as the Start menu starts it: its
# window must show (the editor first shows its login).
check_window() {  # program folder title
  local program=$1 folder=$2 title=$3 i
  ( cd "$folder" && exec wine "$instdir/$program" ) >/dev/null 2>&1 &
  local pid=$!
  for i in $(seq 60); do
    if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
      echo "ok  $program shows \"$title\""
      kill "$pid" 2>/dev/null || true
      wineserver -k 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      return 0
    fi
    sleep 0.5
  done
  kill "$pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  fail "$program showed no window \"$title\""
}
check_window traceread.exe "$instdir" "Raw Data Viewer"
check_window dosimix.exe "$instdir" "Dosimix"
check_window rigsheet.exe "$site" "Password Dialog"

# The operators' data: a recording, the site's set-up files, the login.
printf '01/01/2024 00:00:00\t1.0\r\n' >"$instdir/RawData/run.rec"
printf '[Login]\r\n' >"$instdir/login.ini"
echo changed >>"$site/Key.ini"
cp "$site/Key.ini" "$site/Other.ini"

wine "$instdir/uninstall.exe" /S
wineserver -w
sleep 1
wineserver -w
left=$(cd "$drive_c" && find "Program Files/Mercury Utilities" "ProgramData/Mercury Utilities" 2>/dev/null | sort)
expected=$(printf '%s\n' "Program Files/Mercury Utilities" "Program Files/Mercury Utilities/RawData" \
  "Program Files/Mercury Utilities/RawData/run.rec" "Program Files/Mercury Utilities/login.ini" \
  "ProgramData/Mercury Utilities" "ProgramData/Mercury Utilities/Site" \
  "ProgramData/Mercury Utilities/Site/Key.ini" "ProgramData/Mercury Utilities/Site/Other.ini" | sort)
[ "$left" = "$expected" ] || fail "left after removal:
$left
expected only the operators' data:
$expected"
[ ! -e "$menu" ] || fail "Start-menu folder left"
if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\MercuryUtilities' >/dev/null 2>&1; then
  fail "still registered for removal"
fi
echo "installer test passed"
