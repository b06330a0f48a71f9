#!/usr/bin/env python3
"""The board server killed (SIGKILL) at random moments under a stream of submissions, again and
again for SECONDS, on one SQLite file. After every kill the server starts again on it, and at the
end: every entry it answered as kept is there with its run, each player's best on the boards is
one of its runs and no lower than any answered as kept, no row is half written, and the file
passes SQLite's integrity check.

    board_kill_test.py SERVER GAME [SECONDS]
"""
import http.client
import concurrent.futures
import json
import os
import random
import shutil
import sqlite3
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import board_harness as h  # noqa: E402


def main():
    server_bin, game = sys.argv[1:3]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 30
    work = tempfile.mkdtemp(prefix='board-kill-')
    db = os.path.join(work, 'board.sqlite')
    rng = random.Random(int(os.environ.get('CHROMAFALL_KILL_SEED', time.time())))
    failed = True
    try:
        # Each run is one player's (a run is on the board once): 48 made by the game at once.
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            made = list(pool.map(lambda seed: h.play_run(game, work, seed), range(1, 80)))
        runs = [r for r in made if r][:48]
        players = ['%032x' % (0xb0a2d0000 + i) for i in range(8)]
        secret = {p: '%064x' % (0x5ec2e7000 + i) for i, p in enumerate(players)}
        owned = {p: runs[i::len(players)] for i, p in enumerate(players)}
        sent = {p: set() for p in players}   # every run each player sent
        kept = {}                             # entry id -> (player, run, score), answered as kept
        kills = 0
        deadline = time.monotonic() + seconds
        extra = ['--submit-limit', '0', '--player-limit', '0', '--work-dir', work]
        while time.monotonic() < deadline:
            server = h.Server(server_bin, db, *extra)
            first = threading.Event()
            stop = threading.Event()
            lock = threading.Lock()

            def submit():
                while not stop.is_set():
                    player = rng.choice(players)
                    run = rng.choice(owned[player])
                    with lock:
                        sent[player].add(run)
                    body = json.dumps({'player': player, 'secret': secret[player], 'name': 'K' + player[-3:],
                                       'run': run}).encode()
                    req = urllib.request.Request(server.base + '/v1/runs', data=body, method='POST',
                                                 headers={'Content-Type': 'application/json'})
                    try:
                        with urllib.request.urlopen(req, timeout=60) as r:
                            entry = json.loads(r.read())['entry']
                    except (urllib.error.URLError, http.client.HTTPException, OSError, ValueError):
                        continue  # refused or cut by the kill: not answered as kept
                    with lock:
                        kept[entry['id']] = (player, run, entry['score'])
                    first.set()

            threads = [threading.Thread(target=submit) for _ in range(3)]
            for t in threads:
                t.start()
            # Killed at a random moment once the stream is flowing.
            first.wait(timeout=120)
            time.sleep(rng.uniform(0, 0.4))
            server.kill()
            kills += 1
            stop.set()
            for t in threads:
                t.join()

        server = h.Server(server_bin, db, *extra)
        problems = []
        left = [n for n in os.listdir(work) if n.startswith('chromafall-verify-')]
        if left:
            problems.append('replay folders left behind by killed servers: %s' % left)
        for entry_id, (player, run, score) in kept.items():
            status, text, _ = server.request('GET', '/v1/runs/%d' % entry_id)
            if status != 200 or text != run:
                problems.append('entry %d answered as kept is not there whole' % entry_id)
        board = {r['name']: r for r in server.board('/v1/boards/all?limit=100')}
        server.stop()
        scores = {run: int(h.line(run, 'score').split()[1]) for run in runs}
        for player in players:
            mine = [s for (p, _, s) in kept.values() if p == player]
            row = board.get('K' + player[-3:])
            if mine and (not row or row['score'] < max(mine)):
                problems.append('player %s: best %s on the board, %d answered as kept' % (player, row, max(mine)))
            if row and row['score'] not in {scores[r] for r in sent[player]}:
                problems.append('player %s: a best of %d is none of its runs' % (player, row['score']))

        con = sqlite3.connect(db)
        if con.execute('PRAGMA integrity_check').fetchone()[0] != 'ok':
            problems.append('the database fails its integrity check')
        if con.execute('PRAGMA foreign_key_check').fetchall():
            problems.append('rows point at rows that are not there')
        for entry_id, player, score, run in con.execute('SELECT id, player, score, run FROM entries'):
            if run != h.seal(run) or scores.get(run) != score:
                problems.append('entry %d is not a whole run with its score' % entry_id)
        for board_key, player, entry, score in con.execute('SELECT board, player, entry, score FROM bests'):
            row = con.execute('SELECT player, score FROM entries WHERE id = ?', (entry,)).fetchone()
            if row != (player, score):
                problems.append('the best of %s on %s is not its entry' % (player, board_key))
        entries = con.execute('SELECT COUNT(*) FROM entries').fetchone()[0]
        con.close()

        print('board kill test: %d kills, %d entries answered as kept (of %d runs), %d in the database' %
              (kills, len(kept), len(runs), entries))
        for p in problems:
            print('  ' + p)
        failed = bool(problems) or len(runs) < 24 or not kept
        return 1 if failed else 0
    finally:
        if failed:
            print('board kill test: the folder is kept in ' + work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
