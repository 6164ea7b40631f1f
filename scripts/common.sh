# Shared by the scripts: where the tree is, how many jobs to build with.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# configure_and_build DIR CMAKE-ARGS...: configures DIR once, then builds it.
configure_and_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G "Unix Makefiles" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}
