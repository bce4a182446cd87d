// Plays the browser build in headless Chromium as a player on a phone would:
// a 390 x 844 screen at a device pixel ratio of 3, touch events only. It
// accepts the consent, picks the first nation, drags one of the two first
// presidents onto the other, reloads the page and checks that the merged
// president and the coins are still there. Screenshots go into the build
// folder (test-first-start.png, test-map.png, test-board.png,
// test-after-reload.png, test-second-tab.png, and test-small-first-start.png,
// test-small-map.png of a 360 x 640 phone at 2x); the figures into web-figures.json.
// A second tab of the game must leave the first one's saves alone.
//
//   node web/test/play.mjs build/web
//
// CHROMIUM names the browser (default /usr/bin/chromium). Any error of the
// page fails the run.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { startServer } from '../serve.mjs';

const site = resolve(process.argv[2] || 'build/web');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const failures = [];
let passed = 0;

function check(ok, what) {
  if (ok) {
    passed += 1;
    console.log(`  ok: ${what}`);
  } else {
    failures.push(what);
    console.log(`  FAILED: ${what}`);
  }
  return ok;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's own description of the screen (see presidium_probe).
async function probe(page, ui = '') {
  return page.evaluate((name) => JSON.parse(Module.ccall('presidium_probe', 'string', ['string'], [name])), ui);
}

// Game pixels (from the bottom-left of the canvas) to page coordinates.
async function toPage(page, x, y) {
  return page.evaluate((gx, gy) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + (gx / c.width) * r.width, y: r.top + ((c.height - gy) / c.height) * r.height };
  }, x, y);
}

// One session per page: the browser keeps a touch's state in its session.
const sessions = new WeakMap();
async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  await sessions.get(page).send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tap(page, at) {
  await touch(page, 'touchStart', [at]);
  await sleep(80);
  await touch(page, 'touchEnd', []);
}

async function drag(page, from, to) {
  // At a finger's pace: a software-rendered page may draw only a few frames a second.
  await touch(page, 'touchStart', [from]);
  await sleep(300);
  const steps = 12;
  for (let i = 1; i <= steps; i += 1) {
    const t = i / steps;
    await touch(page, 'touchMove', [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }]);
    await sleep(60);
    if (process.env.PRESIDIUM_WEB_DEBUG && i === steps / 2) await page.screenshot({ path: join(site, 'debug-mid-drag.png') });
  }
  await sleep(300);
  await touch(page, 'touchEnd', []);
}

// Waits until `test(probe)` holds, probing every 100 ms; the last probe.
async function waitFor(page, what, test, ui = '', timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    last = await probe(page, ui).catch(() => null);
    if (last && test(last)) return last;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}; last probe: ${JSON.stringify(last)}`);
}

async function tapUi(page, name, timeoutMs = 20000) {
  const p = await waitFor(page, `the element ${name}`, (s) => s.ui !== null, name, timeoutMs);
  await tap(page, await toPage(page, p.ui[0], p.ui[1]));
}

// Taps a button once it has settled, again if it is still there a while
// later (a tap that lands while the button is still coming in is not a click).
async function tapUntilGone(page, name) {
  for (let i = 0; i < 3; i += 1) {
    await sleep(600);
    await tapUi(page, name);
    try {
      await waitFor(page, `${name} to go`, (s) => s.ui === null, name, 4000);
      return;
    } catch {
      console.log(`  (${name} still there, tapping again)`);
    }
  }
  throw new Error(`${name} does not answer taps`);
}

async function openGame(page) {
  const started = Date.now();
  await page.goto(`${base}/`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.presidiumFirstFrameMs !== undefined, { timeout: 60000 });
  return { wallMs: Date.now() - started, firstFrameMs: await page.evaluate(() => window.presidiumFirstFrameMs) };
}

// The page's frame time (the CPU time of the game's step; WebGL finishes the
// drawing in the browser's GPU process after it) on the fullest board the test
// reaches: every cell taken, or what a minute of spawning gives.
async function measureFrames(page) {
  const full = await waitFor(page, 'a full board', (s) => s.cells.filter((c) => c.level >= 0).length >= 16, '', 60000)
    .catch(() => probe(page));
  figures.board_pieces = full.cells.filter((c) => c.level >= 0).length;
  await sleep(2500);
  const frames = await page.evaluate(() => Module.presidiumFrameMs);
  figures.frame_size = `${phone.width * phone.deviceScaleFactor}x${phone.height * phone.deviceScaleFactor}`;
  figures.web_frame_p50_ms = Number(frames.p50.toFixed(2));
  figures.web_frame_p99_ms = Number(frames.p99.toFixed(2));
  console.log(`  frames: ${JSON.stringify(figures)}`);
}

const server = await startServer(site, { port: 0 });
const base = `http://127.0.0.1:${server.address().port}`;
const profile = await mkdtemp(join(tmpdir(), 'presidium-web-test-'));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--autoplay-policy=user-gesture-required', '--no-first-run', '--no-default-browser-check'];
// Chromium's sandbox cannot run as root; as any other user it stays on.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
const pageErrors = [];
const figures = {};

