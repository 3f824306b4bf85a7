#!/usr/bin/env bash
# Signs the program and its own libraries in a deployed folder, makes the installer of that folder
# with makensis (TilavoTeacher.nsi beside this script) and signs it.
# Usage: make_installer.sh FOLDER VERSION BUILD_NUMBER CERT KEY OUTPUT
set -euo pipefail
folder="$1" version="$2" build_number="$3" cert="$4" key="$5" out="$6"

sign() {
  local file="$1" signed="$1.signed"
  rm -f "$signed"
  osslsigncode sign -certs "$cert" -key "$key" -h sha256 -n "Tilavo Teacher" -in "$file" -out "$signed" >/dev/null
  mv "$signed" "$file"
}

for file in "$folder/TilavoTeacher.exe" "$folder/libapp.dll" "$folder/libtlv_net.dll"; do
  if [ -f "$file" ]; then sign "$file"; fi
done
rm -f "$out"
makensis -V2 -DAPP_VERSION="$version" -DAPP_BUILD="$build_number" -DAPP_DIR="$folder" -DOUT_FILE="$out" \
  "$(dirname "$0")/TilavoTeacher.nsi"
sign "$out"
