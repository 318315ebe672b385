#!/usr/bin/env bash
# Builds the Debian package, checks that a second build from the same sources
# gives the same bytes, installs it on this machine with apt and uses it as a
# team of operators would: two ordinary users of the operators' group start
# the programs from their menu entries, save the same set-up file in turn,
# write a recording that the viewer lists and open recordings from outside the
# viewer; each program also starts under a Wayland compositor. Then it removes
# and purges the package and checks that only the configuration and the data
# stay behind. Runs as root (apt, users).
#
# Usage: scripts/package-test.sh [build-folder]
#   The build folder defaults to build/test, the tree ./test.sh made: its
#   programs are the ones that ship (tests and benchmarks are never installed),
#   so the package costs no second build there. Without that tree the package
#   comes from scripts/build-package.sh. The second package, for the
#   comparison, is always built afresh in <build-folder>-again.
set -euo pipefail
cd "$(dirname "$0")/.."

package=mercury-utilities
group=mercury-operators
config=/etc/$package
data=/var/lib/$package
site=$data/site
login=$config/login.ini
build="${1:-build/test}"
again="$build-again"
operators=(ci-anna ci-ben)

step() { printf '\n== %s (%d s)\n' "$*" "$SECONDS"; }
fail() { printf 'FAILED: %s\n' "$*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "run it as root"
umask 0022 # as scripts/build-package.sh: the package's modes are the install's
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

work="$(mktemp -d)"
chmod 755 "$work" # the operators read the recordings kept here
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for user in "${operators[@]}"; do
    if id "$user" >/dev/null 2>&1; then
      for pid in $(pgrep -u "$user"); do kill -KILL "$pid" 2>/dev/null || true; done
      userdel -r "$user" 2>/dev/null || true
    fi
  done
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok \(installed\|config-files\)'; then
    apt_get purge "$package" >/dev/null || true
  fi
  dpkg-statoverride --remove "$data/RawData" >/dev/null 2>&1 || true
  rm -f "$data"/RawData/*.rec "$site/Key.ini"
  rmdir "$data/RawData" "$site" "$data" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

step "A second build in another folder, time zone, locale and umask gives the same package"
# From scratch and without a compiler cache: the programs are compiled again.
# (The umask is the caller's; build-package.sh sets its own for the package.)
rm -rf "$again"
(umask 0027 && TZ=Pacific/Chatham LC_ALL=C.UTF-8 CCACHE_DISABLE=1 ./scripts/build-package.sh "$again" >"$work/again.log" 2>&1) ||
  fail "the second build failed: $(tail -n 20 "$work/again.log")"
second="$(ls "$again"/"$package"_*.deb)"
if ! cmp -s "$deb" "$second"; then
  for side in first second; do
    mkdir "$work/$side"
    dpkg-deb -R "$([ $side = first ] && echo "$deb" || echo "$second")" "$work/$side"
  done
  diff -r "$work/first" "$work/second" | head -n 20 >&2 || true
  fail "two packages from the same sources differ: $deb $second"
fi
echo "identical: $(sha256sum <"$deb" | cut -c1-16)"
rm -rf "$again"

step "Hardening flags on every compile, lintian --pedantic"
if [ -f "$build/compile_commands.json" ]; then
  unfortified="$(grep '"command"' "$build/compile_commands.json" | grep -vc 'D_FORTIFY_SOURCE=2' || true)"
  [ "$unfortified" = 0 ] || fail "$unfortified sources compiled without _FORTIFY_SOURCE"
fi
lintian --pedantic -I --fail-on error,warning "$deb" | tee "$work/lintian.log" || fail "lintian reports errors or warnings"
if grep -q 'hardening' "$work/lintian.log"; then fail "lintian reports hardening tags"; fi

# A previous, interrupted run may have left the package installed.
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok \(installed\|config-files\)'; then
  apt_get purge "$package" >/dev/null
fi

# Paths of the package that exist before it is installed (/usr, /usr/bin ...)
# are not the package's to remove.
dpkg-deb -c "$deb" | awk '{ sub(/^\./, "", $6); sub(/\/$/, "", $6); print $6 }' | sort >"$work/paths"
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi
done <"$work/paths" >"$work/existed"

step "Installing $deb (with its recommended packages)"
apt_get install "$deb" >/dev/null
dpkg-query -W -f='${Status}\n' "$package" | grep -q 'install ok installed' || fail "not installed"

step "The operators' group, their folders and the first set-up file"
getent group "$group" >/dev/null || fail "no group $group"
for folder in "$data/RawData" "$site"; do
  [ "$(stat -c %U:%G:%a "$folder")" = "root:$group:2775" ] ||
    fail "$folder is $(stat -c %U:%G:%a "$folder"), not root:$group:2775"
done
[ "$(stat -c %U:%G:%a "$site/Key.ini")" = "root:$group:664" ] || fail "Key.ini is $(stat -c %U:%G:%a "$site/Key.ini")"
cmp -s "$site/Key.ini" "/usr/share/$package/Key.ini" || fail "Key.ini is not the example"
for user in "${operators[@]}"; do
  # Operators use the serial ports too (dialout).
  useradd -m -G "$group,dialout" -s /bin/bash "$user"
  mkdir -m 700 "$work/runtime-$user"
  chown "$user:" "$work/runtime-$user"
done

step "Menu entries, metadata and the recordings' file type"
desktops=(/usr/share/applications/org.mercuryutilities.{traceread,dosimix,rigsheet}.desktop)
desktop-file-validate "${desktops[@]}" || fail "desktop-file-validate"
appstreamcli validate --pedantic --no-net /usr/share/metainfo/org.mercuryutilities.*.metainfo.xml ||
  fail "appstreamcli validate --pedantic"
for id in traceread dosimix rigsheet; do
  for icon in scalable/apps/org.mercuryutilities.$id.svg 48x48/apps/org.mercuryutilities.$id.png; do
    [ -s "/usr/share/icons/hicolor/$icon" ] || fail "icon $icon missing"
  done
done
for page in traceread dosimix rigsheet rigsheet-passwd; do
  for section in FILES 'SEE ALSO' 'GNU GPL version 3 or later'; do
    [[ "$(zcat "/usr/share/man/man1/$page.1.gz")" == *"$section"* ]] || fail "the manual page of $page lacks $section"
  done
done
grep -q 'MimeType=text/x-mercury-recording;' /usr/share/applications/org.mercuryutilities.traceread.desktop ||
  fail "the viewer's entry names no recording type"
recording="$(find "$build/traceread/RawData" -name '*.rec' -print -quit 2>/dev/null || true)"
[ -n "$recording" ] || fail "no demo recording in $build/traceread/RawData"
cp "$recording" "$work/run.rec"
cp "$recording" "$work/run.dat"
printf '%%rec: Book\nTitle: not a recording\n' >"$work/other.rec"
content_type() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
[ "$(content_type "$work/run.rec")" = text/x-mercury-recording ] || fail "run.rec is $(content_type "$work/run.rec")"
[ "$(content_type "$work/run.dat")" = text/x-mercury-recording ] || fail "a recording named .dat is not known by its content"
# Another program's *.rec (Debian's shared-mime-info defines none) stays
# theirs unless the content is a recording.
mkdir -p "$work/share/mime/packages"
cat >"$work/share/mime/packages/other.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/x-other-records"><comment>other</comment><glob pattern="*.rec"/></mime-type>
</mime-info>
EOF
update-mime-database "$work/share/mime" 2>/dev/null
[ "$(XDG_DATA_HOME="$work/share" content_type "$work/other.rec")" = text/x-other-records ] ||
  fail "another program's .rec file is taken over"
[ "$(XDG_DATA_HOME="$work/share" content_type "$work/run.rec")" = text/x-mercury-recording ] ||
  fail "a recording is not known by its content beside another program's .rec"

step "Commands on the PATH answer --version with the licence (without a display)"
for command in traceread dosimix rigsheet rigsheet-passwd; do
  [ "$(command -v "$command")" = "/usr/bin/$command" ] || fail "$command is not /usr/bin/$command"
  answer="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$command" --version)" ||
    fail "$command --version failed"
  [ "$(head -n 1 <<<"$answer")" = "$command $version" ] || fail "$command --version said '$answer'"
  grep -q 'GPL-3.0-or-later' <<<"$answer" || fail "$command --version names no licence"
done
echo "$answer"

step "The editor's login, written by rigsheet-passwd into $config"
printf 'ci secret\n' | rigsheet-passwd --cost interactive ci-operator
[ -f "$login" ] && [ ! -L "$login" ] || fail "rigsheet-passwd did not write $login"
[ "$(stat -c %U:%G:%a "$login")" = "root:$group:640" ] || fail "$login is $(stat -c %U:%G:%a "$login")"
[ ! -e "/usr/lib/$package/rigsheet/login.ini" ] || fail "a login.ini in /usr"
runuser -u "${operators[0]}" -- test -r "$login" || fail "operators cannot read the login"
if runuser -u nobody -- test -r "$login"; then fail "users outside $group can read the password hash"; fi

# The viewer of the menu reads its list from here; a recording of the
# acquisition software's, older than those written below.
cp "$recording" "$data/RawData/"
touch -d '2 days ago' "$data/RawData/$(basename "$recording")"

# Programs under X: a display of their own, a runtime folder per user so that
# a viewer already running here does not take the starts.
Xvfb -displayfd 9 -screen 0 1280x800x24 -nolisten tcp 9>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
mkdir -m 700 "$work/runtime-root"
export XDG_RUNTIME_DIR="$work/runtime-root"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# as <user> <command...>: runs it as that user on the display, in the user's
# home, with the user's runtime folder.
as() {
  local user="$1"
  shift
  runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="/home/$user" USER="$user" LANG=C.UTF-8 \
    DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$work/runtime-$user" "$@"
}
# start_entry <user> <desktop file> [file]: runs its Exec in its Path, as a
# menu does (%F becomes the file); the PID goes to $started.
start_entry() {
  local exec path
  exec="$(sed -n 's/^Exec=//p' "$2" | head -n 1)"
  path="$(sed -n 's/^Path=//p' "$2" | head -n 1)"
  [ -n "$exec" ] || fail "$2 has no Exec"
  exec="${exec//%F/${3:-}}"
  echo "$1: $(basename "$2"): $exec${path:+ (in $path)}"
  as "$1" bash -c "cd \"${path:-\$HOME}\" && exec $exec" >>"$work/programs.log" 2>&1 &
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
# The PIDs of the programs the operators run.
operator_programs() {
  local program
  for program in traceread dosimix rigsheet; do pgrep -u "$(IFS=,; echo "${operators[*]}")" -x "$program" || true; done
}
stop_programs() {
  for pid in "${pids[@]:1}"; do kill "$pid" 2>/dev/null || true; done
  # Viewers that gio started are no children of ours.
  for pid in $(operator_programs); do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]:1}"; do wait "$pid" 2>/dev/null || true; done
  for _ in $(seq 50); do
    [ -z "$(operator_programs)" ] && break
    sleep 0.1
  done
  pids=("${pids[0]}")
}
# read_by_viewer <file> <command...>: runs the command and waits until the
# file has been opened and read to its end (the viewer loading it).
read_by_viewer() {
  local file="$1"
  shift
  inotifywait -q -t 20 -e close_nowrite --format x "$file" >"$work/read" 2>&1 &
  local watch=$!
  sleep 0.3 # the watch is set
  "$@"
  wait "$watch" || fail "the viewer did not load $file: $(cat "$work/programs.log")"
}

step "Each menu entry starts its program; panels can match the windows to the entries"
start_entry "${operators[0]}" /usr/share/applications/org.mercuryutilities.dosimix.desktop
expect_window "Dosimix"
for id in traceread dosimix rigsheet; do
  class="$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/org.mercuryutilities.$id.desktop")"
  [ -n "$class" ] || fail "$id's entry has no StartupWMClass"
  declare "class_$id=$class"
done
window_class() { xprop -id "$1" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p'; }
[ "$(window_class "$shown")" = "$class_dosimix" ] || fail "Dosimix's window class is not $class_dosimix"
[[ "$(xprop -id "$shown" _NET_WM_ICON)" == *"Icon ("* ]] || fail "Dosimix's window has no icon"
stop_programs

step "Two operators save the same Key.ini in turn, each from the menu entry"
# Toolbar buttons of the editor (24-pixel icons), from the window's top left.
load_button=(60 20)
save_button=(92 20)
for user in "${operators[@]}"; do
  start_entry "$user" /usr/share/applications/org.mercuryutilities.rigsheet.desktop
  expect_window "Password Dialog"
  xdotool windowfocus --sync "$shown"
  xdotool type --delay 20 "ci-operator"
  xdotool key Tab
  xdotool type --delay 20 "ci secret"
  xdotool key Return
  expect_window "QVO Instrument .*"
  [ "$(window_class "$shown")" = "$class_rigsheet" ] ||
    fail "the editor's window class is not $class_rigsheet"
  before="$(stat -c %i "$site/Key.ini")"
  xdotool mousemove --window "$shown" "${load_button[@]}" click 1
  sleep 1.5 # as an operator looks at what was loaded
  xdotool mousemove --window "$shown" "${save_button[@]}" click 1
  for _ in $(seq 100); do [ "$(stat -c %i "$site/Key.ini")" != "$before" ] && break; sleep 0.1; done
  if [ "$(stat -c %i "$site/Key.ini")" = "$before" ]; then
    import -window root "$build/package-test-save-$user.png" 2>/dev/null || true
    fail "$user could not save Key.ini (owned $(stat -c %U:%G:%a "$site/Key.ini")); the screen: $build/package-test-save-$user.png"
  fi
  # The save keeps the file's group and mode, so the next operator can save it too.
  [ "$(stat -c %U:%G:%a "$site/Key.ini")" = "$user:$group:664" ] ||
    fail "$user saved Key.ini as $(stat -c %U:%G:%a "$site/Key.ini"), not $user:$group:664"
  echo "$user saved Key.ini"
  stop_programs
done

step "An operator writes a recording; the viewer of another lists and loads it"
as "${operators[0]}" cp "$work/run.rec" "$data/RawData/ci-anna.rec"
[ "$(stat -c %U:%G "$data/RawData/ci-anna.rec")" = "${operators[0]}:$group" ] ||
  fail "the recording is $(stat -c %U:%G "$data/RawData/ci-anna.rec")"
start_entry "${operators[1]}" /usr/share/applications/org.mercuryutilities.traceread.desktop
expect_window "Raw Data Viewer"
[ "$(window_class "$shown")" = "$class_traceread" ] || fail "the viewer's window class is not $class_traceread"
viewer="$shown"
# Newest first: the new recording is the list's first row; select it and View.
list_first_row=(60 84)
view_button=(112 36)
xdotool mousemove --window "$viewer" "${list_first_row[@]}" click 1
read_by_viewer "$data/RawData/ci-anna.rec" xdotool mousemove --window "$viewer" "${view_button[@]}" click 1
echo "listed and loaded"

step "Recordings opened from outside the viewer"
# The viewer runs: a recording opened with gio reaches it, loaded by it.
cp "$work/run.rec" "$work/opened.rec"
chmod 644 "$work/opened.rec"
read_by_viewer "$work/opened.rec" as "${operators[1]}" gio open "$work/opened.rec"
for _ in $(seq 30); do [ "$(pgrep -c -u "${operators[1]}" -x traceread)" = 1 ] && break; sleep 0.1; done
[ "$(pgrep -c -u "${operators[1]}" -x traceread)" = 1 ] || fail "a second viewer runs"
echo "the running viewer loaded it"
stop_programs
# No viewer runs: gio starts one with the recording loaded.
read_by_viewer "$work/opened.rec" as "${operators[0]}" gio open "$work/opened.rec"
pgrep -u "${operators[0]}" -x traceread >/dev/null || fail "gio open started no viewer"
echo "a new viewer loaded it"
stop_programs

step "Each program starts under Wayland (weston, headless)"
mkdir -m 700 "$work/runtime-wayland"
XDG_RUNTIME_DIR="$work/runtime-wayland" weston --backend=headless-backend.so --socket=wayland-ci \
  --idle-time=0 >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$work/runtime-wayland/wayland-ci" ] && break; sleep 0.1; done
[ -S "$work/runtime-wayland/wayland-ci" ] || fail "weston did not start: $(cat "$work/weston.log")"
for command in traceread dosimix rigsheet; do
  log="$work/wayland-$command.log"
  (cd "$site" && exec env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime-wayland" WAYLAND_DISPLAY=wayland-ci \
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$command" >"$log" 2>&1) &
  pid=$!
  pids+=("$pid")
  # The window is up once the program has given it its application id.
  for _ in $(seq 100); do grep -q "set_app_id(\"org.mercuryutilities.$command\")" "$log" && break; sleep 0.1; done
  grep -q "set_app_id(\"org.mercuryutilities.$command\")" "$log" ||
    fail "$command made no Wayland window: $(grep -v '^\[' "$log" | tail -n 5)"
  kill -0 "$pid" || fail "$command ended under Wayland"
  echo "$command has a Wayland window"
done
stop_programs

step "A statoverride of the administrator's is kept"
dpkg-statoverride --update --add root root 0755 "$data/RawData"
apt_get install --reinstall "$deb" >/dev/null
[ "$(stat -c %U:%G:%a "$data/RawData")" = root:root:755 ] || fail "the statoverride was not kept"
[ "$(stat -c %U:%G:%a "$site")" = "root:$group:2775" ] || fail "site is $(stat -c %U:%G:%a "$site")"
dpkg-statoverride --remove "$data/RawData"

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
left="$(left_outside "^($config|$config/swb.ini|$data|$data/RawData|$site)\$")"
[ -z "$left" ] || fail "left after removal: $left"
[ -f "$config/swb.ini" ] && [ -f "$login" ] || fail "configuration lost on removal"
[ ! -e "/usr/lib/$package" ] || fail "left in /usr: $(find "/usr/lib/$package")"
[ -f "$data/RawData/$(basename "$recording")" ] && [ -f "$site/Key.ini" ] || fail "operators' data lost on removal"
getent group "$group" >/dev/null || fail "the group went on removal"

step "Purging"
# With an operator left in the group, the group stays.
"/var/lib/dpkg/info/$package.postrm" purge
getent group "$group" >/dev/null || fail "the group went with members in it"
for user in "${operators[@]}"; do userdel -r "$user" 2>/dev/null; done
apt_get purge "$package" >/dev/null
left="$(left_outside "^($data|$data/RawData|$site)\$")"
[ -z "$left" ] || fail "left after purge: $left"
[ ! -e "$config" ] || fail "$config left after purge: $(ls -A "$config")"
[ -f "$data/RawData/$(basename "$recording")" ] && [ -f "$site/Key.ini" ] || fail "operators' data lost on purge"
if getent group "$group" >/dev/null; then fail "the empty group stayed after purge"; fi
if [ -n "$(find /usr /etc /var/lib -name '*mercury-utilities*' -not -path "$data" 2>/dev/null)" ]; then
  fail "left after purge: $(find /usr /etc /var/lib -name '*mercury-utilities*' -not -path "$data")"
fi

echo
echo "Package test passed in $SECONDS s: $(basename "$deb")"
