#!/usr/bin/env python3
"""Load test of cannon-scores on 127.0.0.1 only, bounded in count and time.

Records VALID replays with cannon-sim's built-in player (seeds 1..VALID), makes INVALID ones from them
(more points than the run makes, another game version, a damaged byte), starts the service on a fresh SQLite file (or
--db), and has CLIENTS threads submit them all at once in a random order. Part way through, the service
is killed with SIGKILL and started again on the same database; requests cut off by the kill are sent
again. At the end every valid run must be on the board and every invalid one refused.

Prints replays verified per second per core (by the clock, and per CPU-second of the service and its
verifier processes, which holds on a busy machine too), and p50/p99 submission latency.

    tests/scores/load_test.py [--build build] [--clients 16] [--valid 60] [--invalid 30] [--workers N]
"""
import argparse
import base64
import json
import os
import queue
import random
import resource
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request
import zlib

DEADLINE_SECONDS = 600  # the whole test stops by then, whatever happens


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def record_replays(sim, folder, count, seconds):
    paths = []
    for seed in range(1, count + 1):
        path = os.path.join(folder, f"run{seed}.replay")
        subprocess.run([sim, "--scene", "Scene1", "--autoplay", "--seed", str(seed), "--seconds", str(seconds),
                        "--quiet", "--record-replay", path], check=True, stdout=subprocess.DEVNULL)
        paths.append(path)
    return paths


def result_offset(data):
    """Where the recorded result (frames, end, level, points, screws ...) starts in a replay file: the
    header's fields in the order the game writes them, strings as a length byte and the bytes."""
    at = 4 + 2
    at += 1 + data[at]                # game version
    at += 8 + 1 + 4 + 4 + 2 + 2       # seed, kind, day, frame time, screen
    at += 1 + data[at]                # the scene it was started from
    at += 8 + 8 + 8 + 8 + 4 + 4 + 8   # random state, clocks
    prefs = data[at]
    at += 1
    for _ in range(prefs):
        at += 1 + data[at] + 4
    at += 1 + data[at] * 20           # fingers
    return at


def seal(b):
    b[-4:] = zlib.crc32(bytes(b[:-4])).to_bytes(4, "little")
    return bytes(b)


def bend(data, kind, rng):
    """An invalid copy: `points` claims five more points than the run makes (the file itself sound),
    `version` says another version of the game recorded it, `damaged` has one byte changed."""
    b = bytearray(data)
    if kind == "points":
        at = result_offset(b) + 4 + 1 + 4
        b[at:at + 4] = (int.from_bytes(b[at:at + 4], "little", signed=True) + 5).to_bytes(4, "little", signed=True)
        return seal(b)
    if kind == "version":
        at = 6 + 1
        b[at] = ord("7")
        return seal(b)
    at = rng.randrange(16, len(b) - 4)
    b[at] ^= 1 << rng.randrange(8)
    return bytes(b)


class Service:
    def __init__(self, exe, db, port, workers, log):
        self.args = [exe, "--host", "127.0.0.1", "--port", str(port), "--db", db, "--submit-rate", "1000000",
                     "--read-rate", "1000000", "--time-limit", "60"]
        if workers:
            self.args += ["--workers", str(workers)]
        self.port = port
        self.log = log
        self.proc = None

    def start(self):
        self.proc = subprocess.Popen(self.args, stdout=subprocess.DEVNULL, stderr=self.log)
        for _ in range(500):
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/healthz", timeout=1) as r:
                    if r.status == 200:
                        return
            except (urllib.error.URLError, ConnectionError, OSError):
                time.sleep(0.02)
        raise SystemExit("load test: the service did not start")

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        self.proc.wait(timeout=60)


def submit(port, name, data):
    body = json.dumps({"name": name, "replay": base64.b64encode(data).decode()}).encode()
    req = urllib.request.Request(f"http://127.0.0.1:{port}/v1/runs", data=body,
                                 headers={"Content-Type": "application/json"}, method="POST")
    started = time.monotonic()
    try:
        with urllib.request.urlopen(req, timeout=120) as r:
            return r.status, json.loads(r.read()), time.monotonic() - started
    except urllib.error.HTTPError as e:
        return e.code, json.loads(e.read() or b"{}"), time.monotonic() - started
    except (urllib.error.URLError, ConnectionError, OSError):
        return None, None, time.monotonic() - started  # cut off (the kill): sent again


def percentile(values, p):
    if not values:
        return float("nan")
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))]


