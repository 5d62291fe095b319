# Sourced by the scripts that run ThreadSanitizer builds (test.sh, duel-stress.sh): the
# suppressions of races inside the system's libraries, and reports that go on after the first.
export TSAN_OPTIONS=${TSAN_OPTIONS:-suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/tsan.supp:halt_on_error=0:history_size=4}
