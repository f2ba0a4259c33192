#!/usr/bin/env bash
# Hydrel from a fresh checkout: sets up what this machine lacks for the job
# (Debian packages, installed with apt-get when run as root), then does the
# job through make.
#
#   ./hydrel.sh run [ARGUMENT...]  build the calculator and start it here
#   ./hydrel.sh test               build a checked tree and run every test
#   ./hydrel.sh bench              build and run the benchmarks
#   ./hydrel.sh fuzz [SECONDS]     run every fuzz target (default 60 s each)
#   ./hydrel.sh build              build the calculator as build/hydrel
#   ./hydrel.sh install            build and install it (PREFIX, DESTDIR)
#
# JOBS is the number of build jobs (default: one per core); PREFIX (default
# /usr/local) and DESTDIR are passed to the install. Safe to repeat: when
# nothing is missing nothing is installed and an up-to-date build is reused.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

usage() { sed -n '6,11p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; }

job=${1:-}
case "$job" in
  run|test|bench|fuzz|build|install) shift ;;
  -h|--help) usage; exit 0 ;;
  *) echo "usage:" >&2; usage >&2; exit 2 ;;
esac

HYDREL_DEPS_NAME=hydrel.sh bash scripts/install-deps.sh "$job"

case "$job" in
  run)
    # The program takes its arguments as they are, blanks and all.
    make --no-print-directory build
    exec ./build/hydrel "$@"
    ;;
  fuzz) exec make --no-print-directory fuzz ${1:+SECONDS="$1"} ;;
  *) exec make --no-print-directory "$job" ;;
esac
