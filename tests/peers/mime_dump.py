#!/usr/bin/env python3
"""Prints the structure of a mail message file as JSON, read back with Python's email package.

{"headers": {name: [decoded values]}, "parts": [{"depth": d, "type": ..., "charset": ..., "disposition": ...,
  "filename": ..., "description": ..., "content_id": ..., "encoding": ..., "payload": text or base64}]}
"""
import base64
import email
import email.header
import email.policy
import json
import sys


def decoded(value):
    return str(email.header.make_header(email.header.decode_header(value)))


def walk(part, depth, out):
    entry = {"depth": depth, "type": part.get_content_type(), "charset": part.get_param("charset"),
             "disposition": part.get_content_disposition(), "filename": part.get_filename(),
             "description": decoded(part["Content-Description"]) if part["Content-Description"] else None,
             "content_id": part["Content-ID"], "encoding": part["Content-Transfer-Encoding"]}
    if part.is_multipart():
        entry["payload"] = None
        out.append(entry)
        for sub in part.get_payload():
            walk(sub, depth + 1, out)
        return
    raw = part.get_payload(decode=True) or b""
    if part.get_content_maintype() == "text":
        entry["payload"] = raw.decode(part.get_content_charset() or "ascii")
    else:
        entry["payload"] = base64.b64encode(raw).decode("ascii")
    out.append(entry)


def main():
    with open(sys.argv[1], "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.compat32)
    headers = {}
    for name, value in message.items():
        headers.setdefault(name, []).append(decoded(value))
    parts = []
    walk(message, 0, parts)
    print(json.dumps({"headers": headers, "parts": parts, "defects": [str(d) for d in message.defects]}))


if __name__ == "__main__":
    main()
