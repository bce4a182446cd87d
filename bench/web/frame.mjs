// The browser build's frame time on the busiest scene against the desktop
// build's, measured in the same run. Both play the whole-game benchmarks'
// saved game (a full board; bench/web/seed.cpp writes it) at 1080 x 1920 with
// `--dev --frame-bench N`: a new-president popup every two seconds, dismissed
// after 1.5 s, and after 180 frames to warm up, N frames measured in the real
// frame loop. Each frame's step (everything the game does, its drawing
// handed to the renderer included) and the whole frame (the step and the wait
// for the renderer to finish it: one pixel read back) are timed the same way
// on both sides:
//   - desktop: the release program in a real window on Xvfb, SDL's OpenGL
//     renderer on Mesa's llvmpipe (GL on the CPU);
//   - browser: the page (make web) in headless Chromium at 1080 x 1920, device
//     pixel ratio 1, SDL's OpenGL ES renderer on WebGL, which Chromium runs on
//     SwiftShader (GL on the CPU, in its GPU process).
// The two alternate, REPS times each, the first side changing every round, so
// both share the machine's moods. Prints one table: each figure's median over
// the rounds and the browser's ratio to the desktop; the rounds go to
// build/web/frame-bench.json.
//
//   node bench/web/frame.mjs        (REPS=3 FRAMES=600 by default)
//
// Needs build/release (presidium and bench/web_seed: cmake --build --preset
// release --target presidium web_seed) and build/web (make web).
import { spawn } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { startServer } from '../../web/serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const release = resolve(root, process.env.PRESIDIUM_BENCH_BUILD || 'build/release');
const site = join(root, 'build/web');
const reps = Number(process.env.REPS || 3);
const frames = Number(process.env.FRAMES || 600);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const size = { width: 1080, height: 1920 };
// No sound on either side: the page's would mix on its one thread, the desktop's on a thread of SDL's.
const benchArgs = ['--mute', '--dev', '--frame-bench', String(frames)];

const require = createRequire(join(root, 'web/test/package.json'));
const puppeteer = (await import(pathToFileURL(require.resolve('puppeteer-core')).href)).default;

// A new data folder holding the played game.
async function seeded() {
  const dir = await mkdtemp(join(tmpdir(), 'presidium-frame-bench-'));
  await run(join(release, 'bench/web_seed'), [dir]);
  return dir;
}