// A tab of the phone's browser, its errors collected.
async function openPage() {
  const p = await browser.newPage();
  await p.emulate({
    viewport: phone,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/120.0 Mobile Safari/537.36',
  });
  p.on('pageerror', (e) => pageErrors.push(String(e)));
  p.on('console', (m) => {
    if (m.type() === 'error') pageErrors.push(m.text());
    if (process.env.PRESIDIUM_WEB_VERBOSE) console.log(`  page: ${m.text()}`);
  });
  return p;
}

let page = null;
try {
  page = await openPage();

  console.log(`web test: ${base}/ in ${chromium}, ${phone.width}x${phone.height} at ${phone.deviceScaleFactor}x`);
  const first = await openGame(page);
  figures.first_frame_ms = Math.round(first.firstFrameMs);
  check(true, `first frame ${figures.first_frame_ms} ms after navigation`);

  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, scrollH: document.documentElement.scrollHeight };
  });
  check(canvas.cssW === phone.width && canvas.cssH === phone.height && canvas.scrollH <= phone.height,
    `the canvas fills the screen without scrolling (${canvas.cssW}x${canvas.cssH} CSS px)`);
  check(canvas.w === phone.width * 3 && canvas.h === phone.height * 3,
    `the canvas draws at the device pixel ratio (${canvas.w}x${canvas.h} pixels)`);

  // First start: the consent over the map. Browsers keep sound silent until
  // the player touches the page; the first touch lets it play.
  await waitFor(page, 'the consent', (s) => s.ui !== null, 'AcceptButton');
  await sleep(1200); // the panel's entrance
  await page.screenshot({ path: join(site, 'test-first-start.png') });
  // (headless Chromium lets any page play: the sound is held as a phone's browser holds it)
  const silent = await page.evaluate(async () => {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return 'none';
    await ctx.suspend();
    return ctx.state;
  });
  await tapUntilGone(page, 'AcceptButton');
  const sounding = await page.evaluate(() => Module.SDL2.audioContext.state);
  check(silent === 'suspended' && sounding === 'running', `sound starts on the first touch (${silent}, then ${sounding})`);
  await sleep(800);
  await page.screenshot({ path: join(site, 'test-map.png') });
  await tapUi(page, 'MapItem 0');

  // The board with its two first presidents, both of the first level.
  await waitFor(page, 'two presidents on the board',
    (s) => s.cells.length === 16 && s.cells.filter((c) => c.level >= 0).length >= 2);
  // The first board opens with the tutorial's demonstration, closed by its button.
  await waitFor(page, 'the tutorial\'s button', (s) => s.ui !== null, 'CloseButton', 40000);
  await tapUntilGone(page, 'CloseButton');
  await sleep(800);
  // Where the cells are now that the board has settled.
  const board = await probe(page);
  const pieces = board.cells.map((c, i) => ({ ...c, i })).filter((c) => c.level >= 0);
  const a = pieces[0];
  const b = pieces.find((c) => c.i !== a.i && c.level === a.level);
  if (!check(b !== undefined && (a.x !== b.x || a.y !== b.y),
    `two equal presidents to merge (levels ${pieces.map((c) => c.level)})`)) {
    throw new Error('nothing to merge');
  }
  if (process.env.PRESIDIUM_WEB_DEBUG) {
    await page.screenshot({ path: join(site, 'debug-before-drag.png') });
    console.log(JSON.stringify({ a, b, from: await toPage(page, a.x, a.y), to: await toPage(page, b.x, b.y) }));
  }
  await drag(page, await toPage(page, a.x, a.y), await toPage(page, b.x, b.y));
  if (process.env.PRESIDIUM_WEB_DEBUG) await page.screenshot({ path: join(site, 'debug-after-drag.png') });
  // (a new president may spawn on the cell left free at any moment)
  const merged = await waitFor(page, 'the merge', (s) => s.cells[b.i].level === a.level + 1);
  check(true, `dragging cell ${a.i} onto cell ${b.i} merged them into level ${merged.cells[b.i].level}`);

  // Let some coins come in, then leave the page as a player would.
  const earning = await waitFor(page, 'coins', (s) => s.coins > 0, '', 15000);
  await sleep(2500);
  await page.screenshot({ path: join(site, 'test-board.png') });
  const before = await probe(page);
  check(before.coins >= earning.coins, `coins earned before the reload: ${before.coins}`);

  if (process.env.PRESIDIUM_WEB_DEBUG) {
    console.log(await page.evaluate(() => JSON.stringify(FS.readdir('/save'))));
  }
  const again = await openGame(page);
  figures.first_frame_second_visit_ms = Math.round(again.firstFrameMs);
  const after = await waitFor(page, 'the board after the reload', (s) => s.cells.length === 16);
  check(after.cells[b.i].level === a.level + 1, `the merged president is still on cell ${b.i} after the reload`);
  const kept = before.cells.every((c, i) => c.level <= after.cells[i].level);
  check(kept, 'every president on the board before the reload is there after it');
  check(after.coins >= before.coins, `the coins are kept (${before.coins} before, ${after.coins} after)`);
  const consent = await probe(page, 'AcceptButton');
  check(consent.ui === null, 'the consent is not asked again');
  await sleep(1500);
  await page.screenshot({ path: join(site, 'test-after-reload.png') });

  await measureFrames(page);

  const offline = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    const keys = await caches.keys();
    let kept = 0;
    for (const k of keys) kept += (await (await caches.open(k)).keys()).length;
    return { active: !!reg.active, kept };
  });
  check(offline.active && offline.kept >= 9, `the service worker keeps the build for offline visits (${offline.kept} files)`);

  // A second tab: it says the game is open elsewhere and loads none of it
  // (so it writes nothing); the first plays on. Closing the first starts the
  // game in the second with everything the first had earned.
  const second = await openPage();
  await second.goto(`${base}/`, { waitUntil: 'load' });
  await second.waitForFunction(() => window.presidiumRefused === true, { timeout: 15000 });
  const refused = await second.evaluate(() => ({
    shown: !document.getElementById('busy').hidden,
    loaded: typeof Module.calledRun !== 'undefined' || document.querySelector('script[src="presidium.js"]') !== null,
  }));
  check(refused.shown && !refused.loaded, 'a second tab says the game is open in another and loads nothing of it');
  await second.screenshot({ path: join(site, 'test-second-tab.png') });
  // (the tab shown last is in front; one behind it is hidden and paused, as on a phone)
  await page.bringToFront();
  const was = (await waitFor(page, 'the first tab to play again', (s) => s.cells.length === 16)).coins;
  await sleep(2500);
  const playing = await probe(page);
  check(playing.coins > was, `the first tab plays on beside it (${was} -> ${playing.coins} coins)`);
  // On a phone a tab is left (hidden) before it is closed from the overview.
  await second.bringToFront();
  await sleep(1000);
  await page.close();
  page = second;
  await second.bringToFront();
  await second.waitForFunction(() => window.presidiumFirstFrameMs !== undefined, { timeout: 60000 });
  const took = await waitFor(second, 'the board in the second tab', (s) => s.cells.length === 16);
  check(took.coins >= playing.coins && took.cells.every((c, i) => c.level >= playing.cells[i].level),
    `closing the first tab starts the game in the second with its progress (${playing.coins} -> ${took.coins} coins)`);

  // A small phone (360 x 640 at 2x), in a profile of its own: the first start
  // and the map fill its screen as sharply.
  const small = await browser.createBrowserContext();
  try {
    const p = await small.newPage();
    await p.emulate({ viewport: { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
      userAgent: 'Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36' });
    p.on('pageerror', (e) => pageErrors.push(String(e)));
    await p.goto(`${base}/`, { waitUntil: 'load' });
    await p.waitForFunction(() => window.presidiumFirstFrameMs !== undefined, { timeout: 60000 });
    const size = await p.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height };
    });
    check(size.cssW === 360 && size.cssH === 640 && size.w === 720 && size.h === 1280,
      `a small phone's canvas fills its screen at 2x (${size.cssW}x${size.cssH} CSS px, ${size.w}x${size.h} pixels)`);
    await waitFor(p, 'the consent on a small phone', (s) => s.ui !== null, 'AcceptButton');
    await sleep(1200);
    await p.screenshot({ path: join(site, 'test-small-first-start.png') });
    await tapUntilGone(p, 'AcceptButton');
    await sleep(800);
    await p.screenshot({ path: join(site, 'test-small-map.png') });
  } finally {
    await small.close();
  }
} catch (e) {
  failures.push(String(e && e.stack ? e.stack : e));
  console.log(`  FAILED: ${e}`);
  if (page) await page.screenshot({ path: join(site, 'test-failure.png') }).catch(() => {});
} finally {
  await browser.close();
  server.close();
  await rm(profile, { recursive: true, force: true });
}

for (const e of pageErrors) {
  failures.push(`page error: ${e}`);
  console.log(`  FAILED: page error: ${e}`);
}
await writeFile(join(site, 'web-figures.json'), `${JSON.stringify(figures, null, 2)}\n`);
console.log(`web-test: ${passed} passed, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
