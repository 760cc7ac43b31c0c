#!/usr/bin/env bash
# Installs the build into a scratch prefix, moves the prefix elsewhere and runs the installed game
# with no SWARMLINE_ASSETS: it must find its assets beside itself and boot.
# usage: installed_game.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$scratch/staged" >/dev/null
mv "$scratch/staged" "$scratch/moved"
for f in bin/swarmline bin/swarmline-save bin/swarmline-xml share/swarmline/data/Characters.xml \
  share/applications/swarmline.desktop share/icons/hicolor/scalable/apps/swarmline.svg; do
  [ -e "$scratch/moved/$f" ] || { echo "not installed: $f"; exit 1; }
done
status=0
log=$(env -u SWARMLINE_ASSETS "$scratch/moved/bin/swarmline" --headless --frames 30 --data-dir "$scratch/data" 2>&1) || status=$?
rm -rf "$scratch"
if [ $status -ne 0 ] || grep -q "No assets folder found\|No sounds found" <<<"$log"; then
  echo "$log"
  exit 1
fi
echo "the installed game found its assets and ran"
