#!/usr/bin/env python3
"""An independent sealer and opener of handoff envelopes, on python3-cryptography.

  handoff_envelope.py seal <key hex> <capture id> <key id or -> <plaintext file> <envelope file>
  handoff_envelope.py open <key hex> <envelope file> <plaintext file>   (prints the capture id)

Format: a 4-byte big-endian header length L, L bytes of compact JSON with sorted keys and plain
slashes, the AES-256-GCM ciphertext of the plaintext under a random content key, its 16-byte tag.
The header is the associated data. The content key is wrapped (nonce, ciphertext, tag) under
HKDF-SHA256(key, salt "nolt.envelope.1", info the lower-case capture id).
"""
import base64
import json
import os
import struct
import sys

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
from cryptography.hazmat.primitives.kdf.hkdf import HKDF

SALT = b"nolt.envelope.1"


def wrapping_key(key, capture_id):
    return HKDF(hashes.SHA256(), 32, SALT, capture_id.lower().encode()).derive(key)


def seal(key, capture_id, key_id, plaintext):
    content_key = AESGCM.generate_key(256)
    nonce = os.urandom(12)
    wrap_nonce = os.urandom(12)
    wrapped = wrap_nonce + AESGCM(wrapping_key(key, capture_id)).encrypt(wrap_nonce, content_key, None)
    header = {
        "version": 1,
        "captureId": capture_id.upper(),
        "wrappedKey": base64.b64encode(wrapped).decode(),
        "nonce": base64.b64encode(nonce).decode(),
        "plaintextSize": len(plaintext),
        "ciphertextSize": len(plaintext) + 16,
    }
    if key_id:
        header["keyID"] = key_id.upper()
    header_bytes = json.dumps(header, separators=(",", ":"), sort_keys=True).encode()
    body = AESGCM(content_key).encrypt(nonce, plaintext, header_bytes)
    return struct.pack(">I", len(header_bytes)) + header_bytes + body


def open_envelope(key, envelope):
    (length,) = struct.unpack(">I", envelope[:4])
    header_bytes = envelope[4:4 + length]
    header = json.loads(header_bytes)
    body = envelope[4 + length:]
    assert header["version"] == 1 and len(body) == header["ciphertextSize"] == header["plaintextSize"] + 16
    wrapped = base64.b64decode(header["wrappedKey"])
    content_key = AESGCM(wrapping_key(key, header["captureId"])).decrypt(wrapped[:12], wrapped[12:], None)
    plaintext = AESGCM(content_key).decrypt(base64.b64decode(header["nonce"]), body, header_bytes)
    return header["captureId"], plaintext


def main(arguments):
    if arguments[0] == "seal":
        key, capture_id, key_id, source, target = arguments[1:]
        with open(source, "rb") as f:
            plaintext = f.read()
        with open(target, "wb") as f:
            f.write(seal(bytes.fromhex(key), capture_id, None if key_id == "-" else key_id, plaintext))
    elif arguments[0] == "open":
        key, source, target = arguments[1:]
        with open(source, "rb") as f:
            capture_id, plaintext = open_envelope(bytes.fromhex(key), f.read())
        with open(target, "wb") as f:
            f.write(plaintext)
        print(capture_id)
    else:
        sys.exit("unknown command " + arguments[0])


if __name__ == "__main__":
    main(sys.argv[1:])
