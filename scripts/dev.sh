#!/usr/bin/env bash
# Set-up, build, run and test of Tovrel on a Debian machine.
#   scripts/dev.sh run     installs what is missing, builds, starts the shell
#   scripts/dev.sh test    installs what is missing, builds, runs every test through CTest
#   scripts/dev.sh test --sanitize   the same under AddressSanitizer and UBSan (build-sanitize/)
#   scripts/dev.sh bench [--build]   builds the benchmark targets in the tests' build tree and
#                                    runs each (each measures the outside tool beside itself);
#                                    --build only builds them
#   scripts/dev.sh fuzz [seconds]   builds the fuzz targets with clang (build-fuzz/) and runs each
#                                   on its seed corpus for a few seconds (default 5)
#   scripts/dev.sh install [PREFIX]    builds and installs the programs, their modules and data
#                                      under PREFIX (default /usr/local; DESTDIR is honoured)
#   scripts/dev.sh uninstall [PREFIX]  removes what install put under PREFIX
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOVREL_BUILD_DIR:-$here/build}"
jobs="$(nproc 2>/dev/null || echo 4)"

install_packages() {
    local wanted missing=()
    wanted=$(grep -vE '^\s*(#|$)' "$here/scripts/packages.txt")
    for p in $wanted; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build <dir> [cmake options...]; $build_target, when set, is the one target built.
build_target=""
configure_and_build() {
    local dir="$1"; shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    else
        cmake "$dir" "$@" >/dev/null
    fi
    cmake --build "$dir" -j "$jobs" ${build_target:+--target "$build_target"}
}

cmd="${1:-}"
case "$cmd" in
run)
    install_packages
    configure_and_build "$build"
    if [ -x "$build/bin/Tovrel" ]; then
        exec "$build/bin/Tovrel"
    fi
    echo "Everything is built, but $build/bin/Tovrel is missing." >&2
    exit 1
    ;;
test)
    install_packages
    if [ "${2:-}" = "--sanitize" ]; then
        build="${TOVREL_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
        configure_and_build "$build" -DTOVREL_SANITIZE=ON
        # Qt and the system libraries are not instrumented: their leaks are not ours to report.
        # The HTML view's engine frees some of its own objects through a base of another size;
        # the sized-delete check would stop every test that shows a page.
        export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    elif [ -n "${2:-}" ]; then
        echo "usage: scripts/dev.sh test [--sanitize]" >&2
        exit 2
    else
        configure_and_build "$build"
    fi
    cd "$build"
    export QT_QPA_PLATFORM=offscreen
    # A test that fails is run once more, alone, and named either way: a test that needed the
    # second run is a flaky test to mend, and a fault that repeats still fails the run.
    if ! ctest --output-on-failure -j "$jobs" --timeout 600; then
        failed=$(sed 's/^[0-9]*:/  /' Testing/Temporary/LastTestsFailed.log 2>/dev/null || true)
        [ -n "$failed" ] || exit 1
        printf 'Failed in the full run, run again alone:\n%s\n' "$failed" >&2
        ctest --output-on-failure --timeout 600 --rerun-failed
        printf 'These tests needed a second run (flaky: mend them):\n%s\n' "$failed" >&2
    fi
    ;;
