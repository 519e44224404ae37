#!/usr/bin/env python3
"""A loopback HTTP proxy in front of the stand-in that holds some requests.

    holding_proxy.py --listen 18795 --upstream 8795 --hold updateDepense.php:25 [--fail updateDepense.php:2]

Each --hold names a script and how long its first request waits before it goes
on to the stand-in (so that it lands after the client's time-out). Later
requests of that script go at once. Each --fail names a script and which of
its requests (counted from 1) is answered 500 without reaching the stand-in.
Loopback only; for trying the client's writes of unknown outcome by hand.
"""
import argparse
import asyncio
import sys

held = {}  # script -> seconds, removed once used
failed = {}  # script -> the number of its request answered 500
counts = {}  # script -> requests seen


async def read_request(reader):
    head = await reader.readuntil(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    body = await reader.readexactly(length) if length else b""
    return head, body


async def forward(head, body, upstream):
    lines = head.split(b"\r\n")
    kept = [l for l in lines[1:] if l and not l.lower().startswith(b"connection:")]
    request = b"\r\n".join([lines[0]] + kept + [b"Connection: close", b"", b""]) + body
    reader, writer = await asyncio.open_connection("127.0.0.1", upstream)
    writer.write(request)
    await writer.drain()
    # The answer by its length (the stand-in may keep the connection open).
    answer_head = await reader.readuntil(b"\r\n\r\n")
    length = None
    chunked = False
    for line in answer_head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
        if name.strip().lower() == b"transfer-encoding" and b"chunked" in value.lower():
            chunked = True
    if chunked:
        answer_body = b""
        while True:
            size_line = await reader.readuntil(b"\r\n")
            size = int(size_line.strip().split(b";")[0], 16)
            chunk = await reader.readexactly(size + 2)
            answer_body += chunk[:-2]
            if size == 0:
                break
    elif length is not None:
        answer_body = await reader.readexactly(length)
    else:
        answer_body = await reader.read()
    writer.close()
    kept = [l for l in answer_head.split(b"\r\n")[1:] if l and not l.lower().startswith(
        (b"connection:", b"content-length:", b"transfer-encoding:"))]
    head = b"\r\n".join([answer_head.split(b"\r\n")[0]] + kept
                          + [b"Content-Length: %d" % len(answer_body), b"Connection: close", b"", b""])
    return head + answer_body


async def serve(reader, writer, upstream):
    try:
        while True:
            head, body = await read_request(reader)
            target = head.split(b" ")[1].decode("latin-1")
            script = target.rsplit("/", 1)[-1].split("?")[0]
            counts[script] = counts.get(script, 0) + 1
            if failed.get(script) == counts[script]:
                print(f"{script} #{counts[script]}: 500", flush=True)
                writer.write(b"HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html; charset=UTF-8\r\n"
                             b"Content-Length: 6\r\nConnection: close\r\n\r\nerreur")
                await writer.drain()
                break
            if script in held:
                seconds = held.pop(script)
                print(f"holding {script} for {seconds} s", flush=True)
                await asyncio.sleep(seconds)
                print(f"{script} goes on", flush=True)
            answer = await forward(head, body, upstream)
            # The stand-in's answer, told to close the connection afterwards.
            writer.write(answer)
            await writer.drain()
            break
    except (asyncio.IncompleteReadError, ConnectionError):
        pass
    finally:
        try:
            writer.close()
        except Exception:
            pass


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--listen", type=int, required=True)
    parser.add_argument("--upstream", type=int, required=True)
    parser.add_argument("--hold", action="append", default=[])
    parser.add_argument("--fail", action="append", default=[])
    args = parser.parse_args()
    for item in args.fail:
        script, _, number = item.partition(":")
        failed[script] = int(number or 2)
    for item in args.hold:
        script, _, seconds = item.partition(":")
        held[script] = float(seconds or 25)
    server = await asyncio.start_server(lambda r, w: serve(r, w, args.upstream), "127.0.0.1", args.listen)
    print(f"listening on 127.0.0.1:{args.listen}", flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
