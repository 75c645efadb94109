#!/usr/bin/env bash
# Set-up, build, run and test on Debian 12.
#   ./build.sh run    install what is missing, build the program (not the tests), start it
#   ./build.sh test   install what is missing, build, run every test, then fuzz the timer parsers for a bounded
#                     time (fuzz/run.sh, in build-fuzz) and build the core library with clang (build-clang)
#   ./build.sh build  install what is missing and build everything (the program, the tests, the benchmark)
set -euo pipefail
cd "$(dirname "$0")"

BUILD_PACKAGES=(qt6-base-dev qt6-serialport-dev cmake ninja-build g++ pkg-config libcurl4-openssl-dev libbenchmark-dev)
TEST_PACKAGES=(socat openssl xvfb xauth poppler-utils fonts-dejavu-core fonts-liberation2 python3-pyftpdlib clang libclang-rt-14-dev clang-format)

say() {
    echo "==> $*"
}

install_missing() {
    local wanted=("$@") missing=()
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        say "The packages needed are installed."
        return 0
    fi
    say "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# Every C++ file must be laid out as .clang-format says; a difference fails the test run and names the fix.
format_check() {
    local files=()
    mapfile -t files < <(find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) | sort)
    if ! clang-format --dry-run --Werror "${files[@]}" >/dev/null 2>&1; then
        clang-format --dry-run "${files[@]}" 2>&1 | grep -E '^[^ ].*: warning' | cut -d: -f1 | sort -u | sed 's/^/    /'
        say "These files are not laid out as .clang-format says. Fix them with:"
        say "    find src tests bench fuzz \\( -name '*.cpp' -o -name '*.h' \\) | xargs clang-format -i"
        return 1
    fi
    say "Every source file is laid out as .clang-format says."
}

# build [target]: configures build/ and builds the target given (the program alone for "run"), or everything: the
# program, the tests and the benchmark.
build() {
    say "Configuring and building in build/ ..."
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    if [ -n "${1:-}" ]; then
        cmake --build build --parallel "$(nproc)" --target "$1"
        say "Built build/$1."
    else
        cmake --build build --parallel "$(nproc)"
        say "Built build/gondrel, the tests and the benchmark."
    fi
}

# The core library built once more with clang (in build-clang), so that the code stays portable between the two
# compilers; the fuzz build uses clang for the parsers alone.
clang_core() {
    say "Building the core library with clang in build-clang/ ..."
    cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build build-clang --parallel "$(nproc)" --target gondrel_core
    say "The core library builds with clang."
}

case "${1:-}" in
run)
    install_missing "${BUILD_PACKAGES[@]}" xvfb xauth
    build gondrel
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        say "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set):"
        say "starting build/gondrel under a virtual display (xvfb-run); its window is not seen on any screen."
        exec xvfb-run -a ./build/gondrel
    fi
    say "Starting build/gondrel ..."
    exec ./build/gondrel
    ;;
test)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build
    say "Running the tests ..."
    (cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
    say "Fuzzing the timer line parsers ..."
    fuzz/run.sh
    clang_core
    say "Checking the layout of the sources ..."
    format_check
    ;;
build)
    install_missing "${BUILD_PACKAGES[@]}"
    build
    ;;
*)
    echo "usage: $0 run|test|build" >&2
    exit 2
    ;;
esac
