# Sourced by the Windows scripts that run programs under Wine: a fresh Wine
# prefix and an X server of their own, both gone when the script ends.
# Needs env.sh sourced first.
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: wineboot would otherwise offer to download them. No
# debugger: a crash ends the program at once instead of waiting in winedbg.
# No menu builder: it would write menu entries and file types into the
# host's home.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winedbg.exe=d;winemenubuilder.exe=d"
WINE_WORK=$(mktemp -d /tmp/windows-run.XXXXXX)
export WINEPREFIX=$WINE_WORK/prefix
XVFB_PID=
wine_cleanup() {
  WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  [ -n "${WINE_EXTRA_PIDS:-}" ] && kill $WINE_EXTRA_PIDS 2>/dev/null
  rm -rf "$WINE_WORK"
}
trap wine_cleanup EXIT

# The Qt, library and MinGW runtime DLLs found through PATH, the plugins through QT_PLUGIN_PATH.
mingw_runtime_dir=$(dirname "$($MINGW_CXX -print-file-name=libstdc++-6.dll)")
winepath_of() { echo "Z:${1//\//\\}"; }
export WINEPATH="$(winepath_of "$WINDOWS_QT_PREFIX/bin");$(winepath_of "$WINDOWS_DEPS_PREFIX/bin");$(winepath_of "$mingw_runtime_dir");$(winepath_of /usr/$MINGW_HOST/lib)"
export QT_PLUGIN_PATH=$(winepath_of "$WINDOWS_QT_PREFIX/plugins")

start_xvfb() {
  local fd_file=$WINE_WORK/display
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
  XVFB_PID=$!
  local i
  for i in $(seq 100); do
    [ -s "$fd_file" ] && break
    sleep 0.1
  done
  export DISPLAY=:$(head -n 1 "$fd_file")
}

make_wine_prefix() {
  wineboot -i >/dev/null 2>&1
  wineserver -w
}
