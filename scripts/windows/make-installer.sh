#!/usr/bin/env bash
# Builds the Windows installer build/windows/mercury-utilities-setup.exe with
# NSIS from the cross build: the three programs, the login tool, swb.ini, and
# every DLL they import (followed through the DLLs' own imports) plus the Qt
# plugins a Widgets program loads at run time and their imports, all without
# debug information, and the licence texts of the programs and of what ships
# with them.
set -euo pipefail
source "$(dirname "$0")/env.sh"
stage=$WINDOWS_BUILD_DIR/installer
rm -rf "$stage"
mkdir -p "$stage/files"

# Where imported DLLs are looked for; a DLL found in none is the system's own.
mingw_runtime_dir=$(dirname "$($MINGW_CXX -print-file-name=libstdc++-6.dll)")
search=("$WINDOWS_QT_PREFIX/bin" "$WINDOWS_DEPS_PREFIX/bin" "$mingw_runtime_dir" "/usr/$MINGW_HOST/lib")
find_dll() {
  local dir
  for dir in "${search[@]}"; do
    find "$dir" -maxdepth 1 -iname "$1" -print -quit | grep . && return 0
  done
  return 1
}

# Plugins Qt loads by itself: the Windows platform and its native style.
plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll)

queue=()
for program in traceread/traceread.exe dosimix/dosimix.exe rigsheet/rigsheet.exe rigsheet/rigsheet-passwd.exe; do
  cp "$WINDOWS_BUILD_DIR/$program" "$stage/files/"
  queue+=("$stage/files/$(basename "$program")")
done
for plugin in "${plugins[@]}"; do
  mkdir -p "$stage/files/$(dirname "$plugin")"
  cp "$WINDOWS_QT_PREFIX/plugins/$plugin" "$stage/files/$plugin"
  queue+=("$stage/files/$plugin")
done
cp "$WINDOWS_REPO_ROOT/rigsheet/demo/swb.ini" "$stage/files/"
cp "$WINDOWS_REPO_ROOT/rigsheet/demo/Key.ini" "$stage/Key.ini"

declare -A seen=()
while [ ${#queue[@]} -gt 0 ]; do
  binary=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r dll; do
    key=${dll,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    if path=$(find_dll "$dll"); then
      cp "$path" "$stage/files/"
      queue+=("$stage/files/$(basename "$path")")
    fi
  done < <($MINGW_HOST-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done

# Debug information is of no use on an operator's PC: about a third of the size.
find "$stage/files" -iname '*.exe' -o -iname '*.dll' | while read -r binary; do
  $MINGW_HOST-strip --strip-debug "$binary"
done

# The licences, as Windows text files: the programs' and QCustomPlot's (GPL 3),
# Qt's (LGPL 3), libsodium's, and the MinGW runtime's (Debian's copyright files
# of the packages the DLLs come from). The licence page shows the overview
# followed by the programs' licence.
as_windows_text() { sed 's/\r\?$/\r/' "$1" >"$2"; }
gpl=$WINDOWS_REPO_ROOT/LICENSE
[ -f "$gpl" ] || gpl=/usr/share/common-licenses/GPL-3
licences=$stage/files/licences
mkdir -p "$licences"
as_windows_text "$WINDOWS_REPO_ROOT/packaging/windows/Licences.txt" "$licences/Licences.txt"
as_windows_text "$gpl" "$licences/GPL-3.txt"
as_windows_text /usr/share/common-licenses/LGPL-3 "$licences/LGPL-3.txt"
as_windows_text "$WINDOWS_DEPS_PREFIX/share/licenses/libsodium/LICENSE" "$licences/libsodium.txt"
as_windows_text "/usr/share/doc/$(dpkg -S "$mingw_runtime_dir/libstdc++-6.dll" | cut -d: -f1)/copyright" \
  "$licences/gcc-runtime.txt"
as_windows_text "/usr/share/doc/$(dpkg -S "/usr/$MINGW_HOST/lib/libwinpthread-1.dll" | cut -d: -f1)/copyright" \
  "$licences/mingw-w64.txt"
cat "$licences/Licences.txt" - "$licences/GPL-3.txt" <<<$'\r' >"$stage/licence-page.txt"

# The file lists of the installer and the uninstaller, folders last on removal.
win() { echo "${1//\//\\}"; }
(
  cd "$stage/files"
  find . -type f | sed 's|^\./||' | sort | while read -r f; do
    folder=$(dirname "$f")
    if [ "$folder" = . ]; then echo 'SetOutPath "$INSTDIR"'; else echo "SetOutPath \"\$INSTDIR\\$(win "$folder")\""; fi
    echo "File \"$stage/files/$f\""
  done
) >"$stage/install-files.nsh"
(
  cd "$stage/files"
  find . -type f | sed 's|^\./||' | sort | while read -r f; do echo "Delete \"\$INSTDIR\\$(win "$f")\""; done
  find . -type d ! -name . | sed 's|^\./||' | sort -r | while read -r d; do echo "RMDir \"\$INSTDIR\\$(win "$d")\""; done
) >"$stage/uninstall-files.nsh"

version=$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' "$WINDOWS_REPO_ROOT/CMakeLists.txt")
# Windows version numbers have four parts: 1.0 is 1.0.0.0.
version4=$(echo "$version.0.0.0" | cut -d. -f1-4)
installed_kb=$(du -sk "$stage/files" | cut -f1)
out=$WINDOWS_BUILD_DIR/mercury-utilities-setup.exe
makensis -V2 -DSTAGE="$stage" -DOUT_FILE="$out" -DVERSION="$version" -DVERSION4="$version4" \
  -DINSTALLED_KB="$installed_kb" "$WINDOWS_REPO_ROOT/packaging/windows/installer.nsi"
echo "written $out ($(ls "$stage/files" | wc -l) entries)"
