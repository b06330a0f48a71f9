#!/usr/bin/env python3
"""The board server's figures: runs verified per second (per replay worker, i.e. per core) with
the replay's speed against real time, and board reads per second under concurrent clients (wrk)
as the board grows, on SQLite and on PostgreSQL (a cluster of its own, where installed).

    board_bench.py SERVER GAME [OUT.json]
"""
import hashlib
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'server'))
import board_harness as h  # noqa: E402

SIZES = [1000, 10000, 100000]
WRK = ['wrk', '-t4', '-c32', '-d5s']


def verify_rate(server_bin, game, work, runs, workers):
    db = os.path.join(work, 'verify-%d.sqlite' % workers)
    s = h.Server(server_bin, db, '--workers', str(workers), '--queue', '256', '--submit-limit', '0',
                 '--player-limit', '0')
    lock = threading.Lock()
    todo = list(enumerate(runs))
    done = []

    def client():
        while True:
            with lock:
                if not todo:
                    return
                i, run = todo.pop()
            status, _ = s.post_run('%032x' % (i + 1), '%064x' % (i + 1), 'B%d' % i, run)
            with lock:
                done.append(status)

    start = time.monotonic()
    threads = [threading.Thread(target=client) for _ in range(workers * 2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    wall = time.monotonic() - start
    cpu_ms = [int(m.group(2)) for m in (re.search(r'replayed a run .*, (\d+) ticks in (\d+) ms of CPU', l)
                                        for l in s.log()) if m]
    ticks = [int(m.group(1)) for m in (re.search(r'replayed a run .*, (\d+) ticks in (\d+) ms of CPU', l)
                                       for l in s.log()) if m]
    s.stop()
    assert all(st == 201 for st in done), done
    return {'workers': workers, 'runs': len(runs), 'seconds': round(wall, 2),
            'runs_per_second': round(len(runs) / wall, 1),
            'runs_per_second_per_worker': round(len(runs) / wall / workers, 1),
            'replay_cpu_ms_median': sorted(cpu_ms)[len(cpu_ms) // 2],
            'match_seconds_median': round(sorted(ticks)[len(ticks) // 2] / 60, 1),
            'replay_speed_vs_real_time': round(sum(ticks) / 60 / (sum(cpu_ms) / 1000))}


def fill_sqlite(db, size):
    con = sqlite3.connect(db)
    con.execute('BEGIN')
    for i in range(size):
        p = '%032x' % (0x10000000 + i)
        con.execute('INSERT INTO players VALUES (?, ?, ?)', (p, hashlib.sha256(p.encode()).hexdigest(), 'P%d' % i))
        cur = con.execute("INSERT INTO entries (player, board, date, score, hero, ticks, run_hash, run, submitted) "
                          "VALUES (?, 'all', '2027-01-05', ?, 1, 3600, ?, 'x', 0)", (p, (i * 7919) % 100000, p))
        score = (i * 7919) % 100000
        con.execute("INSERT INTO bests VALUES ('all', ?, ?, ?, ?)",
                    (p, cur.lastrowid, score, (score << 36) | ((1 << 36) - 1 - cur.lastrowid)))
    con.commit()
    con.close()


def fill_postgres(pg_bindir, url_dir, size):
    sql = ("BEGIN;"
           "INSERT INTO players SELECT lpad(to_hex(268435456 + i), 32, '0'), md5(i::text), 'P' || i "
           "FROM generate_series(0, {n} - 1) i;"
           "INSERT INTO entries (player, board, date, score, hero, ticks, run_hash, run) "
           "SELECT lpad(to_hex(268435456 + i), 32, '0'), 'all', '2027-01-05', (i * 7919) % 100000, 1, 3600, "
           "md5(i::text), 'x' FROM generate_series(0, {n} - 1) i;"
           "INSERT INTO bests SELECT 'all', player, id, score, (score::bigint << 36) | ((1::bigint << 36) - 1 - id) "
           "FROM entries;"
           "COMMIT;").format(n=size)
    subprocess.run([os.path.join(pg_bindir, 'psql'), '-q', '-h', url_dir, '-p', '5432', '-U', 'board', '-d',
                    'postgres', '-c', sql], check=True, stdout=subprocess.DEVNULL)


def wrk(url):
    out = subprocess.run(WRK + [url], capture_output=True, text=True, check=True).stdout
    rate = float(re.search(r'Requests/sec:\s+([\d.]+)', out).group(1))
    latency = re.search(r'Latency\s+([\d.]+\w+)', out).group(1)
    errors = re.search(r'Non-2xx or 3xx responses: (\d+)', out)
    assert not errors, out
    return round(rate), latency


def read_rates(server_bin, kind, db, fill, reset):
    out = []
    for size in SIZES:
        reset()
        s = h.Server(server_bin, db, '--read-limit', '0')  # makes the tables
        s.stop()
        fill(size)
        s = h.Server(server_bin, db, '--read-limit', '0')
        middle = '%032x' % (0x10000000 + size // 2)
        top, top_latency = wrk(s.base + '/v1/boards/all?limit=20')
        around, around_latency = wrk(s.base + '/v1/boards/all?limit=20&around=' + middle)
        s.stop()
        out.append({'database': kind, 'board_size': size, 'top20_per_second': top, 'top20_latency': top_latency,
                    'around_middle_per_second': around, 'around_latency': around_latency})
        print(json.dumps(out[-1]), flush=True)
    return out


def main():
    server_bin, game = sys.argv[1:3]
    out_file = sys.argv[3] if len(sys.argv) > 3 else None
    if not shutil.which('wrk'):
        sys.exit('board_bench: wrk is not installed (scripts/setup.sh installs it)')
    work = tempfile.mkdtemp(prefix='board-bench-')
    results = {'cores': os.cpu_count(), 'verify': [], 'reads': []}
    pg = None
    try:
        runs = []
        seed = 1
        while len(runs) < 60:
            text = h.play_run(game, work, seed)
            seed += 1
            if text:
                runs.append(text)
        for workers in (1, 4):
            results['verify'].append(verify_rate(server_bin, game, work, runs, workers))
            print(json.dumps(results['verify'][-1]), flush=True)

        db = os.path.join(work, 'reads.sqlite')

        def reset_sqlite():
            for suffix in ('', '-wal', '-shm'):
                if os.path.exists(db + suffix):
                    os.remove(db + suffix)
        results['reads'] += read_rates(server_bin, 'sqlite', db, lambda n: fill_sqlite(db, n), reset_sqlite)
        bindir = h.postgres_bindir()
        if bindir:
            pg = h.Postgres(bindir)

            def reset_pg():
                subprocess.run([os.path.join(bindir, 'psql'), '-q', '-h', pg.dir, '-p', '5432', '-U', 'board', '-d',
                                'postgres', '-c', 'DROP TABLE IF EXISTS bests, entries, players'], check=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            results['reads'] += read_rates(server_bin, 'postgresql', pg.url, lambda n: fill_postgres(bindir, pg.dir, n),
                                           reset_pg)
        if out_file:
            with open(out_file, 'w') as f:
                json.dump(results, f, indent=2)
    finally:
        if pg:
            pg.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
