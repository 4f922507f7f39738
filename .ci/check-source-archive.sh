#!/usr/bin/env bash
# Checks that the source archive builds where a user who follows README.md
# stands: unpacked, offline, only the README's prerequisites; its first
# command must end with the worked example's report, the second pass every
# test. Then, with everything back, it packs that build and compares it with
# the default build of --compare-with's build root (CI's build/). Needs root,
# or unprivileged user namespaces.
#
#   bash .ci/check-source-archive.sh <archive.tar.gz>
#                                    [--compare-with <build root>] [--keep]
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/common.sh
name=check-source-archive

# hide_unasked <scratch folder> <tree>: the clean room, /usr as a machine
# that installed only the README's prerequisites has it. An overlay on
# /usr whose upper folder holds a whiteout (a character device 0:0, which
# hides what is below it) for every path to hide, in a mount namespace of
# its own: it takes seconds, where a root made afresh (mmdebstrap) took
# 2 min 6 s, and leaves the machine's /usr as it is. Hidden: /usr/local,
# and, where a build searches, every file of a package other than the
# README's, what apt installs along, and the base system.
hide_unasked() {
  local base readme kind
  # 1. The packages asked for: the README's, "apt-get install <packages>"
  #    between backquotes, what they depend on, the base system (Essential
  #    or Priority required).
  # shellcheck disable=SC2016 # the backquotes are the README's
  readme=$(sed -n 's/^Prerequisites.*`apt-get install \([^`]*\)`.*/\1/p' "$2/README.md")
  [[ -n $readme ]] || fail "README.md names no prerequisites (apt-get install ...)"
  mapfile -t base < <(dpkg-query -W -f '${Package} ${Essential} ${Priority}\n' |
    awk '$2 == "yes" || $3 == "required" { print $1 }')
  # shellcheck disable=SC2086 # the README's words are package names
  apt-cache depends --recurse --installed --no-suggests --no-conflicts \
      --no-breaks --no-replaces --no-enhances $readme "${base[@]}" |
    grep -v '^ ' | tr -d '<>' >"$1.asked"
  # 2. Each installed package, "asked" or "other": awk reads the asked list
  #    first (NR == FNR), then dpkg's list. A foreign architecture's
  #    packages (i386) are never asked for.
  dpkg-query -W -f '${db:Status-Abbrev} ${binary:Package} ${Package} ${Architecture}\n' |
    awk -v arch="$(dpkg --print-architecture)" 'NR == FNR { asked[$1]; next }
      $1 == "ii" { print ($3 in asked && ($4 == arch || $4 == "all")) ? "asked" : "other", $2 }' \
      "$1.asked" - >"$1.packages"
  # 3. Their files under /usr, each kind apart; dpkg's /bin, /sbin and /lib
  #    paths are under /usr (merged /usr).
  for kind in asked other; do
    awk -v kind=$kind '$1 == kind { print $2 }' "$1.packages" | xargs dpkg -L |
      sed -E 's#^/(s?bin|lib[^/]*)/#/usr/\1/#' | grep '^/usr/' >"$1.$kind-files"
  done
  # 4. Of the other packages' files, those where a build searches (the
  #    patterns: programs and headers, CMake and pkg-config files,
  #    libraries), each as the highest folder above it, below /usr/<dir>/,
  #    that holds no asked file (or the file alone), so that one whiteout
  #    hides a whole folder. awk reads the asked files first again.
  grep -E -f - "$1.other-files" <<'SEARCHED' |
^/usr/(s?bin|include)/
^/usr/lib/([^/]+/)?(cmake|pkgconfig)/
^/usr/share/(cmake[^/]*|pkgconfig)/
^/usr/lib/([^/]+/)?lib[^/]*\.(so|a)$
SEARCHED
    awk -F/ '
      FNR == NR {  # an asked file: it and each folder above it stay
        path = ""
        for (i = 2; i <= NF; i++) { path = path "/" $i; kept[path] }
        next
      }
      !($0 in kept) {  # $1 is empty, $2 usr, $3 the <dir>
        path = "/" $2 "/" $3
        for (i = 4; i <= NF; i++) {
          path = path "/" $i
          if (!(path in kept)) { print path; next }
        }
      }' "$1.asked-files" - | sort -u >"$1.hidden"
  echo /usr/local >>"$1.hidden"
  # 5. The whiteouts, and the overlay. One perl makes every whiteout through
  #    the mknodat system call: a mknod process each took minutes for 1,500.
  mkdir -p "$1"
  mount -t tmpfs tmpfs "$1"
  mkdir "$1/upper" "$1/work"
  UPPER=$1/upper perl -MFile::Path=make_path -MFcntl=S_IFCHR -nle '
    BEGIN { require "syscall.ph" }
    use constant AT_FDCWD => -100;  # mknodat: a path from the current folder
    my $path = $ENV{UPPER} . substr($_, length "/usr");
    make_path($path =~ s|/[^/]*$||r);
    syscall(&SYS_mknodat, AT_FDCWD, $path, S_IFCHR, 0) == 0 or die "$path: $!"' \
    "$1.hidden"
  mount -t overlay overlay -o "lowerdir=/usr,upperdir=$1/upper,workdir=$1/work" /usr
  echo "$name: hid $(wc -l <"$1.hidden") paths of" \
       "$(grep -c '^other' "$1.packages") packages; kept those of $readme"
}

