#!/usr/bin/env bash
# Installs what the build and the tests need and is missing: the Debian packages listed in
# scripts/deps/*.apt and the npm packages of every test peer with a package.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi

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
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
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
