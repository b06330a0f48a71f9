"""Helpers of the board server's tests: runs made by the game, a server started and read, a
PostgreSQL cluster of the test's own."""
import datetime
import json
import os
import pwd
import re
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request
import zlib

MASK = (1 << 64) - 1


def daily_seed(day):
    """The number a day's streams are seeded from (as the game computes it)."""
    z = ((day - datetime.date(1970, 1, 1)).days + 0x6461696C79) & MASK
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
    return z ^ (z >> 31)


def _stream(seed):
    out = []
    for _ in range(4):
        seed = (seed + 0x9E3779B97F4A7C15) & MASK
        z = seed
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        out.append('%016x' % (z ^ (z >> 31)))
    return out


def daily_random_line(day):
    seed = daily_seed(day)
    return 'random ' + ' '.join(_stream(seed) + _stream(seed ^ 0x5DEECE66D))


def today_utc():
    return datetime.datetime.now(datetime.timezone.utc).date()


def seal(text):
    """The run with its `end #` line made again for what comes before it."""
    body = text[:text.rindex('end #')]
    return body + 'end #%08x\n' % zlib.crc32(body.encode())


def edit(text, old_line, new_line):
    lines = text.split('\n')
    index = next(i for i, l in enumerate(lines) if l == old_line or l.startswith(old_line + ' '))
    lines[index] = new_line
    return seal('\n'.join(lines))


def line(text, word):
    return next(l for l in text.split('\n') if l.split(' ')[0] == word)


def make_daily(text, day):
    """A run with a daily line for `day` and that day's random line."""
    lines = [l for l in text.split('\n') if not l.startswith('daily ')]
    r = next(i for i, l in enumerate(lines) if l.startswith('random '))
    lines[r] = daily_random_line(day)
    lines.insert(r, 'daily ' + day.isoformat())
    return seal('\n'.join(lines))


