# Sourced by the Windows scripts that build from Debian's own sources.

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# apt-get source needs a deb-src line: made from the machine's own Debian mirror.
ensure_source_lines() {
  if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  local uri
  uri=$(sed -n 's/^URIs: //p' /etc/apt/sources.list.d/debian.sources | head -n 1)
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" | $SUDO tee /etc/apt/sources.list.d/windows-deps-source.sources >/dev/null
  local attempt
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    $SUDO apt-get update -qq && return 0
    sleep 15
  done
  return 1
}

# debian_source PACKAGE WORK: unpacks Debian's source of PACKAGE, with
# Debian's patches applied, into WORK/PACKAGE and prints that folder.
debian_source() {
  ensure_source_lines >&2
  mkdir -p "$2/$1-dl"
  ( cd "$2/$1-dl" && apt-get source --download-only "$1" >/dev/null 2>&1 &&
    dpkg-source --no-check -x ./*.dsc "$2/$1" >/dev/null )
  echo "$2/$1"
}
