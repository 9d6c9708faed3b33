# The two set-up commands: `make run` builds the native Linux program and starts it (a
# scripted demonstration without a display; `make run-windows` does the same for rinkabo.exe
# under Wine); `make test` builds and runs every test suite. Both install what they need first.

JOBS ?= 2
PRESET_BUILD = cmake --build --preset $(1) -j $(JOBS)

.PHONY: run run-windows test windows linux core-test sanitize-test fuzz e2e linux-e2e bench \
	bench-linux wayland-e2e portal-test portal-kde-test portal-kde-probe soak install package package-test \
	dist msi dist-test deps-core deps-windows deps-linux deps-fuzz deps-dist clean

run: linux
	scripts/run-linux.sh

run-windows: windows
	scripts/run.sh

test: core-test sanitize-test fuzz windows e2e dist-test linux-e2e wayland-e2e portal-test \
	portal-kde-test package-test

windows: deps-windows
	cmake --preset windows
	$(call PRESET_BUILD,windows)

linux: deps-linux
	cmake --preset linux
	$(call PRESET_BUILD,linux)

core-test: deps-core
	cmake --preset native
	$(call PRESET_BUILD,native)
	ctest --preset native

sanitize-test: deps-core
	cmake --preset sanitize
	$(call PRESET_BUILD,sanitize)
	ctest --preset sanitize

# The INI reader, writer and UTF conversions under libFuzzer, a few seconds each from the seeds in
# fuzz/corpus; a longer run: make fuzz FUZZ_SECONDS=600
FUZZ_SECONDS ?= 5
fuzz: deps-fuzz
	cmake -S fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++
	cmake --build build/fuzz -j $(JOBS)
	fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

e2e: windows
	tests/e2e/run_e2e.sh build/windows/rinkabo.exe build/windows/rinkabo_e2e.exe

linux-e2e: linux
	tests/linux/run_e2e.sh build/linux

# The Wayland clipboard and keyboard in a headless sway session (a few seconds).
wayland-e2e: linux
	scripts/install-deps.sh wayland
	tests/wayland/run_e2e.sh build/linux

# The desktop portals' clients against a mock portal on a private D-Bus bus (a few seconds).
portal-test: linux
	scripts/install-deps.sh portal
	tests/portal/run_portal_tests.sh build/linux

# The whole program's global shortcuts through KDE's own portal in a headless KWin (a few seconds).
portal-kde-test: linux
	scripts/install-deps.sh portal-kde
	tests/portal/kde_program_test.sh build/linux

# Optional: the global shortcuts against KDE's own portal in a headless KWin (a few seconds).
portal-kde-probe:
	scripts/install-deps.sh portal-kde
	cmake --preset linux
	cmake --build --preset linux -j $(JOBS) --target rinkabo_portal_driver
	tests/portal/kde_portal_probe.sh build/linux

# The Linux program, its icons, desktop entry and licence: make install [PREFIX=...] [DESTDIR=...]
PREFIX ?= /usr/local
install: linux
	DESTDIR="$(DESTDIR)" cmake --install build/linux --prefix "$(PREFIX)"

# A .deb of the same files under /usr, in build/linux/package.
package: linux
	rm -f build/linux/package/*.deb
	cd build/linux && cpack --config CPackConfig.cmake

package-test: package
	tests/linux/package_check.sh build/linux

# The Windows download in build/dist: rinkabo-<version>-windows-x64.zip (the exe, the licence and
# the Japanese user's guide as text) with its SHA-256 beside it, and the per-user installer
# rinkabo-<version>-windows-x64.msi.
dist: windows deps-dist
	packaging/windows/make_dist.sh build/windows/rinkabo.exe build/dist

msi: windows deps-dist
	packaging/windows/make_msi.sh build/windows/rinkabo.exe build/dist

# The zip's contents, version resource, guide and checksum; the MSI installed and uninstalled
# under Wine (about 20 s).
dist-test: dist msi
	tests/dist/dist_check.sh build/dist build/windows/rinkabo.exe
	tests/dist/msi_check.sh build/dist build/windows/rinkabo.exe

bench: deps-core windows
	cmake --preset bench
	$(call PRESET_BUILD,bench)
	build/bench/bench/rinkabo_bench
	bench/windows/run_bench.sh

# The Linux program's figures, with CopyQ's in the same session for comparison; then its idle
# figures in Wayland sessions, beside the X11 ones, and in a headless sway session the desktop
# shortcut's activation (from a mock portal) to clipboard.
bench-linux: linux
	scripts/install-deps.sh linux-bench
	tests/linux/figures.sh build/linux
	scripts/install-deps.sh wayland-bench
	tests/wayland/figures.sh build/linux
	tests/wayland/shortcut_latency.sh build/linux

# Paste presses into notepad under Wine, classified; not part of `make test` (1,000 presses take
# several minutes). A quick check: make soak SOAK_PRESSES=100
SOAK_PRESSES ?= 1000
soak: windows
	RINKABO_SOAK_PRESSES=$(SOAK_PRESSES) bench/windows/run_bench.sh soak

deps-core:
	scripts/install-deps.sh core

deps-windows:
	scripts/install-deps.sh windows

deps-linux:
	scripts/install-deps.sh linux

deps-fuzz:
	scripts/install-deps.sh fuzz

deps-dist:
	scripts/install-deps.sh dist

clean:
	rm -rf build
