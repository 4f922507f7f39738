# CI's parts, each after those it needs: .ci/run makes them one per
# processor (more at once only cost more CPU time), each one's output shown
# whole when it ends; a failed part stops only those that need it (-k).
SHELL := /bin/bash
.SHELLFLAGS := -euo pipefail -c
# $(call part,<commands>): the target's commands, timed (the time also
# into CI_TIMES, for .ci/run's table); the builds' own make runs as if
# started alone.
part = @source .ci/common.sh; unset MAKEFLAGS MAKELEVEL; start=$$SECONDS; \
  echo "== $@"; echo "$@ started" >>"$${CI_TIMES:-/dev/null}"; \
  $(1); took $@ $$start | tee -a "$${CI_TIMES:-/dev/null}"

# The builds of .ci/common.sh. Each is a part named after its preset, but
# for the native build (preset default), made by the part native; every
# other compared build is a cross build.
COMPARED_BUILDS := $(shell source .ci/common.sh && echo "$${COMPARED_BUILDS[*]}")
PACKAGED_BUILDS := $(shell source .ci/common.sh && echo "$${PACKAGED_BUILDS[*]}")
CROSS_BUILDS := $(filter-out default,$(COMPARED_BUILDS))
parts_of = $(patsubst default,native,$(1))

# When a processor frees, make starts the first part ready in this order:
# the longest chain's end first. Fuzzing needs only what .ci/run installs
# first (clang): it runs beside the tools' install. valgrind, short and
# needed by nothing, waits until the comparison's last builds (windows-x64,
# linux-x86) have finished, so that it never holds a processor that the
# longest chain, the builds and then the comparison, could use.
all: windows-x86 windows-x64 linux-x86 native compare-builds asan \
     source-archive reproducible fuzz valgrind
valgrind: | windows-x64 linux-x86
.PHONY: all tools cross native asan fuzz valgrind $(CROSS_BUILDS) release \
        compare-builds source-archive reproducible

# The other configures' tools (`file`: CPack's .deb; which check needs
# which: a build's check-tools.txt), then the cross tools: mostly downloads.
tools:
	$(call part,install_missing g++ file libgtest-dev libbenchmark-dev pandoc python3 \
	  groff-base lintian devscripts shellcheck valgrind zip)
cross: tools
	$(call part,dpkg --add-architecture i386; install_missing g++-i686-linux-gnu \
	  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 wine32:i386; \
	  bash .ci/emulate-i386.sh)

# The README's test command (which checks the packages in scratch folders),
# then the packages delivered.
native: tools
	$(call part,cmake --workflow --preset test; cpack --preset default)
asan: tools
asan fuzz:
	$(call part,bash .ci/sanitize-and-fuzz.sh $@)
valgrind: native
	$(call part,ctest --preset valgrind)
$(CROSS_BUILDS): cross
	$(call part,cmake --workflow --preset $@)

# From the packages tested above and this commit's source archive.
release: $(call parts_of,$(PACKAGED_BUILDS))
	$(call part,bash .ci/release.sh --from-builds)
compare-builds: $(call parts_of,$(COMPARED_BUILDS))
	$(call part,bash .ci/compare-builds.sh)
source-archive: release
	$(call part,bash .ci/check-source-archive.sh \
	  "$$(find dist -name '*.tar.gz' ! -name '*-Linux.tar.gz')" --compare-with build)
reproducible: release
	$(call part,bash .ci/check-reproducible.sh --compare-with build --compare-dist dist)
