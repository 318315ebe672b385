#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine with apt, checks each
# command and each menu entry, then removes and purges it and checks that only
# the configuration and the operators' data stay behind. Runs as root (apt).
#
# Usage: scripts/package-test.sh [build-folder]
#   The build folder defaults to build/test, the tree ./test.sh made: its
#   programs are the ones that ship (tests and benchmarks are never installed),
#   so the package costs no second build. Without that tree the package comes
#   from scripts/build-package.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

package=mercury-utilities
config=/etc/$package
data=/var/lib/$package
build="${1:-build/test}"

step() { printf '\n== %s\n' "$*"; }
fail() { printf 'FAILED: %s\n' "$*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "run it as root"
export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -y -qq -o DPkg::Lock::Timeout=600 "$@"; }

step "Building the package from $build"
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -DCMAKE_INSTALL_PREFIX=/usr "$build" >/dev/null
  cmake --build "$build"
  rm -f "$build"/*.deb
  (cd "$build" && cpack -G DEB)
else
  ./scripts/build-package.sh "$build"
fi
debs=("$build"/"$package"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in $build, found: ${debs[*]}"
deb="$(realpath "${debs[0]}")"
version="$(dpkg-deb -f "$deb" Version)"

step "lintian"
lintian --fail-on error "$deb" || fail "lintian reports errors"

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed; then
    apt_get purge "$package" >/dev/null || true
  fi
  rm -f "$data/RawData/$(basename "${recording:-none}")"
  rmdir "$data/RawData" "$data" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A previous, interrupted run may have left the package installed.
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed; then
  apt_get purge "$package" >/dev/null
fi

# Paths of the package that exist before it is installed (/usr, /usr/bin ...)
# are not the package's to remove.
dpkg-deb -c "$deb" | awk '{ sub(/^\./, "", $6); sub(/\/$/, "", $6); print $6 }' | sort >"$work/paths"
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi
done <"$work/paths" >"$work/existed"

step "Installing $deb"
apt_get install "$deb" >/dev/null
dpkg-query -W -f='${Status}\n' "$package" | grep -q 'install ok installed' || fail "not installed"

step "Menu entries and metadata"
desktops=(/usr/share/applications/org.mercuryutilities.{traceread,dosimix,rigsheet}.desktop)
desktop-file-validate "${desktops[@]}" || fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/org.mercuryutilities.*.metainfo.xml || fail "appstreamcli validate"
for id in traceread dosimix rigsheet; do
  for icon in scalable/apps/org.mercuryutilities.$id.svg 48x48/apps/org.mercuryutilities.$id.png; do
    [ -s "/usr/share/icons/hicolor/$icon" ] || fail "icon $icon missing"
  done
done

step "Commands on the PATH answer --version (without a display)"
for command in traceread dosimix rigsheet rigsheet-passwd; do
  [ "$(command -v "$command")" = "/usr/bin/$command" ] || fail "$command is not /usr/bin/$command"
  answer="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$command" --version)" ||
    fail "$command --version failed"
  [ "$answer" = "$command $version" ] || fail "$command --version said '$answer', not '$command $version'"
  echo "$answer"
done

step "The editor's login, written by rigsheet-passwd beside the editor"
login=/usr/lib/$package/rigsheet/login.ini
printf 'ci secret\n' | rigsheet-passwd --cost interactive ci-operator
[ -f "$login" ] && [ ! -L "$login" ] || fail "rigsheet-passwd did not write $login"
[ "$(stat -c %U:%a "$login")" = root:644 ] || fail "$login is $(stat -c %U:%a "$login"), not root:644"
# Operators run the editor under their own names.
runuser -u nobody -- test -r "$login" || fail "login.ini is not readable by operators"

# An operator's recording, which must survive removal and purge.
recording="$(find "$build/traceread/RawData" -name '*.rec' -print -quit 2>/dev/null || true)"
[ -n "$recording" ] || fail "no demo recording in $build/traceread/RawData"
cp "$recording" "$data/RawData/"

step "Each menu entry starts its program"
# The window check wants a display of its own; the programs get their own
# runtime folder, so a viewer already running here does not take the start.
Xvfb -displayfd 9 -screen 0 1280x800x24 -nolisten tcp 9>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# start_entry <desktop file>: runs its Exec in its Path, as a menu does; the PID goes to $started.
start_entry() {
  local exec path
  exec="$(sed -n 's/^Exec=//p' "$1" | head -n 1 | sed 's/ *%[fFuUdDnNickvm]//g')"
  path="$(sed -n 's/^Path=//p' "$1" | head -n 1)"
  [ -n "$exec" ] || fail "$1 has no Exec"
  echo "$(basename "$1"): $exec${path:+ (in $path)}"
  (cd "${path:-$HOME}" && exec bash -c "exec $exec" >>"$work/programs.log" 2>&1) &
  started=$!
  pids+=("$started")
}
# window <title pattern>: the id of a visible window whose whole title matches, waiting up to 20 s.
window() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
expect_window() {
  local id
  id="$(window "$1")" || true
  [ -n "$id" ] || fail "no window \"$1\" came up; the programs said: $(cat "$work/programs.log")"
  echo "window \"$1\" is up"
  shown="$id"
}

start_entry /usr/share/applications/org.mercuryutilities.traceread.desktop
expect_window "Raw Data Viewer"
start_entry /usr/share/applications/org.mercuryutilities.dosimix.desktop
expect_window "Dosimix"
start_entry /usr/share/applications/org.mercuryutilities.rigsheet.desktop
expect_window "Password Dialog"
xdotool windowfocus --sync "$shown"
xdotool type --delay 20 "ci-operator"
xdotool key Tab
xdotool type --delay 20 "ci secret"
xdotool key Return
# After the login, the editor's main window.
expect_window "QVO Instrument .*"

for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
pids=()

# left_outside <allowed path pattern>: paths of the package still present that it did not find there.
left_outside() {
  while read -r path; do
    if { [ -e "$path" ] || [ -L "$path" ]; } && ! grep -qxF "$path" "$work/existed" && ! [[ "$path" =~ $1 ]]; then
      echo "$path"
    fi
  done <"$work/paths"
}

step "Removing"
apt_get remove "$package" >/dev/null
left="$(left_outside "^($config|$config/swb.ini|/usr/lib/$package|/usr/lib/$package/rigsheet|$data|$data/RawData)\$")"
[ -z "$left" ] || fail "left after removal: $left"
[ -f "$config/swb.ini" ] && [ -f "$login" ] || fail "configuration lost on removal"
[ "$(ls -A /usr/lib/$package/rigsheet)" = login.ini ] || fail "left beside login.ini: $(ls -A /usr/lib/$package/rigsheet)"
[ -f "$data/RawData/$(basename "$recording")" ] || fail "recording lost on removal"

step "Purging"
apt_get purge "$package" >/dev/null
left="$(left_outside "^($data|$data/RawData)\$")"
[ -z "$left" ] || fail "left after purge: $left"
[ ! -e "$config" ] || fail "$config left after purge: $(ls -A "$config")"
[ ! -e "$login" ] || fail "$login left after purge"
[ -f "$data/RawData/$(basename "$recording")" ] || fail "recording lost on purge"
if [ -n "$(find /usr /etc /var/lib -name '*mercury-utilities*' -not -path "$data" 2>/dev/null)" ]; then
  fail "left after purge: $(find /usr /etc /var/lib -name '*mercury-utilities*' -not -path "$data")"
fi

echo
echo "Package test passed: $(basename "$deb")"
