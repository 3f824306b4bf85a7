#!/usr/bin/env bash
# Makes a throw-away code-signing certificate for test builds: a root that exists only for this and
# a publisher it certifies. Writes signer.pem and signer.key (the publisher's), root.pem and root.cer
# (DER) into DIR, readable by this user only; the root's key is gone when this ends.
# Usage: test_signer.sh DIR PUBLISHER ISSUER
set -euo pipefail
dir="$1" publisher="$2" issuer="$3"
rm -rf "$dir"
mkdir -p "$dir"
chmod 700 "$dir"
openssl req -x509 -new -newkey rsa:3072 -nodes -sha256 -days 30 -subj "/CN=$issuer" \
  -keyout "$dir/root.key" -out "$dir/root.pem" -addext "basicConstraints=critical,CA:true" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -new -newkey rsa:3072 -nodes -subj "/CN=$publisher/O=Tilavo" -keyout "$dir/signer.key" \
  -out "$dir/signer.csr" 2>/dev/null
printf '%s\n' 'basicConstraints = critical, CA:false' 'keyUsage = critical, digitalSignature' \
  'extendedKeyUsage = codeSigning' 'authorityKeyIdentifier = keyid' >"$dir/signer.cnf"
openssl x509 -req -in "$dir/signer.csr" -CA "$dir/root.pem" -CAkey "$dir/root.key" -CAcreateserial \
  -sha256 -days 30 -extfile "$dir/signer.cnf" -out "$dir/signer.pem" 2>/dev/null
rm -f "$dir/root.key" "$dir/signer.csr" "$dir/signer.cnf" "$dir/root.srl"
openssl x509 -in "$dir/root.pem" -outform DER -out "$dir/root.cer"
