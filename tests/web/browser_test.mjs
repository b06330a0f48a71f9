// The web page in headless Chromium (run by scripts/web_test.sh):
//   node browser_test.mjs URL EXPECTED.json OUT_DIR
// URL serves the page with this folder's match_board.txt and match_script.txt beside it;
// EXPECTED.json is a native headless run's state after the same board and script. The test taps
// through the start screen into a match with touch events, lets the script play it, compares the
// outcome, reloads and finds the gold kept, plays with two fingers at once, hides the page and
// finds the match standing still, goes through the screens of a small phone by touch measuring
// its targets and texts, and keeps screenshots (desktop, phone landscape, phone upright) and the
// page's download size and start time in OUT_DIR. Exits 1 on the first failure.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const [url, expectedFile, outDir] = process.argv.slice(2);
const expected = JSON.parse(readFileSync(expectedFile, 'utf8'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
// Generous limits that only a hang reaches: the steps wait on the game's own state.
const patience = 240000;

function fail(message) {
  console.error(`browser test: FAILED: ${message}`);
  process.exit(1);
}

function check(ok, message) {
  if (!ok) fail(message);
  console.log(`browser test: ok: ${message}`);
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio'],
});
process.on('exit', () => browser.process()?.kill());

// A page of a fresh profile (empty storage) at the given size.
async function openPage(context, viewport) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (e) => fail(`the page threw: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'warning' || m.type() === 'error') console.log(`browser test: page says: ${m.text()}`);
  });
  return page;
}

const state = (page) => page.evaluate(() => Module.chromafallState());

async function waitFor(page, what, test) {
  const start = Date.now();
  for (;;) {
    const s = await page.evaluate(() => window.Module && Module.firstFrameTime ? Module.chromafallState() : null);
    if (s && test(s)) return s;
    if (Date.now() - start > patience) fail(`waiting for ${what}; the game shows ${JSON.stringify(s && s.front_end)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// A point of the game's 1280 × 720 reference area (y down) in the page's CSS pixels: the game
// letterboxes that area into the canvas, which fills the window.
function toPage(viewport, x, y) {
  const scale = Math.min(viewport.width / 1280, viewport.height / 720);
  return {
    x: (viewport.width - 1280 * scale) / 2 + x * scale,
    y: (viewport.height - 720 * scale) / 2 + y * scale,
  };
}

// Waits until the game has run `ticks` more ticks.
async function ticksPass(page, ticks) {
  const until = (await state(page)).tick + ticks;
  while ((await state(page)).tick < until) await new Promise((r) => setTimeout(r, 10));
}

// A finger down for a few ticks, as a player's tap is.
async function tap(page, viewport, x, y) {
  const p = toPage(viewport, x, y);
  const finger = await page.touchscreen.touchStart(p.x, p.y);
  await ticksPass(page, 4);
  await finger.end();
}

const menusSettled = (s) => s.front_end && s.front_end.is_play_animator === 0;

// The start screen takes taps once its opening has played and its buttons have faded in (0.85 s
// of game time after the scene's first tick); each screen once its fade is over.
const startOpened = (s) => s.front_end.screen === 'start' && menusSettled(s) && s.tick > 60;

// Through the start screen and the hero screen with the knight, by touch.
async function startMatch(page, viewport) {
  await waitFor(page, 'the start screen', startOpened);
  await tap(page, viewport, 640, 400); // PLAY
  await waitFor(page, 'the hero screen', (s) => s.front_end.screen === 'roles' && menusSettled(s));
  await ticksPass(page, 5);
  await tap(page, viewport, 640, 630); // START
  return waitFor(page, 'the match', (s) => s.front_end.screen === 'playing' && s.player && menusSettled(s));
}

const desktop = { width: 1280, height: 720, hasTouch: true };
const context = await browser.createBrowserContext();

// 1. The scripted match: its outcome is the native run's.
let page = await openPage(context, desktop);
const transfers = new Map();
const cdp = await page.createCDPSession();
await cdp.send('Network.enable');
cdp.on('Network.responseReceived', (e) => transfers.set(e.requestId, { url: e.response.url, bytes: 0 }));
cdp.on('Network.loadingFinished', (e) => {
  if (transfers.has(e.requestId)) transfers.get(e.requestId).bytes = e.encodedDataLength;
});
await page.goto(`${url}?seed=7&board=match_board.txt&match-script=match_script.txt`);
await startMatch(page, desktop);
const firstFrameMs = await page.evaluate(() => Module.firstFrameTime);
const pageFiles = [...transfers.values()].filter((t) => /chromafall|index\.html|\/$/.test(t.url));
const transferred = pageFiles.reduce((sum, t) => sum + t.bytes, 0);
await page.screenshot({ path: join(outDir, 'desktop-match.png') });
const outcome = await waitFor(page, 'the end of the script (the pause)', (s) => s.front_end.screen === 'paused');
for (const [name, web, native] of [
  ['score', outcome.score, expected.score],
  ['gold', outcome.money, expected.money],
  ['alive', outcome.player.alive, expected.player.alive],
  ['health', outcome.player.health, expected.player.health],
]) {
  check(web === native, `${name} after the scripted match is the native run's (${web})`);
}
await page.screenshot({ path: join(outDir, 'desktop-paused.png') });

// 2. A reload finds the gold the match earned.
await page.waitForFunction(() => Module.storedCopies > 0, { timeout: patience });
await page.reload();
const reloaded = await waitFor(page, 'the start screen after the reload', (s) => s.front_end.screen === 'start' && s.tick > 40);
check(reloaded.money === expected.money, `the gold is still ${expected.money} after a reload`);
await page.screenshot({ path: join(outDir, 'desktop-start.png') });
// A page is left by its browser: no QUIT on the start screen, and the back key ends nothing.
await page.keyboard.press('Escape');
await ticksPass(page, 10);
check(!(await page.evaluate(() => getComputedStyle(document.getElementById('message')).display !== 'none')),
      'the back key on the start screen leaves the page as it was');

// 2b. A purchase and a reload at once: the page reloads itself from the first animation frame
// that shows the new gold (well within 20 ms of the purchase, however slow the machine), and the
// gold is there after the reload. Whether the game's own write had landed before the reload or
// only the write made as the page was left saved it is told.
async function openShop(p, viewport) {
  await waitFor(p, 'the start screen', startOpened);
  await tap(p, viewport, 420, 550); // SHOP
  return waitFor(p, 'the shop', (s) => s.front_end.screen === 'shop' && menusSettled(s));
}
const buyFirstPack = (p, viewport) => tap(p, viewport, 310, 538); // GET under 500 gold
{
  const buyer = await openPage(await browser.createBrowserContext(), desktop);
  await buyer.goto(url);
  const shop = await openShop(buyer, desktop);
  await ticksPass(buyer, 5);
  await buyer.evaluate(() => {
    const before = Module.chromafallState().money;
    const copies = Module.mirroredCopies || 0;
    const watch = () => {
      const now = Module.chromafallState().money;
      if (now === before) return requestAnimationFrame(watch);
      sessionStorage.setItem('purchase', JSON.stringify({ before, after: now, written: (Module.mirroredCopies || 0) > copies }));
      location.reload();
    };
    requestAnimationFrame(watch);
  });
  const reloading = buyer.waitForNavigation({ timeout: patience });
  await buyFirstPack(buyer, desktop).catch(() => {}); // the page may be gone before the finger is lifted
  await reloading;
  const after = await waitFor(buyer, 'the start screen after the quick reload', (s) => s.front_end.screen === 'start');
  const bought = JSON.parse(await buyer.evaluate(() => sessionStorage.getItem('purchase')));
  // The gold counts up on the screen; the first step of it is the frame of the purchase.
  check(bought.after > shop.money && after.money === shop.money + 500,
        `a reload in the frame of the purchase keeps it (${shop.money} + 500 = ${after.money}; ` +
        `saved ${bought.written ? 'by the game before the reload' : 'as the page was left'})`);
  await buyer.close();
}

// 2c. Two tabs on one storage: the second says so on its screen and saves nothing; when the
// first is closed it takes over, with the first one's gold.
{
  const shared = await browser.createBrowserContext();
  const first = await openPage(shared, desktop);
  await first.goto(url);
  const firstShop = await openShop(first, desktop);
  await buyFirstPack(first, desktop);
  const firstGold = firstShop.money + 500; // counted up on the screen: waited for to the end
  await waitFor(first, 'the first tab\'s purchase', (s) => s.money === firstGold);
  await first.waitForFunction(() => Module.mirroredCopies > 0, { timeout: patience });
  const second = await openPage(shared, desktop);
  await second.goto(url);
  await openShop(second, desktop);
  const shown = (p) => p.evaluate(() => {
    const e = document.getElementById('elsewhere');
    return getComputedStyle(e).display !== 'none' ? e.textContent : '';
  });
  check((await shown(first)) === '' && /open in another tab/.test(await shown(second)),
        `the second tab says "${await shown(second)}"`);
  const savedGold = () => first.evaluate(() => localStorage.getItem('chromafall:saved:/saved/settings.txt'));
  const savedBefore = await savedGold();
  await buyFirstPack(second, desktop);
  const secondGold = firstGold + 500;
  await waitFor(second, 'the second tab\'s purchase', (s) => s.money === secondGold);
  await ticksPass(second, 30);
  check((await savedGold()) === savedBefore && !(await second.evaluate(() => Module.mirroredCopies)),
        `the second tab's purchase (${secondGold} gold) saves nothing`);
  await first.screenshot({ path: join(outDir, 'tab-first.png') });
  await second.screenshot({ path: join(outDir, 'tab-second.png') });
  const takingOver = second.waitForNavigation({ timeout: patience });
  await first.close();
  await takingOver;
  const taken = await waitFor(second, 'the second tab taking over', (s) => s.front_end.screen === 'start');
  check(taken.money === firstGold && (await shown(second)) === '' && (await second.evaluate(() => Module.savedFolderHeld)),
        `when the first tab closes the second takes over with its ${firstGold} gold`);
  await second.close();
}

// 3. Two fingers at once: one holds the joystick to the right while the other taps jump.
await page.goto(url);
const before = await startMatch(page, desktop);
await waitFor(page, 'the character on its feet', (s) => s.tick > before.tick + 150);
const stick = toPage(desktop, 280, 510);
const jump = toPage(desktop, 1200, 610);
const start = await state(page);
const runner = await page.touchscreen.touchStart(stick.x, stick.y);
await ticksPass(page, 2);
await runner.move(stick.x + 90, stick.y);
await ticksPass(page, 2);
const jumper = await page.touchscreen.touchStart(jump.x, jump.y);
await ticksPass(page, 3);
await jumper.end();
let highest = start.player.y;
const until = (await state(page)).tick + 45;
for (let s = await state(page); s.tick < until; s = await state(page)) {
  highest = Math.max(highest, s.player.y);
  await new Promise((r) => setTimeout(r, 10));
}
await runner.end();
const after = await state(page);
check(after.player.x > start.player.x + 0.3, `the joystick ran the knight right (x ${start.player.x} to ${after.player.x})`);
check(highest > start.player.y + 0.3, `the jump button worked meanwhile (y ${start.player.y} up to ${highest})`);

// 4. A hidden page stands still: the browser's frames go on (headless Chromium never really
// hides a page, so the test says it is hidden), the game's ticks do not.
const setHidden = (hidden) =>
  page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
const frames = (n) =>
  page.evaluate((count) => new Promise((done) => {
    const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : done());
    next(count);
  }), n);
await setHidden(true);
await frames(5);
const hiddenAt = (await state(page)).tick;
await frames(60);
check((await state(page)).tick === hiddenAt, `the match stands still while the page is hidden (tick ${hiddenAt})`);
await setHidden(false);
// Shown again, the match waits in its pause window until RESUME is pressed.
const resumeMatch = async (p, viewport, what) => {
  await waitFor(p, `the pause window ${what}`, (s) => s.front_end.screen === 'paused' && menusSettled(s));
  await ticksPass(p, 5);
  await tap(p, viewport, 640, 346); // RESUME
  await waitFor(p, `the match going on ${what}`, (s) => s.front_end.screen === 'playing');
};
await resumeMatch(page, desktop, 'after the page was hidden');
check(true, 'and waits in its pause window when it is shown again, going on with RESUME');
await page.close();

// 4b. A phone turned upright in a match stands still (it is asked to be turned sideways) and
// goes on only once it is turned back.
{
  const sideways = { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  const phone = await openPage(await browser.createBrowserContext(), sideways);
  await phone.goto(url);
  await startMatch(phone, sideways);
  await phone.setViewport({ ...sideways, width: 390, height: 844 });
  await phone.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  const framesOn = (n) => phone.evaluate((count) => new Promise((done) => {
    const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : done());
    next(count);
  }), n);
  await framesOn(5);
  const uprightAt = (await state(phone)).tick;
  await framesOn(60);
  check((await state(phone)).tick === uprightAt, `a phone held upright stands the match still (tick ${uprightAt})`);
  await phone.setViewport(sideways);
  await resumeMatch(phone, sideways, 'turned sideways again');
  check(true, 'and waits in its pause window when turned sideways again, going on with RESUME');
  await phone.close();
}

// 5. A phone, sideways and upright.
const phones = [
  ['phone-landscape', { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
  ['phone-portrait', { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
];
for (const [name, viewport] of phones) {
  const phone = await openPage(await browser.createBrowserContext(), viewport);
  await phone.goto(url);
  // Upright, the game stands still behind the hint from its first tick on.
  const upright = viewport.height > viewport.width;
  await waitFor(phone, 'the start screen', (s) => s.front_end && s.front_end.screen === 'start' && (upright || menusSettled(s)));
  const hint = await phone.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  check(hint === (viewport.height > viewport.width), `${name}: the hint to turn the phone ${hint ? 'shows' : 'stays hidden'}`);
  if (viewport.width > viewport.height) {
    const begun = await startMatch(phone, viewport);
    await waitFor(phone, 'the character on its feet', (s) => s.tick > begun.tick + 150);
    // A thumb in the bar left of the playfield runs the joystick.
    const bar = (viewport.width - 1280 * Math.min(viewport.width / 1280, viewport.height / 720)) / 2;
    check(bar > 30, `${name}: the playfield has bars of ${bar} px beside it`);
    const from = await state(phone);
    const thumb = await phone.touchscreen.touchStart(bar / 2, viewport.height * 0.8);
    await ticksPass(phone, 2);
    await thumb.move(bar / 2 + 50, viewport.height * 0.8);
    await ticksPass(phone, 30);
    await phone.screenshot({ path: join(outDir, `${name}-thumb.png`) });
    await thumb.end();
    const to = await state(phone);
    check(to.player.x > from.player.x + 0.3, `${name}: a thumb in the side bar ran the knight (x ${from.player.x} to ${to.player.x})`);
  }
  await phone.screenshot({ path: join(outDir, `${name}.png`) });
  await phone.close();
}

// 5b. The screen filled at a phone's, a tablet's and two desktops' sizes: the start screen and
// a match of each are kept to be looked at.
for (const [name, viewport] of [
  ['size-phone', { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
  ['size-tablet', { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
  ['size-desktop-720p', { width: 1280, height: 720, hasTouch: false }],
  ['size-desktop-1080p', { width: 1920, height: 1080, hasTouch: false }],
]) {
  const p = await openPage(await browser.createBrowserContext(), viewport);
  await p.goto(url);
  await waitFor(p, 'the start screen', startOpened);
  await p.screenshot({ path: join(outDir, `${name}-start.png`) });
  await p.goto(`${url}?quick-play=1`);
  await waitFor(p, 'the match', (s) => s.front_end.screen === 'playing' && s.tick > 150);
  if (viewport.hasTouch) await tap(p, viewport, 640, 100); // a touch shows the controls
  await ticksPass(p, 30);
  await p.screenshot({ path: join(outDir, `${name}-match.png`) });
  await p.close();
}

// 6. Frames at three device pixels a pixel: the canvas is drawn at one and a half and scaled up
// by the browser. The rate is told (it is the machine's), the canvas's size is checked.
let frameRate;
{
  const viewport = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const phone = await openPage(await browser.createBrowserContext(), viewport);
  await phone.goto(`${url}?quick-play=1`);
  await waitFor(phone, 'the match', (s) => s.front_end.screen === 'playing' && s.tick > 200);
  frameRate = await phone.evaluate(() => new Promise((done) => {
    const t0 = performance.now(), tick0 = Module.chromafallState().tick;
    let n = 0;
    const frame = () => {
      if (++n < 180) return requestAnimationFrame(frame);
      const s = (performance.now() - t0) / 1000;
      done({ frames: Math.round(180 / s), ticks: Math.round((Module.chromafallState().tick - tick0) / s),
             canvas: [Module.canvas.width, Module.canvas.height] });
    };
    requestAnimationFrame(frame);
  }));
  check(frameRate.canvas[0] === Math.round(844 * 1.5) && frameRate.canvas[1] === Math.round(390 * 1.5),
        `at three device pixels a pixel the canvas is ${frameRate.canvas.join(' × ')}: ` +
        `${frameRate.frames} frames and ${frameRate.ticks} ticks a second`);
  await phone.close();
}

// 6b. A best run recorded by the desktop game plays the same in the page.
{
  const runText = await (await fetch(`${url}best_run.txt`)).text();
  const recorded = Number(/^score (\d+)$/m.exec(runText)[1]);
  const watcher = await openPage(await browser.createBrowserContext(), desktop);
  const ended = new Promise((done) => watcher.on('console', (m) => {
    const t = m.text();
    const same = /replay: the best run ended with (\d+) as recorded/.exec(t);
    if (same) done({ same: true, score: Number(same[1]), level: m.type() });
    if (/the best run no longer plays the same/.test(t)) done({ same: false, text: t });
  }));
  await watcher.goto(`${url}?best-run=best_run.txt&replay-best&verbose`);
  const outcome = await Promise.race([ended, new Promise((r) => setTimeout(() => r({ same: false, text: 'no end' }), patience))]);
  check(outcome.same && outcome.score === recorded,
        `the desktop's best run plays the same in the page (${recorded}${outcome.same ? '' : ': ' + outcome.text})`);
  check(outcome.level === 'log', `a log line reaches the console at its own level (${outcome.level}), not as a warning`);
  const exported = await watcher.evaluate(() => FS.readFile('/saved/best_run.txt', { encoding: 'utf8' }));
  check(exported === runText, 'and the page keeps it byte for byte, as its export gives it');
  await watcher.close();
}

// 6c. And one recorded in the page plays the same on the desktop: the random player's match of
// the native one above, played in the page to its end, kept there as the best run and exported.
{
  const player = await openPage(await browser.createBrowserContext(), desktop);
  await player.goto(`${url}?seed=1&quick-play=1&bot=random`);
  await player.waitForFunction(() => window.Module && Module.hasBestRun && Module.hasBestRun(), { timeout: patience, polling: 100 });
  const pageRun = await player.evaluate(() => FS.readFile('/saved/best_run.txt', { encoding: 'utf8' }));
  await player.close();
  const dir = mkdtempSync(join(tmpdir(), 'chromafall-page-run-'));
  writeFileSync(join(dir, 'best_run.txt'), pageRun);
  const native = spawnSync(process.env.CHROMAFALL_NATIVE || './build/release/app/chromafall',
                           ['--headless', '--replay-best', '--save-dir', dir, '--log', '-'], { encoding: 'utf8' });
  rmSync(dir, { recursive: true, force: true });
  const score = Number(/^score (\d+)$/m.exec(pageRun)[1]);
  check(native.status === 0 && native.stdout.concat(native.stderr).includes(`the best run ended with ${score} as recorded`),
        `the page's best run plays the same on the desktop (${score})`);
}

// 6d. A phone of 740 × 360 by touch: the page's own buttons only on the bare start screen, doing
// nothing elsewhere; every target a thumb's 44 CSS px and every text at least 12, as a press and
// the drawn frame measure them; no key names on the touch buttons (after a best run and a key
// too); the jump button clear of the bottom row; a hide (the browser draws no frame until the
// return) pausing the match at once.
{
  const small = { width: 740, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  const phone = await openPage(await browser.createBrowserContext(), small);
  await phone.goto(`${url}?best-run=best_run.txt`);
  const settled = (what, test) => waitFor(phone, what, (s) => menusSettled(s) && test(s));
  const pageButtonsShown = () =>
    phone.evaluate(() => getComputedStyle(document.getElementById('bestrun')).display !== 'none');
  // Where a press reaches the widget named `name` (the last part of its path), in CSS px: from
  // the reaching point nearest to a point of the 1280 × 720 area, pixel by pixel along its row
  // and its column.
  const reach = (name, x, y) => {
    const p = toPage(small, x, y);
    return phone.evaluate((n, cx, cy) => {
      const on = (px, py) => Module.chromafallWidgetAt(px, py).endsWith('/' + n);
      let best = null;
      for (let r = 0; r <= 80 && !best; r += 2)
        for (let dy = -r; dy <= r && !best; dy += 2)
          for (const dx of [-r, r]) if (!best && on(cx + dx, cy + dy)) best = [cx + dx, cy + dy];
      if (!best) return { w: 0, h: 0 };
      const [bx, by] = best;
      const path = Module.chromafallWidgetAt(bx, by);
      const same = (px, py) => Module.chromafallWidgetAt(px, py) === path;
      let l = bx, rr = bx, t = by, b = by;
      while (same(l - 1, by)) l--;
      while (same(rr + 1, by)) rr++;
      while (same(bx, t - 1)) t--;
      while (same(bx, b + 1)) b++;
      return { w: rr - l + 1, h: b - t + 1 };
    }, name, Math.round(p.x), Math.round(p.y));
  };
  const thumbSized = async (what, name, x, y) => {
    const r = await reach(name, x, y);
    check(r.w >= 44 && r.h >= 44, `740 × 360: ${what} takes a thumb (${r.w} × ${r.h} CSS px)`);
  };
  const texts = () => phone.evaluate(() => Module.chromafallTexts());
  const readable = async (where) => {
    const all = await texts();
    const least = all.reduce((m, t) => (t.px < m.px ? t : m), { px: Infinity, text: '' });
    check(all.length > 0 && least.px >= 12,
          `740 × 360: every text ${where} is 12 CSS px or more (the least: "${least.text}", ${least.px.toFixed(1)})`);
  };
  // A tap, then the screen it opens given time to stand still (presses reach only what does).
  const tapAndWait = async (x, y) => {
    await tap(phone, small, x, y);
    await ticksPass(phone, 30);
    await settled('the screen to settle', () => true);
    await ticksPass(phone, 10);
  };

  await settled('the start screen', (s) => startOpened(s) && s.front_end.bare_start);
  const own = await phone.evaluate(() => [...document.querySelectorAll('#bestrun button')].map((b) => {
    const r = b.getBoundingClientRect();
    return { w: Math.round(r.width), h: Math.round(r.height), font: parseFloat(getComputedStyle(b).fontSize) };
  }));
  check((await pageButtonsShown()) && own.every((b) => b.w >= 44 && b.h >= 44 && b.font >= 12),
        `740 × 360: the page's BEST RUN buttons show on the bare start screen, each a thumb's size with a 12 px text or more (${own.map((b) => `${b.w} × ${b.h}, ${b.font} px`).join('; ')})`);
  await readable('on the start screen');

  // Over HOW TO the page's buttons are gone, and a press on them does nothing.
  await tapAndWait(760, 550); // HOW TO (SHOP and HOW TO share the row on a page)
  const asked = await phone.evaluate(() => {
    let n = 0;
    const real = Module.exportBestRun;
    Module.exportBestRun = () => ++n;
    document.getElementById('bestrun-export').click();
    Module.exportBestRun = real;
    return n;
  });
  check(!(await pageButtonsShown()) && asked === 0,
        '740 × 360: over HOW TO the page\'s buttons are hidden, and a press on them does nothing');
  await readable('in HOW TO');
  await thumbSized('RECORDS', 'records', 640, 602);
  await thumbSized('HOW TO\'s close button', 'close', 1136, 124);
  await tapAndWait(1136, 124);
  await settled('the start screen again', (s) => s.front_end.bare_start);
  check(await pageButtonsShown(), '740 × 360: back on the bare start screen, they show again');

  // SOUND, its CONTROLS and their TOUCH LAYOUT page.
  await tapAndWait(208, 108);
  check(!(await pageButtonsShown()), '740 × 360: over SOUND the page\'s buttons are hidden');
  await tapAndWait(640, 544); // CONTROLS
  await readable('in CONTROLS');
  await thumbSized('a CONTROLS key button', 'key', 580, 306);
  await thumbSized('TOUCH LAYOUT', 'touch_layout', 480, 662);
  await tapAndWait(480, 662);
  check(!(await pageButtonsShown()), '740 × 360: over TOUCH LAYOUT the page\'s buttons are hidden');
  for (const [what, name, x, y] of [['LEFT-HANDED', 'left_handed', 910, 130], ['RESET', 'reset', 825, 210],
                                    ['DONE', 'done', 995, 210]])
    await thumbSized(`TOUCH LAYOUT's ${what}`, name, x, y);
  await tapAndWait(995, 210); // DONE
  await tapAndWait(1126, 66); // CONTROLS' close
  await thumbSized('SOUND\'s close button', 'close', 958, 140);
  await tapAndWait(958, 140);
  await settled('the start screen once more', (s) => s.front_end.bare_start);

  // The shop's GET and close, the hero screen's cards and the purchase prompt's YES and NO.
  await tapAndWait(520, 550); // SHOP
  await readable('in the shop');
  await thumbSized('GET', 'get', 970, 508);
  await tapAndWait(970, 508); // 3000 gold, for the ninja's price
  await thumbSized('the shop\'s close button', 'close', 1096, 154);
  await tapAndWait(1096, 154);
  await settled('the start screen after the shop', (s) => s.front_end.bare_start);

  // A best run watched, then a match: the touch buttons never name their keys on a touched
  // screen, not even after a key.
  await tapAndWait(1090, 104); // WATCH BEST RUN
  check(!(await pageButtonsShown()), '740 × 360: during a replay the page\'s buttons are hidden');
  await ticksPass(phone, 200);
  await tapAndWait(640, 360); // leaves the replay
  await settled('the start screen after the replay', (s) => s.front_end.bare_start);
  await tapAndWait(640, 400); // PLAY
  await settled('the hero screen', (s) => s.front_end.screen === 'roles');
  await readable('on the hero screen');
  await tapAndWait(500, 330); // the ninja: the prompt
  await thumbSized('the prompt\'s YES', 'yes', 490, 405);
  await thumbSized('the prompt\'s NO', 'no', 790, 405);
  await tapAndWait(790, 405);
  await tap(phone, small, 640, 630); // START
  await settled('the match', (s) => s.front_end.screen === 'playing' && s.player);
  await ticksPass(phone, 60);
  await phone.keyboard.press('KeyJ');
  await ticksPass(phone, 10);
  const keyNames = (await texts()).filter((t) => /^(SPACE|J|K|W|UP)$/.test(t.text)).map((t) => t.text);
  check(keyNames.length === 0, '740 × 360: no key names on the touch buttons, after a best run and a key');
  await phone.screenshot({ path: join(outDir, 'phone-740x360-match.png') });
  // The bottom row's last blocks stay in sight: no press there reaches the jump button.
  const overRow = await phone.evaluate((x0, x1, y0, y1) => {
    for (let y = y0; y <= y1; y++)
      for (let x = x0; x <= x1; x++) if (Module.chromafallWidgetAt(x, y).endsWith('/leap')) return [x, y];
    return null;
  }, ...[toPage(small, 1070, 560).x, toPage(small, 1278, 560).x, toPage(small, 0, 560).y, toPage(small, 0, 660).y].map(Math.round));
  check(overRow === null, `740 × 360: the jump button keeps clear of the bottom row${overRow ? ` (it reaches ${overRow})` : ''}`);
  await thumbSized('the jump button', 'leap', 1330, 610);

  // Hidden, a page gets no frame until it is shown again: the hide and the return come in one
  // go, and the match must be in its pause window then.
  await phone.evaluate(() => {
    for (const hidden of [true, false]) {
      Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }
  });
  await ticksPass(phone, 30);
  check((await state(phone)).front_end.screen === 'paused', '740 × 360: a hide pauses the match at once, and it waits in its pause window on return');
  await settled('the pause window', (s) => s.front_end.screen === 'paused');
  await readable('in the pause window and the HUD');
  await phone.screenshot({ path: join(outDir, 'phone-740x360-paused.png') });
  await phone.close();
}

// 6e. The leaderboard (when a board server runs, CHROMAFALL_BOARD): today's daily played by the
// page's random player reaches the board through the browser's fetch with the score the server's
// replay reached, and its run downloaded from the board plays the same on the desktop.
if (process.env.CHROMAFALL_BOARD) {
  const board = process.env.CHROMAFALL_BOARD;
  const today = new Date().toISOString().slice(0, 10);
  const player = await openPage(await browser.createBrowserContext(), desktop);
  await player.goto(`${url}?board=${encodeURIComponent(board)}&daily&bot=random`);
  const until = Date.now() + patience;
  let entries = [];
  while (entries.length === 0) {
    if (Date.now() > until) fail('the page\'s daily never reached the board');
    await new Promise((r) => setTimeout(r, 200));
    entries = (await (await fetch(`${board}/v1/boards/daily/${today}`)).json()).entries;
  }
  const kept = await player.evaluate((d) => FS.readFile(`/saved/daily-${d}.txt`, { encoding: 'utf8' }), today);
  await player.close();
  const score = Number(/^score (\d+)$/m.exec(kept)[1]);
  check(entries.length === 1 && entries[0].score === score,
        `the page's daily reached the board through fetch with the replay's score (${entries[0].score}, kept ${score})`);
  const runText = await (await fetch(`${board}/v1/runs/${entries[0].id}`)).text();
  check(runText === kept, 'the board gives back the page\'s run byte for byte');
  const dir = mkdtempSync(join(tmpdir(), 'chromafall-board-run-'));
  writeFileSync(join(dir, 'best_run.txt'), runText);
  const native = spawnSync(process.env.CHROMAFALL_NATIVE || './build/release/app/chromafall',
                           ['--headless', '--replay-best', '--save-dir', dir, '--log', '-'], { encoding: 'utf8' });
  rmSync(dir, { recursive: true, force: true });
  check(native.status === 0 && native.stdout.concat(native.stderr).includes(`ended with ${score} as recorded`),
        `the page's daily, downloaded from the board, plays the same on the desktop (${score})`);
} else {
  console.log('browser test: no board server (CHROMAFALL_BOARD): the leaderboard step is left out');
}

// 7. Installed and offline: once loaded, the service worker serves the page with the server
// stopped (this is the last step: the server is gone after it).
{
  const offline = await openPage(await browser.createBrowserContext(), desktop);
  await offline.goto(url);
  await waitFor(offline, 'the start screen', (s) => s.front_end.screen === 'start');
  await offline.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: patience });
  const manifest = await offline.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  check(manifest.display === 'fullscreen' && manifest.icons.length > 0, 'the page has a web app manifest');
  const server = Number(process.env.CHROMAFALL_WEB_SERVER_PID);
  if (!server) fail('no server to stop (CHROMAFALL_WEB_SERVER_PID)');
  process.kill(server);
  // Until the server's port refuses a connection.
  const until = Date.now() + patience;
  while (await fetch(url).then(() => true, () => false)) {
    if (Date.now() > until) fail('the server did not stop');
    await new Promise((r) => setTimeout(r, 50));
  }
  check(true, 'the server is stopped');
  await offline.reload();
  const back = await waitFor(offline, 'the start screen offline', (s) => s.front_end.screen === 'start' && s.tick > 40);
  check(back.front_end.screen === 'start', 'the page starts again with the server stopped, from its service worker');
  await offline.screenshot({ path: join(outDir, 'offline-start.png') });
  await offline.close();
}

const report = { transferred_bytes: transferred, files: pageFiles, first_frame_ms: Math.round(firstFrameMs),
                 frames_at_three_device_pixels: frameRate };
writeFileSync(join(outDir, 'page-load.json'), JSON.stringify(report, null, 2) + '\n');
console.log(`browser test: the page transferred ${transferred} bytes compressed; first frame after ${Math.round(firstFrameMs)} ms`);
console.log('browser test: passed');
await browser.close();
