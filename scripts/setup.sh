#!/usr/bin/env bash
# Installs what the build and the tests need and is missing: the Debian packages listed in
# scripts/deps/*.apt and the npm packages of every test peer with a package.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi

# Another install may hold the package locks (an unattended upgrade, a second set-up still
# running): wait for it, a few minutes at most, instead of failing at once. apt waits for the
# dpkg lock itself with the timeout option; the loop covers the lists lock of "update" too.
lock_wait=${QBOX_LOCK_WAIT:-300}
package_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock)
wait_for_package_locks() {
  command -v fuser >/dev/null 2>&1 || return 0
  local waited=0
  while "${sudo_cmd[@]}" fuser "${package_locks[@]}" >/dev/null 2>&1; do
    if [ "$waited" -ge "$lock_wait" ]; then
      echo "The package lock is still held after ${lock_wait} s; giving up." >&2
      return 1
    fi
    if [ "$waited" -eq 0 ]; then echo "Waiting for another package install to finish..."; fi
    sleep 5
    waited=$((waited + 5))
  done
}
apt_get=("${sudo_cmd[@]}" apt-get -o "DPkg::Lock::Timeout=${lock_wait}")

mapfile -t wanted < <(cat "$root"/scripts/deps/*.apt | sed 's/#.*//' | awk 'NF{print $1}' | sort -u)
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Node.js and npm for the test peers: Debian's, unless a Node.js with npm is there already
# (a Node.js from elsewhere conflicts with Debian's npm package).
if ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  wait_for_package_locks
  "${apt_get[@]}" update -qq
  wait_for_package_locks
  DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

for pkg in "$root"/tests/peers/*/package.json; do
  [ -e "$pkg" ] || continue
  dir=$(dirname "$pkg")
  stamp="$dir/node_modules/.qbox-installed"
  if [ ! -e "$stamp" ] || [ "$pkg" -nt "$stamp" ]; then
    echo "npm install in ${dir#$root/}"
    (cd "$dir" && npm install --no-audit --no-fund --loglevel=error && touch node_modules/.qbox-installed)
  fi
done
