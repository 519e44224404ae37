#!/usr/bin/env python3
"""A loopback HTTP proxy in front of the stand-in that holds some requests.

    holding_proxy.py --listen 8796 --upstream 8795 --hold updateDepense.php:25 [--hold SCRIPT:SECONDS ...]

Each --hold names a script and how long its first request waits before it goes
on to the stand-in (so that it lands after the client's time-out). Later
requests of that script go at once. Loopback only; for trying the client's
writes of unknown outcome by hand.
"""
import argparse
import asyncio
import sys

held = {}  # script -> seconds, removed once used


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
    answer = await reader.read()
    writer.close()
    return answer


async def serve(reader, writer, upstream):
    try:
        while True:
            head, body = await read_request(reader)
            target = head.split(b" ")[1].decode("latin-1")
            script = target.rsplit("/", 1)[-1].split("?")[0]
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
    args = parser.parse_args()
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
