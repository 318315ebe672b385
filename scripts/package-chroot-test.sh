#!/usr/bin/env bash
# Proves the package's dependency list on a minimal Debian 12 system that has
# nothing else: a chroot made by debootstrap (minbase), where apt installs the
# package with its dependencies alone (no recommended packages), the
# operators' group and folders are made, each command answers --version and
# each program starts offscreen and keeps running.
# Runs as root, needs the network to the Debian mirror; takes about two minutes.
#
# Usage: scripts/package-chroot-test.sh [package.deb]
#   Without a package it is built first with scripts/build-package.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

package=mercury-utilities
mirror="$(sed -n 's/^URIs: *\(http[^ ]*debian\)$/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)"
mirror="${mirror:-http://deb.debian.org/debian}"

fail() { printf 'FAILED: %s\n' "$*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "run it as root"
deb="${1:-}"
if [ -z "$deb" ]; then
  ./scripts/build-package.sh
  deb="$(ls build/package/"$package"_*.deb)"
fi
deb="$(realpath "$deb")"

root="$(mktemp -d /var/tmp/package-chroot.XXXXXX)"
chmod 755 "$root" # apt downloads as the user _apt, who must reach the tree
cleanup() {
  if mountpoint -q "$root/proc"; then umount "$root/proc"; fi
  # Never remove the tree while anything is still mounted inside it.
  if ! grep -q " $root/" /proc/mounts; then rm -rf "$root"; fi
}
trap cleanup EXIT

start=$SECONDS
echo "== debootstrap bookworm (minbase) from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 || fail "debootstrap: $(tail -n 5 "$root.log")"
rm -f "$root.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# No services start inside the chroot (dbus comes with the Qt libraries).
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
cp "$deb" "$root/tmp/"
mount -t proc proc "$root/proc"

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "== apt-get install ./$(basename "$deb")"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends -o Dpkg::Use-Pty=0 \
  "/tmp/$(basename "$deb")" >/dev/null

version="$(dpkg-deb -f "$deb" Version)"
for command in traceread dosimix rigsheet rigsheet-passwd; do
  answer="$(in_root "$command" --version | head -n 1)" || fail "$command --version failed"
  [ "$answer" = "$command $version" ] || fail "$command --version said '$answer'"
  echo "$answer"
done

# The operators' group made by postinst (adduser comes as a dependency), its
# folders, and the first set-up file.
group=mercury-operators
in_root getent group "$group" >/dev/null || fail "no group $group"
for folder in RawData site; do
  mode="$(in_root stat -c %U:%G:%a "/var/lib/$package/$folder")"
  [ "$mode" = "root:$group:2775" ] || fail "$folder is $mode"
done
[ -f "$root/var/lib/$package/site/Key.ini" ] || fail "no first Key.ini"
echo "group $group, its folders and Key.ini are in place"

# Started offscreen, a program that could open its window is still running
# after a few seconds (the editor waits in its login dialog); one that misses
# a library or plugin has ended with an error by then.
mkdir -m 700 "$root/tmp/runtime"
for command in traceread dosimix rigsheet; do
  status=0
  in_root env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/runtime \
    sh -c "cd /var/lib/$package/site && exec timeout 5 $command" >"$root/tmp/$command.log" 2>&1 || status=$?
  [ "$status" -eq 124 ] || fail "$command ended with $status: $(cat "$root/tmp/$command.log")"
  if grep -Eiq 'error|could not|cannot' "$root/tmp/$command.log"; then
    fail "$command complained: $(cat "$root/tmp/$command.log")"
  fi
  echo "$command started offscreen"
done

echo "Chroot package test passed in $((SECONDS - start)) s"