def play_run(game, folder, seed, role=1, ticks=8000):
    """A best run the game recorded: a match of the random bot. None if it scored nothing."""
    save = os.path.join(folder, 'play-%d-%d' % (seed, role))
    subprocess.run([game, '--headless', '--seed', str(seed), '--quick-play', str(role), '--bot', 'random',
                    '--ticks', str(ticks), '--save-dir', save], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy'))
    path = os.path.join(save, 'best_run.txt')
    return open(path).read() if os.path.exists(path) else None


def some_run(game, folder, first_seed):
    """A best run of the first seed from `first_seed` on whose match scored."""
    for seed in range(first_seed, first_seed + 50):
        text = play_run(game, folder, seed)
        if text:
            return text
    raise AssertionError('no match scored')


def play_daily(game, folder, day):
    """A daily of `day` as the game plays it: the day's streams, its daily line."""
    for role in (1, 2, 3, 4):
        text = play_run(game, folder, daily_seed(day), role)
        if text:
            assert line(text, 'random') == daily_random_line(day), 'the day\'s seed gives the day\'s streams'
            return make_daily(text, day)
    raise AssertionError('no hero scored in the daily of %s' % day)


class Server:
    """chromafall-board started on a free port; its log read as it comes."""

    def __init__(self, binary, db, *extra):
        self.lines = []
        self.cond = threading.Condition()
        workers = [] if '--workers' in extra else ['--workers', '2']
        self.proc = subprocess.Popen([binary, '--db', db, '--port', '0', *workers, *extra],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        threading.Thread(target=self._read, daemon=True).start()
        started = self.wait_for(r'listening on http://([^ ,]+)')
        if not started:
            raise AssertionError('the server did not start:\n' + '\n'.join(self.log()))
        self.base = 'http://' + started.group(1)

    def _read(self):
        for l in self.proc.stderr:
            with self.cond:
                self.lines.append(l.rstrip('\n'))
                self.cond.notify_all()
        with self.cond:
            self.lines.append(None)
            self.cond.notify_all()

    def wait_for(self, pattern, start=0):
        """The first log line from `start` on that matches; None once the server has ended."""
        with self.cond:
            i = start
            while True:
                while i < len(self.lines):
                    if self.lines[i] is None:
                        return None
                    m = re.search(pattern, self.lines[i])
                    if m:
                        return m
                    i += 1
                self.cond.wait()

    def log(self):
        with self.cond:
            return [l for l in self.lines if l is not None]

    def request(self, method, path, body=None, headers=None):
        data = body if isinstance(body, bytes) or body is None else json.dumps(body).encode()
        req = urllib.request.Request(self.base + path, data=data, method=method,
                                     headers={'Content-Type': 'application/json', **(headers or {})})
        try:
            with urllib.request.urlopen(req, timeout=300) as r:
                return r.status, r.read().decode(), dict(r.headers)
        except urllib.error.HTTPError as e:
            return e.code, e.read().decode(), dict(e.headers)

    def post_run(self, player, secret, name, run):
        status, text, _ = self.request('POST', '/v1/runs', {'player': player, 'secret': secret, 'name': name,
                                                            'run': run})
        return status, json.loads(text)

    def board(self, path):
        status, text, _ = self.request('GET', path)
        assert status == 200, (path, status, text)
        return json.loads(text)['entries']

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=60)

    def kill(self):
        self.proc.kill()
        self.proc.wait()


def postgres_bindir():
    """Debian's PostgreSQL server programs, or None where it is not installed."""
    candidates = []
    if shutil.which('pg_config'):
        out = subprocess.run(['pg_config', '--bindir'], capture_output=True, text=True).stdout.strip()
        candidates.append(out)
    base = '/usr/lib/postgresql'
    if os.path.isdir(base):
        candidates += [os.path.join(base, v, 'bin') for v in sorted(os.listdir(base), reverse=True)]
    for c in candidates:
        if os.path.exists(os.path.join(c, 'initdb')) and os.path.exists(os.path.join(c, 'pg_ctl')):
            return c
    return None


class Postgres:
    """A cluster of the test's own in a temporary folder, on a unix socket there, run as an
    unprivileged user when the test runs as root."""

    def __init__(self, bindir):
        self.bindir = bindir
        self.dir = tempfile.mkdtemp(prefix='board-pg-', dir=self._reachable_temp())
        self.data = os.path.join(self.dir, 'data')
        self.as_user = []
        if os.getuid() == 0:
            nobody = pwd.getpwnam('nobody')
            os.chown(self.dir, nobody.pw_uid, nobody.pw_gid)
            self.as_user = ['setpriv', '--reuid', str(nobody.pw_uid), '--regid', str(nobody.pw_gid), '--clear-groups',
                            '--']
        self._run('initdb', '-D', self.data, '-U', 'board', '-A', 'trust', '--no-sync', '-E', 'UTF8')
        self._run('pg_ctl', '-D', self.data, '-w', '-l', os.path.join(self.dir, 'postgres.log'), '-o',
                  "-k %s -c listen_addresses='' -p 5432 -c fsync=off" % self.dir, 'start')
        self.url = 'postgresql://board@/postgres?host=%s&port=5432' % self.dir

    @staticmethod
    def _reachable_temp():
        """The temporary folder, if the unprivileged user can reach into it; /tmp otherwise."""
        if os.getuid() != 0:
            return None
        path = os.path.abspath(tempfile.gettempdir())
        while path != os.path.dirname(path):
            if not os.stat(path).st_mode & 0o001:
                return '/tmp'
            path = os.path.dirname(path)
        return None

    def _run(self, program, *args):
        subprocess.run(self.as_user + [os.path.join(self.bindir, program), *args], check=True, cwd=self.dir,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def stop(self):
        try:
            self._run('pg_ctl', '-D', self.data, '-w', '-m', 'immediate', 'stop')
        finally:
            shutil.rmtree(self.dir, ignore_errors=True)