def run_phase(port, jobs, clients, kill_after=None, service=None):
    """Sends every job; returns {job index: (status, body)} and the latencies of answered requests."""
    todo = queue.Queue()
    for i in range(len(jobs)):
        todo.put(i)
    answers = {}
    latencies = []
    lock = threading.Lock()
    done = threading.Event()
    stop_at = time.monotonic() + DEADLINE_SECONDS

    def client():
        while time.monotonic() < stop_at:
            try:
                i = todo.get(timeout=0.1)
            except queue.Empty:
                if done.is_set():
                    return
                continue
            name, data, _ = jobs[i]
            status, body, seconds = submit(port, name, data)
            if status is None or status in (429, 503):
                time.sleep(0.05)
                todo.put(i)
                continue
            with lock:
                answers[i] = (status, body)
                latencies.append(seconds)
                if len(answers) == len(jobs):
                    done.set()

    threads = [threading.Thread(target=client) for _ in range(clients)]
    started = time.monotonic()
    for t in threads:
        t.start()
    if kill_after is not None:
        while time.monotonic() < stop_at:
            with lock:
                if len(answers) >= kill_after:
                    break
            time.sleep(0.005)
        service.kill()
        service.start()
    for t in threads:
        t.join()
    return answers, latencies, time.monotonic() - started


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--clients", type=int, default=16)
    ap.add_argument("--valid", type=int, default=60)
    ap.add_argument("--invalid", type=int, default=30)
    ap.add_argument("--seconds", type=float, default=120, help="game seconds each recorded run lasts at most")
    ap.add_argument("--workers", type=int, default=0)
    ap.add_argument("--db", default="")
    args = ap.parse_args()
    if args.valid > 100:
        raise SystemExit("load test: at most 100 valid runs (one board page)")

    exe = os.path.join(args.build, "cannon-scores")
    sim = os.path.join(args.build, "cannon-sim")
    work = tempfile.mkdtemp(prefix="cannon-scores-load-")
    rng = random.Random(7)
    try:
        t0 = time.monotonic()
        paths = record_replays(sim, work, args.valid, args.seconds)
        valid = [open(p, "rb").read() for p in paths]
        print(f"load test: recorded {len(valid)} replays ({min(map(len, valid))}-{max(map(len, valid))} bytes) "
              f"in {time.monotonic() - t0:.1f} s", flush=True)
        kinds = ["points", "version", "damaged"]
        invalid = [bend(valid[i % len(valid)], kinds[i % 3], rng) for i in range(args.invalid)]
        # Each valid replay under its own name, so the board lists each once.
        jobs = [(f"Valid{i:03d}", d, True) for i, d in enumerate(valid)]
        jobs += [(f"Bent{i:03d}", d, False) for i, d in enumerate(invalid)]
        rng.shuffle(jobs)

        cores = os.cpu_count()
        workers = args.workers or cores
        db = args.db or os.path.join(work, "board.sqlite")
        port = free_port()
        log = open(os.path.join(work, "service.log"), "w")
        service = Service(exe, db, port, args.workers, log)
        service.start()

        # Phase 1: everything at once, a kill -9 when a third is answered, the same database after it.
        answers, latencies, elapsed = run_phase(port, jobs, args.clients, kill_after=len(jobs) // 3,
                                                service=service)
        failures = []
        for i, (name, _, good) in enumerate(jobs):
            status, body = answers.get(i, (None, None))
            if good and status not in (201, 409):
                failures.append(f"{name}: valid but answered {status} {body}")
            if not good and status != 422:
                failures.append(f"{name}: bent but answered {status} {body}")
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/v1/boards/all?top=100") as r:
            board = json.loads(r.read())
        on_board = {e["name"] for e in board["entries"]}
        for name, _, good in jobs:
            if good and name not in on_board:
                failures.append(f"{name}: valid but not on the board after the kill")
            if not good and name in on_board:
                failures.append(f"{name}: bent but on the board")
        refused = sum(1 for i, (_, _, g) in enumerate(jobs) if not g and answers.get(i, (0,))[0] == 422)
        print(f"load test: phase 1 (kill -9 after {len(jobs) // 3} answers): {len(jobs)} submissions by "
              f"{args.clients} clients in {elapsed:.1f} s; {len(on_board & {j[0] for j in jobs if j[2]})}/"
              f"{len(valid)} valid runs on the board, {refused}/{len(invalid)} bent ones refused", flush=True)

        # Phase 2, for the figures: the same replays under new names on a fresh database, no kill.
        service.stop()
        db2 = args.db or os.path.join(work, "board2.sqlite")
        service = Service(exe, db2, free_port(), args.workers, log)
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        service.start()
        jobs2 = [("Again" + name, d, g) for name, d, g in jobs]
        answers2, latencies2, elapsed2 = run_phase(service.port, jobs2, args.clients)
        verified = sum(1 for s, _ in answers2.values() if s == 201)
        played = len(answers2)
        service.stop()
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        # CPU time of the service and its verifier processes (all waited for by now): replays per
        # CPU-second is the per-core rate, whatever else the machine is running.
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        log.close()
        used = min(workers, cores)
        print(f"load test: phase 2: {played} replays played ({verified} verified) in {elapsed2:.2f} s with "
              f"{workers} workers on {cores} cores: {played / elapsed2 / used:.1f} replays/s/core by the clock, "
              f"{played / cpu:.1f} replays and {verified / cpu:.1f} verified ones per CPU-second ({cpu:.1f} s of CPU); "
              f"latency p50 {percentile(latencies2, 50) * 1000:.0f} ms, p99 {percentile(latencies2, 99) * 1000:.0f} ms "
              f"(phase 1: p50 {percentile(latencies, 50) * 1000:.0f} ms, p99 {percentile(latencies, 99) * 1000:.0f} ms)")
        if failures:
            for f in failures[:20]:
                print("load test: " + f, file=sys.stderr)
            raise SystemExit(f"load test: {len(failures)} failures")
        print("load test: nothing lost, nothing false on the board")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
