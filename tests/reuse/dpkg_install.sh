#!/usr/bin/env bash
# tests/reuse/dpkg_install.sh DIR VERSION [-DNAME=VALUE...]: the .debs in DIR installed,
# upgraded and removed by dpkg into roots of their own (an admin folder each, nothing of this
# machine's touched), a program built on the installed libtimedmsg-dev by BuildConsumer.cmake
# with the settings given (the build's compiler, generator and flags):
#   1. a machine with every package installed here but the -dev ones: timedmsg installs, its
#      command runs from the installed tree, libtimedmsg-dev is refused for the -dev packages
#      it needs; once those are there, as apt would install them first, it installs and a
#      program builds with its CMake package from the installed tree; both remove leaving
#      nothing behind;
#   2. a machine with the single timedmsg 0.1 package (its files as 0.1 laid them out):
#      both packages install over it together, libtimedmsg-dev taking over the headers, and
#      remove again leaving nothing behind.
set -euo pipefail
dir=$1
version=$2
shift 2
build_settings=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runtime=$(echo "$dir"/timedmsg_*.deb)
development=$(echo "$dir"/libtimedmsg-dev_*.deb)

fail() {
  echo "dpkg_install: $*" >&2
  exit 1
}

# The packages of this machine (all installed ones, or those named) as installed in the root's
# dpkg, with no files; with "nodev", none of the -dev ones.
add_installed() {
  local root=$1 nodev=$2 admin=$1/var/lib/dpkg
  shift 2
  dpkg-query -W -f='${binary:Package}\t${Package}\t${db:Status-Abbrev}\t${Version}\t${Architecture}\t${Multi-Arch}\t${Provides}\n' "$@" |
    while IFS=$'\t' read -r id name status ver arch multiarch provides; do
      [[ $status == ii* ]] || continue
      [[ $nodev == nodev && $name == *-dev ]] && continue
      printf 'Package: %s\nStatus: install ok installed\nVersion: %s\nArchitecture: %s\n' \
        "$name" "$ver" "$arch"
      [[ -n $multiarch ]] && printf 'Multi-Arch: %s\n' "$multiarch"
      [[ -n $provides ]] && printf 'Provides: %s\n' "$provides"
      printf 'Maintainer: none\nDescription: installed on this machine\n\n'
      : >"$admin/info/$id.list"
    done >>"$admin/status"
}

# A root whose dpkg knows the packages installed on this machine as installed; with "nodev",
# none of the -dev ones.
make_root() {
  local admin=$1/var/lib/dpkg
  mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
  : >"$admin/available"
  : >"$admin/status"
  add_installed "$1" "$2"
}

in_root() {
  local root=$1
  shift
  dpkg --root="$root" --force-not-root --log=/dev/null "$@"
}

# What the root holds besides dpkg's own folder.
leftovers() {
  (cd "$1" && find . -path ./var -prune -o ! -type d -print)
}

# 1. No -dev package on the machine.
root=$work/nodev
make_root "$root" nodev
in_root "$root" -i "$runtime" >"$work/log" 2>&1 || fail "timedmsg did not install: $(cat "$work/log")"
out=$("$root/usr/bin/timedmsg" --version) || fail "the installed command did not run"
[[ $out == "timedmsg (TimedMsg) $version" ]] || fail "the installed command says '$out'"
out=$("$root/usr/bin/timedmsg" --print-definition Saved)
[[ $out == *"Comments = 'Saved'"* ]] || fail "the installed command printed '$out'"
if in_root "$root" -i "$development" >"$work/log" 2>&1; then
  fail "libtimedmsg-dev installed on a machine without the -dev packages it needs"
fi
grep -q 'libcairo2-dev' "$work/log" || fail "libtimedmsg-dev was refused for another reason: $(cat "$work/log")"
in_root "$root" --purge libtimedmsg-dev >"$work/log" 2>&1 || fail "$(cat "$work/log")"
# What apt would install first: the packages libtimedmsg-dev depends on (this machine's).
mapfile -t needed < <(dpkg-deb -f "$development" Depends | tr ',' '\n' | sed 's/[(|].*//; s/ //g')
dpkg-query -W "${needed[@]}" >/dev/null 2>&1 ||
  fail "libtimedmsg-dev depends on a package this machine lacks: ${needed[*]}"