bench)
    install_packages
    # The benchmarks share the tests' tree: one build of the code serves both.
    configure_and_build "$build" -DTOVREL_BUILD_BENCH=ON
    [ "${2:-}" = "--build" ] && exit 0
    if [ -n "${2:-}" ]; then
        echo "usage: scripts/dev.sh bench [--build]" >&2
        exit 2
    fi
    export QT_QPA_PLATFORM=offscreen
    status=0
    for b in "$build"/bin/*Bench; do
        [ -x "$b" ] || continue
        echo "== $(basename "$b")"
        "$b" || status=1
    done
    exit $status
    ;;
fuzz)
    install_packages
    seconds="${2:-5}"
    fuzzdir="$here/build-fuzz"
    build_target=fuzz-all CC=clang CXX=clang++ configure_and_build "$fuzzdir" -DTOVREL_BUILD_FUZZ=ON -DTOVREL_BUILD_TESTS=OFF
    artifacts="$fuzzdir/fuzz-artifacts"
    mkdir -p "$artifacts"
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export QT_QPA_PLATFORM=offscreen
    run_one() {
        local name="$1" work
        work="$(mktemp -d)"
        # Leaks are not looked for (detect_leaks=0 above), so libFuzzer need not run again every
        # input that leaves more allocated than it found.
        if "$fuzzdir/bin/${name}Fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
            -detect_leaks=0 -print_final_stats=0 -artifact_prefix="$artifacts/${name}-" \
            "$work" "$here/fuzz/corpus/$name" >"$work.log" 2>&1; then
            echo "fuzz $name: ok"
            rm -rf "$work" "$work.log"
        else
            echo "fuzz $name: FAILED (input and log in $artifacts)"
            tail -60 "$work.log"
            cp "$work.log" "$artifacts/${name}.log"
            rm -rf "$work"
            return 1
        fi
    }
    export -f run_one
    export fuzzdir seconds artifacts here
    grep -v '^$' "$fuzzdir/fuzz-targets.txt" | xargs -r -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}
    ;;
install)
    prefix="${2:-/usr/local}"
    install_packages
    configure_and_build "$build"
    root="${DESTDIR:-}$prefix"
    # The folders there before, so that uninstall removes only the ones the installation made.
    before="$(mktemp)"
    trap 'rm -f "$before"' EXIT
    [ -d "$root" ] && find "$root" -type d >"$before" 2>/dev/null || true
    # Stripped: the debug information stays in the build tree.
    cmake --install "$build" --prefix "$prefix" --strip
    # The list of installed files (without DESTDIR) stays with the installation, for uninstall;
    # the manifest's last line has no newline of its own. Then the folders the installation made
    # (each ended by "/") and the desktop caches it made.
    list="$root/share/tovrel/installed-files.txt"
    { cat "$build/install_manifest.txt"; echo; } | sed "s|^${DESTDIR:-}||" | grep -v '^$' >"$list"
    echo "$prefix/share/tovrel/installed-files.txt" >>"$list"
    grep -v '/$' "$list" | while IFS= read -r f; do
        d="$(dirname "$f")"
        while [ "$d" != "$prefix" ] && [ "${d#"$prefix"/}" != "$d" ]; do
            grep -qxF -- "${DESTDIR:-}$d" "$before" || echo "$d/"
            d="$(dirname "$d")"
        done
    done | sort -u >>"$list"
    [ -s "$before" ] || echo "$prefix/" >>"$list"
    # The desktop's caches of entries (the mail handler) and icons, for an installation in place.
    if [ -z "${DESTDIR:-}" ]; then
        for cache in "$prefix/share/applications/mimeinfo.cache" "$prefix/share/icons/hicolor/icon-theme.cache"; do
            [ -e "$cache" ] || echo "$cache" >>"$list.caches"
        done
        command -v update-desktop-database >/dev/null && update-desktop-database -q "$prefix/share/applications" || true
        command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" || true
        if [ -f "$list.caches" ]; then
            while IFS= read -r cache; do [ -e "$cache" ] && echo "$cache" >>"$list"; done <"$list.caches"
            rm -f -- "$list.caches"
        fi
    fi
    echo "Installed under $root (the list of files: $list)"
    ;;
uninstall)
    prefix="${2:-/usr/local}"
    list="${DESTDIR:-}$prefix/share/tovrel/installed-files.txt"
    if [ ! -f "$list" ]; then
        echo "No installation under ${DESTDIR:-}$prefix ($list is missing)." >&2
        exit 1
    fi
    folders=()
    # The list's last line may lack its newline.
    while IFS= read -r f || [ -n "$f" ]; do
        [ -n "$f" ] || continue
        case "$f" in
        */) folders+=("${DESTDIR:-}${f%/}") ;;
        *)
            rm -f -- "${DESTDIR:-}$f"
            case "$f" in */tovrel/*) folders+=("${DESTDIR:-}${f%%/tovrel/*}/tovrel") ;; esac
            ;;
        esac
    done <"$list"
    rm -f -- "$list"
    # The program's own folders (share/tovrel, lib/tovrel), when nothing else is left in them.
    for d in "${folders[@]}"; do
        case "$d" in */tovrel) [ -d "$d" ] && find "$d" -depth -type d -empty -delete ;; esac
    done
    # The desktop's caches, made again for the entries and icons of others still there.
    if [ -z "${DESTDIR:-}" ]; then
        apps="$prefix/share/applications"
        [ -d "$apps" ] && compgen -G "$apps/*.desktop" >/dev/null && command -v update-desktop-database >/dev/null &&
            update-desktop-database -q "$apps" || true
        [ -f "$prefix/share/icons/hicolor/icon-theme.cache" ] && command -v gtk-update-icon-cache >/dev/null &&
            gtk-update-icon-cache -q -t -f "$prefix/share/icons/hicolor" || true
    fi
    # The folders the installation made, deepest first, when they are left empty.
    if [ ${#folders[@]} -gt 0 ]; then
        printf '%s\n' "${folders[@]}" | awk '{ print length, $0 }' | sort -rn | cut -d' ' -f2- |
            while IFS= read -r d; do [ -d "$d" ] && rmdir --ignore-fail-on-non-empty -- "$d"; done || true
    fi
    echo "Removed the installation under ${DESTDIR:-}$prefix"
    ;;
*)
    echo "usage: scripts/dev.sh run | test [--sanitize] | bench [--build] | fuzz [seconds] | install [PREFIX] | uninstall [PREFIX]" >&2
    exit 2
    ;;
esac
