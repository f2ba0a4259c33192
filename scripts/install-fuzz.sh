#!/usr/bin/env bash
# Makes sure clang and its libFuzzer runtime are there for the fuzz targets,
# installing them with apt-get (as root) when they are missing. Exits 0 when
# a fuzz target can be linked, 1 when it cannot.
set -euo pipefail

can_link() {
  local dir
  dir=$(mktemp -d)
  printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' > "$dir/probe.cpp"
  local ok=1
  if command -v "${CXX_FUZZ:-clang++}" >/dev/null 2>&1 &&
     "${CXX_FUZZ:-clang++}" -fsanitize=fuzzer,address,undefined "$dir/probe.cpp" -o "$dir/probe" \
       >/dev/null 2>&1; then
    ok=0
  fi
  rm -rf "$dir"
  return $ok
}

if can_link; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null 2>&1; then
  echo "install-fuzz: clang with libFuzzer is missing; install it with" \
       "'apt-get install clang libclang-rt-14-dev' (as root)" >&2
  exit 1
fi
echo "install-fuzz: installing clang and libclang-rt-14-dev" >&2
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-14-dev >/dev/null
if can_link; then
  exit 0
fi
echo "install-fuzz: clang is installed but cannot link a libFuzzer target" >&2
exit 1