add_installed "$root" all "${needed[@]}"
in_root "$root" -i "$development" >"$work/log" 2>&1 ||
  fail "libtimedmsg-dev did not install once its dependencies were there: $(cat "$work/log")"
# Its CMake package finds the installed tree wherever the root is.
examples=$root/usr/share/doc/libtimedmsg-dev/examples
cmake "${build_settings[@]}" -DSOURCE="$examples/hello-timedmsg" -DBINARY="$work/hello" \
  -DPREFIX="$root/usr" -DMODE=cmake -P "$(dirname "$0")/BuildConsumer.cmake" >"$work/log" 2>&1 ||
  fail "hello-timedmsg did not build on the package: $(cat "$work/log")"
grep -q "TimedMsg_DIR:PATH=$root/" "$work/hello/CMakeCache.txt" || fail "hello-timedmsg found another TimedMsg"
[[ -x $work/hello/hello-timedmsg ]] || fail "hello-timedmsg was not built"
in_root "$root" --purge libtimedmsg-dev timedmsg >"$work/log" 2>&1 ||
  fail "the packages did not remove: $(cat "$work/log")"
left=$(leftovers "$root")
[[ -z $left ]] || fail "removing the packages left $left"

# 2. An upgrade from the single 0.1 package.
root=$work/upgrade
make_root "$root" all
old=$work/old
mkdir -p "$old/DEBIAN" "$old/usr/bin" "$old/usr/lib/pkgconfig" "$old/usr/share/man/man1" \
  "$old/usr/include/timedmsg/timedmsg" "$old/usr/share/doc/timedmsg/examples/hello-timedmsg"
for f in usr/bin/timedmsg usr/bin/timedmsg-demo usr/lib/libtimedmsg_core.a \
  usr/lib/pkgconfig/timedmsg.pc usr/share/man/man1/timedmsg.1 \
  usr/include/timedmsg/timedmsg/Timedmsg.h usr/share/doc/timedmsg/README.md \
  usr/share/doc/timedmsg/examples/hello-timedmsg/main.cpp; do
  echo "0.1" >"$old/$f"
done
cat >"$old/DEBIAN/control" <<CONTROL
Package: timedmsg
Version: 0.1.0
Architecture: $(dpkg --print-architecture)
Maintainer: The TimedMsg developers <timedmsg@example.org>
Description: timed message dialog and effect labels for C++ desktop programs on X11
CONTROL
dpkg-deb --root-owner-group --build "$old" "$work/timedmsg_0.1.0.deb" >/dev/null
in_root "$root" -i "$work/timedmsg_0.1.0.deb" >"$work/log" 2>&1 || fail "0.1 did not install: $(cat "$work/log")"
in_root "$root" -i "$runtime" "$development" >"$work/log" 2>&1 ||
  fail "0.2 did not install over 0.1: $(cat "$work/log")"
for package in timedmsg libtimedmsg-dev; do
  got=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Version} ${db:Status-Abbrev}' "$package")
  [[ $got == "$version ii"* ]] || fail "$package is '$got' after the upgrade"
done
owner=$(dpkg-query --admindir="$root/var/lib/dpkg" -S /usr/include/timedmsg/timedmsg/Timedmsg.h)
[[ $owner == "libtimedmsg-dev: "* ]] || fail "Timedmsg.h belongs to '$owner'"
[[ ! -e $root/usr/lib/libtimedmsg_core.a ]] || fail "0.1's /usr/lib/libtimedmsg_core.a stayed"
grep -q 'TTimedmsg' "$root/usr/include/timedmsg/timedmsg/Timedmsg.h" || fail "0.1's header stayed"
in_root "$root" --purge timedmsg libtimedmsg-dev >"$work/log" 2>&1 ||
  fail "the packages did not remove: $(cat "$work/log")"
left=$(leftovers "$root")
[[ -z $left ]] || fail "removing the packages left $left"
echo "dpkg_install: installed, upgraded from 0.1 and removed"