function run(program, args, env = {}) {
  return new Promise((ok, fail) => {
    const child = spawn(program, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.on('data', (d) => { err += d; });
    child.on('error', fail);
    child.on('close', (code) => (code === 0 ? ok(out) : fail(new Error(`${program} exited ${code}: ${err.slice(-400)}`))));
  });
}

function report(text) {
  const line = text.split('\n').find((l) => l.startsWith('frame-bench: '));
  if (!line) throw new Error(`no frame-bench line in: ${text.slice(-400)}`);
  return JSON.parse(line.slice('frame-bench: '.length));
}

// An X server of its own, large enough that the window keeps its size: Xvfb
// picks a free display itself and says which once it listens (-displayfd),
// so runs started at the same moment never race for one.
function xserver() {
  return new Promise((ok, fail) => {
    const x = spawn('Xvfb', ['-displayfd', '3', '-noreset', '-nolisten', 'tcp', '-screen', '0', '1600x2400x24'],
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let said = '';
    x.stdio[3].on('data', (d) => {
      said += d;
      if (said.includes('\n')) ok({ display: `:${said.trim()}`, stop: () => x.kill() });
    });
    x.on('error', fail);
    x.on('exit', (code) => fail(new Error(`Xvfb exited ${code}`)));
  });
}

// The desktop program in a window.
async function desktop() {
  const dir = await seeded();
  const x = await xserver();
  try {
    const out = await run(join(release, 'presidium'), ['--data-dir', dir, '--size', `${size.width}x${size.height}`,
      ...benchArgs], { SDL_AUDIODRIVER: 'dummy', DISPLAY: x.display });
    return report(out);
  } finally {
    x.stop();
    await rm(dir, { recursive: true, force: true });
  }
}

// The page in a new browser profile whose storage holds the same saved game.
async function browser(base) {
  const dir = await seeded();
  const profile = await mkdtemp(join(tmpdir(), 'presidium-frame-bench-browser-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--no-first-run', '--no-default-browser-check'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const b = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
  try {
    const page = await b.newPage();
    await page.setViewport({ ...size, deviceScaleFactor: 1 });
    const lines = [];
    const errors = [];
    page.on('console', (m) => lines.push(m.text()));
    page.on('pageerror', (e) => errors.push(String(e)));
    // The saved game goes into the browser's storage as the page keeps its folder there.
    const files = {};
    for (const name of await readdir(dir)) files[name] = [...await readFile(join(dir, name))];
    await page.goto(`${base}/manifest.webmanifest`);
    await page.evaluate((files) => new Promise((ok, fail) => {
      const open = indexedDB.open('/save', 21);
      open.onupgradeneeded = () => {
        const store = open.result.createObjectStore('FILE_DATA');
        store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      open.onerror = () => fail(open.error);
      open.onsuccess = () => {
        const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
        const store = tx.objectStore('FILE_DATA');
        for (const [name, bytes] of Object.entries(files)) {
          store.put({ timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(bytes) }, `/save/${name}`);
        }
        tx.oncomplete = () => { open.result.close(); ok(); };
        tx.onerror = () => fail(tx.error);
      };
    }), files);
    await page.evaluateOnNewDocument((extra) => { window.presidiumExtraArguments = extra; }, benchArgs);
    await page.goto(`${base}/`, { waitUntil: 'load' });
    const end = Date.now() + 300000;
    while (!lines.some((l) => l.startsWith('frame-bench: '))) {
      if (errors.length) throw new Error(`page error: ${errors[0]}`);
      if (Date.now() > end) throw new Error('the page gave no frame-bench line in 5 minutes');
      await new Promise((r) => setTimeout(r, 250));
    }
    const result = report(lines.join('\n'));
    const board = await page.evaluate(() => JSON.parse(Module.ccall('presidium_probe', 'string', ['string'], [''])));
    result.pieces = board.cells.filter((c) => c.level >= 0).length;
    result.gl = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : '?';
    });
    if (result.pieces !== 16) throw new Error(`the page's board has ${result.pieces} pieces, not 16`);
    return result;
  } finally {
    await b.close();
    await rm(profile, { recursive: true, force: true });
    await rm(dir, { recursive: true, force: true });
  }
}

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const server = await startServer(site, { port: 0 });
const base = `http://127.0.0.1:${server.address().port}`;
const rounds = [];
try {
  for (let i = 0; i < reps; i += 1) {
    const round = {};
    for (const side of i % 2 ? ['browser', 'desktop'] : ['desktop', 'browser']) {
      round[side] = side === 'desktop' ? await desktop() : await browser(base);
      console.error(`round ${i + 1} ${side}: ${JSON.stringify(round[side])}`);
    }
    rounds.push(round);
  }
} finally {
  server.close();
}

const rows = [
  ['whole frame (step + the renderer finishing it), p50', 'frame_p50_ms'],
  ['whole frame, p99', 'frame_p99_ms'],
  ['the step alone, p50', 'step_p50_ms'],
  ['the step alone, p99', 'step_p99_ms'],
  ['interval between frames, p50', 'interval_p50_ms'],
];
console.log(`${reps} rounds of ${frames} frames at ${size.width}x${size.height}; desktop ${rounds[0].desktop.renderer} ` +
  `(Xvfb, Mesa), browser ${rounds[0].browser.renderer} on ${rounds[0].browser.gl}`);
console.log('| figure | desktop ms | browser ms | browser / desktop |');
console.log('|---|---:|---:|---:|');
const summary = {};
for (const [name, key] of rows) {
  const d = median(rounds.map((r) => r.desktop[key]));
  const w = median(rounds.map((r) => r.browser[key]));
  const ratio = median(rounds.map((r) => r.browser[key] / r.desktop[key]));
  summary[key] = { desktop: d, browser: w, ratio };
  console.log(`| ${name} | ${d.toFixed(2)} | ${w.toFixed(2)} | ${ratio.toFixed(2)} |`);
}
await writeFile(join(site, 'frame-bench.json'), `${JSON.stringify({ frames, size, rounds, summary }, null, 2)}\n`);
