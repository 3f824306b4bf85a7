#!/usr/bin/env bash
# Makes a throw-away code-signing root, signs copies of an executable with certificates it issues,
# and writes them next to the tests: signed_by_<name>.exe and test_root.cer (DER).
# Usage: sign_fixtures.sh OPENSSL OSSLSIGNCODE UNSIGNED_EXE OUTPUT_DIR
set -euo pipefail
openssl="$1" osslsigncode="$2" unsigned="$3" out="$4"
work="$out/signing"
rm -rf "$work"
mkdir -p "$work"

cat >"$work/ext.cnf" <<'CNF'
[signer]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
authorityKeyIdentifier = keyid
CNF

"$openssl" req -x509 -new -newkey rsa:2048 -nodes -sha256 -days 3650 -subj "/CN=Tilavo Test Root" \
  -keyout "$work/root.key" -out "$work/root.pem" -addext "basicConstraints=critical,CA:true" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
"$openssl" x509 -in "$work/root.pem" -outform DER -out "$out/test_root.cer"

# Another authority, which the tests never trust, certifying the publisher's very name.
"$openssl" req -x509 -new -newkey rsa:2048 -nodes -sha256 -days 3650 -subj "/CN=Impostor Root" \
  -keyout "$work/impostor_root.key" -out "$work/impostor_root.pem" -addext "basicConstraints=critical,CA:true" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null

sign() {
  local name="$1" subject="$2" root="${3:-root}"
  "$openssl" req -new -newkey rsa:2048 -nodes -utf8 -subj "$subject" -keyout "$work/$name.key" \
    -out "$work/$name.csr" 2>/dev/null
  "$openssl" x509 -req -in "$work/$name.csr" -CA "$work/$root.pem" -CAkey "$work/$root.key" -CAcreateserial \
    -sha256 -days 3650 -extfile "$work/ext.cnf" -extensions signer -out "$work/$name.pem" 2>/dev/null
  rm -f "$out/signed_by_$name.exe"
  "$osslsigncode" sign -certs "$work/$name.pem" -key "$work/$name.key" -h sha256 -in "$unsigned" \
    -out "$out/signed_by_$name.exe" >/dev/null
}

sign publisher "/CN=Tilavo Test Publisher/O=Tilavo"
sign other "/CN=Another Publisher"
sign unicode "/CN=Akademie Nūr Ünïcode"
sign impostor "/CN=Tilavo Test Publisher/O=Tilavo" impostor_root