# --inside <tree> <scratch folder>: in the namespaces.
if [[ ${1:-} == --inside ]]; then
  hide_unasked "$3" "$2"
  export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  # Each must be gone (the optional Benchmark too).
  cat >"$3.probe.cmake" <<'PROBE'
set(CMAKE_SYSTEM_PREFIX_PATH /usr/local /usr /)  # as a project has on Linux
foreach(tool git pandoc lintian hardening-check shellcheck clang++ valgrind
             zip wine i686-w64-mingw32-g++-posix qemu-i386-static)
  find_program(found_${tool} ${tool} NO_CACHE)
  list(APPEND found ${found_${tool}})
endforeach()
foreach(library gmock benchmark)
  find_path(header_${library} ${library}/${library}.h NO_CACHE)
  find_library(library_${library} ${library} NO_CACHE)
  list(APPEND found ${header_${library}} ${library_${library}})
endforeach()
list(FILTER found EXCLUDE REGEX "NOTFOUND$")
if(found)
  message("${found}")
endif()
PROBE
  found=$(cmake -DCMAKE_LIBRARY_ARCHITECTURE="$(gcc -print-multiarch)" -P "$3.probe.cmake" 2>&1)
  [[ -z $found ]] || fail "the build would still find: $found"
  # /proc/net is the process's; both files start with headers (2 lines, 1).
  interfaces=$(awk -F: 'NR > 2 { gsub(/ /, "", $1); print $1 }' /proc/net/dev)
  routes=$(awk 'NR > 1' /proc/net/route)
  [[ $interfaces == lo && -z $routes ]] ||
    fail "the network is not cut off (interfaces $interfaces; routes $routes)"
  echo "$name: no network: only the interface lo, no route"

  cd "$2"
  [[ ! -e .git ]] || fail "$2 has a .git"
  mapfile -t commands < <(awk '/^    cmake / { sub(/^    /, ""); print }' README.md)
  ((${#commands[@]} == 2)) || fail "README.md shows ${#commands[@]} commands, not 2"
  for k in 0 1; do
    start=$SECONDS
    echo "== ${commands[k]}"
    if ! bash -c "${commands[k]}" </dev/null >"../command-$k.log" 2>&1; then
      # ctest's failed tests, or else the log's last 40 lines.
      grep -E '\(Failed\)|\(Not Run\)|\*\*\*' "../command-$k.log" ||
        tail -n 40 "../command-$k.log"
      fail "the README's command ${commands[k]} failed"
    fi
    took "the README's command $((k + 1))" "$start"
  done
  expected=tests/pickfill/worked-example/expected.out
  size=$(stat -c %s "$expected")
  tail -c "$size" ../command-0.log | cmp -s - "$expected" ||
    fail "the first command's output does not end with $expected"
  echo "the worked example's report, $size bytes, as expected"
  grep -E 'tests passed' ../command-1.log
  exit 0
fi

rebuild_setup "$name" "$@"
tar -xzf "$archive" -C "$work"
mapfile -t tops < <(ls "$work")  # the archive's top folders
[[ ${#tops[@]} == 1 && -d $work/${tops[0]} ]] ||
  fail "the archive holds ${tops[*]}, not one top folder"
tree=$work/${tops[0]}
echo "$name: $archive unpacked as $tree (source date" \
     "$(cmake -DSOURCE_DIR="$tree" -P "$tree/cmake/scripts/SourceDate.cmake"))"

namespaces=(unshare --mount --net --fork)
((EUID == 0)) || namespaces=(unshare --user --map-root-user --mount --net --fork)
# A newcomer's machine lacks CI's PROJECT_REQUIRE_CHECKS (which would make
# the hidden tools' checks configure errors) and SOURCE_DATE_EPOCH.
env -u SOURCE_DATE_EPOCH -u PROJECT_REQUIRE_CHECKS "${namespaces[@]}" -- \
  bash "$PWD/.ci/check-source-archive.sh" --inside "$tree" "$work/hide" ||
  fail "FAILED; the build is kept in $tree"

start=$SECONDS
echo "== the packages of the archive's build, with every tool"
(
  cd "$tree"
  export -n SOURCE_DATE_EPOCH  # the date the archive's cmake/source-date holds
  # The README's commands built the tree already; CPack builds what is
  # left (its preinstall step) before it packs.
  cmake --preset default
  cpack --preset default
) >"$work/package.log" 2>&1 || { tail -n 30 "$work/package.log"; fail "no packages"; }
took "the archive build's packages" "$start"
if [[ -n $compare_with ]]; then
  status=0
  compare archive "$tree/build/default" checkout "$compare_with/default" || status=1
  rebuild_done "$status"
fi
echo "$name: the archive builds and passes the README's commands offline"
