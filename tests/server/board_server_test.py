#!/usr/bin/env python3
"""The board server against a real database: runs the game made are ranked by the score their
replay reaches; forged, edited, wrong-day, damaged and flooding submissions are refused with their
reason and leave the boards as they were.

    board_server_test.py SERVER GAME sqlite|postgres
"""
import datetime
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import board_harness as h  # noqa: E402

ANN = ('0123456789abcdef0123456789abcdef', 'a' * 64)
BOB = ('fedcba9876543210fedcba9876543210', 'b' * 64)
CID = ('00000000000000000000000000000003', 'c' * 64)


def expect(cond, message):
    if not cond:
        raise AssertionError(message)


def boards(server, day):
    return (server.board('/v1/boards/all?limit=100'), server.board('/v1/boards/daily/%s?limit=100' % day))


def one_input_changed(game, folder, run):
    """The run with one input line changed so that the game itself no longer replays it the same."""
    lines = run.split('\n')
    start = lines.index('inputs') + 1
    for i in range(start, len(lines)):
        parts = lines[i].split(' ')
        if len(parts) == 3 and parts[1] == 'run':
            changed = lines[:]
            changed[i] = ' '.join([parts[0], 'run', '-1' if parts[2] != '-1' else '1'])
            text = h.seal('\n'.join(changed))
            save = tempfile.mkdtemp(dir=folder)
            with open(os.path.join(save, 'best_run.txt'), 'w') as f:
                f.write(text)
            rc = h.subprocess.run([game, '--headless', '--replay-best', '--save-dir', save],
                                  stdout=h.subprocess.DEVNULL, stderr=h.subprocess.DEVNULL,
                                  env=dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy')).returncode
            if rc == 1:
                return text
    raise AssertionError('no single input changes how the run plays')


def main():
    server_bin, game, kind = sys.argv[1:4]
    work = tempfile.mkdtemp(prefix='board-test-')
    pg = None
    servers = []
    try:
        if kind == 'postgres':
            bindir = h.postgres_bindir()
            if not bindir:
                print('SKIP: PostgreSQL is not installed (scripts/setup.sh installs Debian\'s postgresql)')
                return 77
            pg = h.Postgres(bindir)
            db = pg.url
        else:
            db = os.path.join(work, 'board.sqlite')

        today = h.today_utc()
        run = h.play_run(game, work, 1)
        expect(run, 'the game recorded a best run')
        daily = h.play_daily(game, work, today)

        a = h.Server(server_bin, db)
        servers.append(a)
        expect((pg is None) == ('database sqlite' in a.log()[0]), 'the start-up line names the database')

        # A run the game made is ranked by the score its replay reached.
        status, answer = a.post_run(*ANN, '  Ann ', run)
        expect(status == 201, ('accepted', status, answer))
        entry = answer['entry']
        score = int(h.line(run, 'score').split()[1])
        expect(entry['score'] == score and entry['rank'] == 1 and entry['board'] == 'all' and entry['name'] == 'Ann',
               entry)
        status, text, headers = a.request('GET', '/v1/runs/%d' % entry['id'])
        expect(status == 200 and text == run and headers.get('Access-Control-Allow-Origin') == '*',
               'the run is served as sent, with CORS headers')
        expect(a.board('/v1/boards/all') == [{'id': entry['id'], 'rank': 1, 'name': 'Ann', 'score': score,
                                              'hero': 1, 'date': today.isoformat()}], 'on the all-time board')
        # Sent again (its answer lost), it is the same entry.
        status, again = a.post_run(*ANN, 'Ann', run)
        expect(status == 200 and again['entry']['id'] == entry['id'] and again['entry']['repeated'], again)

        # A later run of the same player renames it everywhere.
        status, answer = a.post_run(*ANN, 'Annie', h.some_run(game, work, 2))
        expect(status == 201, ('a second run', status, answer))
        expect([r['name'] for r in a.board('/v1/boards/all')] == ['Annie'], 'renamed by its later run')

        # A daily of today: on its day's board and on the all-time board.
        status, answer = a.post_run(*BOB, 'Bob', daily)
        expect(status == 201 and answer['entry']['board'] == 'daily' and answer['entry']['date'] == today.isoformat(),
               answer)
        daily_score = int(h.line(daily, 'score').split()[1])
        day_board = a.board('/v1/boards/daily/%s' % today.isoformat())
        expect([(r['name'], r['score']) for r in day_board] == [('Bob', daily_score)], day_board)
        expect(sorted(r['name'] for r in a.board('/v1/boards/all')) == ['Annie', 'Bob'], 'both on the all-time board')

        before = boards(a, today.isoformat())
        forged = h.edit(run, 'score', 'score %d' % (score + 100))
        old_day = today - datetime.timedelta(days=5)
        refused = [
            ('a forged score', forged, 422, 'does not replay to its score: it reaches %d, not %d' % (score, score + 100)),
            ('a run edited by one input', one_input_changed(game, work, run), 422, 'does not replay'),
            ('another day\'s seed', h.seal(h.make_daily(run, old_day).replace('daily ' + old_day.isoformat(),
                                                                               'daily ' + today.isoformat())),
             422, 'not played on the daily\'s seed of ' + today.isoformat()),
            ('a closed day', h.make_daily(run, old_day), 422, 'is closed'),
            ('another version\'s rules', h.edit(run, 'rules', 'rules 99'), 422, 'another version of the game'),
            ('the development keys', h.edit(run, 'dev', 'dev 1'), 422, 'development keys'),
            ('a run cut short', run[:len(run) // 2], 400, 'The run is damaged'),
        ]
        for what, text, want_status, reason in refused:
            status, answer = a.post_run(*CID, 'Cid', text)
            expect(status == want_status and reason in answer.get('error', ''), (what, status, answer))
            expect(a.wait_for(r'refused a run .*' + h.re.escape(answer['error'])), what + ' is logged with its reason')
        body = ('{"player": "%s", "secret": "%s", "name": "Cid", "run": %s}' % (CID[0], CID[1], h.json.dumps(run)))
        status, text, _ = a.request('POST', '/v1/runs', body[:len(body) // 2].encode())
        expect(status == 400 and 'not a JSON object' in text, ('a truncated body', status, text))
        status, answer = a.post_run(ANN[0], 'f' * 64, 'Ann', daily)
        expect(status == 403 and 'another player' in answer['error'], ('a wrong secret', status, answer))
        status, answer = a.post_run(*CID, 'Cid', run)
        expect(status == 409 and 'already on the board' in answer['error'], ('a copy of Ann\'s run', status, answer))
        status, answer = a.post_run(*CID, '<b>Cid</b>', run)
        expect(status == 400 and 'A name is' in answer['error'], ('a name with marks', status, answer))
        status, text, _ = a.request('POST', '/v1/runs', b'{"run": "' + b'x' * (21 << 20) + b'"}')
        expect(status == 413 and 'larger than any run' in text, ('a body larger than a run', status))
        expect(boards(a, today.isoformat()) == before, 'the boards are as they were after every refusal')
        expect(not any('a' * 64 in l or 'f' * 64 in l for l in a.log()), 'no secret is logged')

        # Reads: the rows around a player, a bad limit, an unknown entry.
        around = a.board('/v1/boards/all?limit=1&around=' + BOB[0])
        expect([r['name'] for r in around] == ['Bob'], around)
        expect(a.request('GET', '/v1/boards/all?limit=0')[0] == 400, 'a limit of 0 is refused')
        expect(a.request('GET', '/v1/runs/999999')[0] == 404, 'no such run')
        expect(a.request('GET', '/v1/boards/daily/2027-02-30')[0] == 400, 'no such day')

        if pg:
            # A second server on the same database serves the same boards, and takes runs too.
            b = h.Server(server_bin, db)
            servers.append(b)
            expect(boards(b, today.isoformat()) == boards(a, today.isoformat()), 'the second server reads the same')
            other = h.some_run(game, work, 30)
            status, answer = b.post_run(*CID, 'Cid', other)
            expect(status == 201, ('the second server keeps a run', status, answer))
            expect(any(r['id'] == answer['entry']['id'] for r in a.board('/v1/boards/all')),
                   'a run kept by one server is on the other\'s board')
            status, answer = a.post_run(CID[0], 'e' * 64, 'Cid', run)
            expect(status == 403, 'a secret set through one server holds on the other')

        # A flood from one address: turned away with its reason; the server goes on answering.
        for s in servers:
            s.stop()
        servers.clear()
        f = h.Server(server_bin, db, '--submit-limit', '3')
        servers.append(f)
        before = boards(f, today.isoformat())
        answers = [f.post_run(*ANN, 'Ann', run) for _ in range(20)]
        flood = [a for s, a in answers if s == 429]
        expect(len(flood) >= 10 and all('Too many runs sent from this address' in a['error'] for a in flood),
               answers)
        expect(f.request('GET', '/v1/status')[0] == 200, 'the server still answers')
        expect(boards(f, today.isoformat()) == before, 'the flood changed nothing')
        # A flood of runs to replay: with its one worker busy and its queue full, the next is
        # turned away at once with its reason, and the server goes on answering. A stand-in for
        # the game holds the replays until the test lets them go (they then end unfinished).
        f.stop()
        servers.clear()
        hold = os.path.join(work, 'hold')
        os.mkdir(hold)
        stand_in = os.path.join(work, 'held-game')
        with open(stand_in, 'w') as out:
            out.write('#!/bin/sh\ntouch %s/started.$$\nwhile [ ! -e %s/go ]; do sleep 0.05; done\nexit 1\n' % (hold, hold))
        os.chmod(stand_in, 0o755)
        q = h.Server(server_bin, db, '--game', stand_in, '--workers', '1', '--queue', '1', '--submit-limit', '0')
        servers.append(q)
        before = boards(q, today.isoformat())
        held = h.some_run(game, work, 40), h.some_run(game, work, 60)
        results = {}
        posts = [h.threading.Thread(target=lambda i=i: results.__setitem__(
            i, q.post_run('%032x' % (90 + i), '%064x' % (90 + i), 'Held', held[i]))) for i in range(2)]
        posts[0].start()
        while not any(n.startswith('started.') for n in os.listdir(hold)):
            h.time.sleep(0.01)  # the one worker is replaying
        posts[1].start()
        while h.json.loads(q.request('GET', '/v1/status')[1])['verifying'] != 1:
            h.time.sleep(0.01)  # the second waits in the queue
        status, answer = q.post_run(*CID, 'Cid', h.some_run(game, work, 80))
        expect(status == 503 and 'busy checking other runs' in answer['error'], ('a full queue', status, answer))
        expect(q.request('GET', '/v1/boards/all')[0] == 200, 'the server answers while its replays are held')
        # Stopped (SIGTERM), it answers the waiting run at once and the held one when it ends.
        q.proc.terminate()
        posts[1].join()
        expect(results[1][0] == 503, ('a waiting run answered as the server stops', results[1]))
        open(os.path.join(hold, 'go'), 'w').close()
        posts[0].join()
        expect(results[0][0] == 422, ('the held replay ends unfinished', results[0]))
        expect(q.proc.wait(timeout=60) == 0 and q.wait_for('chromafall-board: stopped'), 'a clean stop')
        servers.clear()

        # Behind a load balancer the server trusts, each client counts for itself: the address the
        # balancer added last, not any the client wrote before it.
        p = h.Server(server_bin, db, '--submit-limit', '1', '--trusted-proxy', '127.0.0.1')
        servers.append(p)
        expect(boards(p, today.isoformat()) == before, 'nothing kept from the held replays')

        def status_from(forwarded):
            return p.request('POST', '/v1/runs', b'{', {'X-Forwarded-For': forwarded})[0]
        expect([status_from('10.0.0.1'), status_from('10.0.0.1'), status_from('10.0.0.2'),
                status_from('10.0.0.1, 10.0.0.3')] == [400, 429, 400, 400], 'limits counted per forwarded client')
        print('ok: %s' % kind)
        return 0
    finally:
        for s in servers:
            s.stop()
        if pg:
            pg.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
