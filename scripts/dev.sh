#!/usr/bin/env bash
# Set-up, build, run and test of Tovrel on a Debian machine.
#   scripts/dev.sh run     installs what is missing, builds, starts the shell
#   scripts/dev.sh test    installs what is missing, builds, runs every test through CTest
#   scripts/dev.sh bench   builds the benchmark targets into build-bench/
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

configure_and_build() {
    local dir="$1"; shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    else
        cmake "$dir" "$@" >/dev/null
    fi
    cmake --build "$dir" -j "$jobs"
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
    configure_and_build "$build"
    cd "$build"
    export QT_QPA_PLATFORM=offscreen
    ctest --output-on-failure -j "$jobs" --timeout 600
    ;;
bench)
    install_packages
    configure_and_build "$here/build-bench" -DTOVREL_BUILD_BENCH=ON -DTOVREL_BUILD_TESTS=OFF
    echo "Benchmarks are in $here/build-bench/bin (*Bench)."
    ;;
*)
    echo "usage: scripts/dev.sh run | test | bench" >&2
    exit 2
    ;;
esac
