// What every browser test stands on: the local test server serving the page on 127.0.0.1, the
// system's Chromium driven by playwright-core, the client's probe, and a small PNG reader for
// looking at screenshots.
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync, existsSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import path from 'node:path';

export const SKIP = 77;  // ctest's SKIP_RETURN_CODE

// Paths come from ctest (tests/CMakeLists.txt); defaults fit a run from the repository root.
export const env = {
  server: process.env.ZV_TEST_SERVER || 'build/tools/test_server/zorvik_test_server',
  page: process.env.ZV_WEB_PAGE_DIR || 'build-web/page',
  packs: process.env.ZV_SERVED_PACKS || 'build/served_packs',
  shots: process.env.ZV_SCREENSHOT_DIR || 'build/screenshots',
};

// Chromium from a setting or from PATH; null when there is none.
export function findChromium() {
  if (process.env.ZV_CHROMIUM) return process.env.ZV_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim() || null;
    } catch (e) { /* not this one */ }
  }
  return null;
}

// Starts the test server with the page under /web/; resolves to { origin, stop }.
export function startServer() {
  return new Promise((resolve, reject) => {
    const args = ['--port', '0', '--web', env.page];
    if (existsSync(env.packs)) args.push('--packs', env.packs);
    const proc = spawn(env.server, args, { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    const timer = setTimeout(() => reject(new Error('test server did not start')), 10000);
    proc.on('error', reject);
    proc.stdout.on('data', (d) => {
      out += d;
      const m = /listening on (127\.0\.0\.1:\d+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({ origin: `http://${m[1]}`, stop: () => proc.kill('SIGTERM') });
      }
    });
  });
}

export async function launchBrowser(chromium, executablePath) {
  return chromium.launch({
    executablePath,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
}

// A new page that records its errors; `html` (optional) replaces /web/index.html's text, so a
// test can host the client in a page of its own on the same origin.
export async function openPage(context, origin, { html = null, query = '' } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (/abort|Aborted|RuntimeError/.test(m.text())) errors.push(m.text()); });
  if (html !== null) {
    await page.route(`${origin}/web/test.html*`, (r) => r.fulfill({ contentType: 'text/html', body: html }));
    await page.goto(`${origin}/web/test.html${query}`);
  } else {
    await page.goto(`${origin}/web/index.html${query}`);
  }
  return { page, errors };
}

// The client's own report (app/web_probe.h), or null before it runs.
export async function probe(page) {
  return page.evaluate(() => {
    const M = window.Module;
    if (!M || !M._zv_web_probe || !M.UTF8ToString) return null;
    return JSON.parse(M.UTF8ToString(M._zv_web_probe()));
  });
}

// Waits until `pred(probe)` holds; the last probe is in the error when it never does.
export async function waitProbe(page, pred, what, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    last = await probe(page).catch(() => null);
    if (last && pred(last)) return last;
    await page.waitForTimeout(200);
  }
  throw new Error(`timed out waiting for ${what}; last probe: ${JSON.stringify(last)}`);
}

// Presses a widget of the client as a player would: a mouse click on the canvas at the centre of
// the box the probe gives for the widget key (window pixels, mapped onto the canvas's CSS box).
export async function press(page, key) {
  const p = await waitProbe(page, (q) => q.widgets && q.widgets[key], `${key} on screen`);
  const canvas = await page.locator('#canvas').boundingBox();
  const [x, y, w, hh] = p.widgets[key];
  const sx = canvas.width / p.window[0], sy = canvas.height / p.window[1];
  await page.mouse.click(canvas.x + (x + w / 2) * sx, canvas.y + (y + hh / 2) * sy);
}

// Presses a text field, then types into it through the keyboard.
export async function typeInto(page, key, text) {
  await press(page, key);
  await page.keyboard.type(text);
}

// Everything the page keeps in local storage, by key.
export const storageDump = (page) => page.evaluate(() => {
  const out = {};
  for (let i = 0; i < localStorage.length; i++) out[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
  return out;
});

// Every account call the page makes, with what it sent and what came back.
export function recordAuth(page) {
  const calls = [];
  page.on('response', async (r) => {
    if (!r.url().includes('/api/v1/auth/')) return;
    const body = await r.text().catch(() => '');
    calls.push({ route: new URL(r.url()).pathname, sent: JSON.parse(r.request().postData() || '{}'),
                 reply: JSON.parse(body || '{}') });
  });
  return calls;
}

// A page with nothing but the canvas and the client: none of our window.__ functions.
export function barePage(headScript = '') {
  return `<!doctype html><html><head><meta charset="utf-8"><style>html,body{margin:0;height:100%}
canvas{display:block;width:100vw;height:100vh}</style></head><body>
<canvas id="canvas" tabindex="0"></canvas>
<script>${headScript}
window.Module = { canvas: document.getElementById('canvas') };</script>
<script async src="zorvik.js"></script></body></html>`;
}

export async function screenshot(page, name) {
  mkdirSync(env.shots, { recursive: true });
  const file = path.join(env.shots, name);
  const png = await page.screenshot();
  writeFileSync(file, png);
  return { file, image: decodePng(png) };
}

// 8-bit RGB or RGBA, non-interlaced PNG (what Chromium writes) to { width, height, rgba }.
export function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0 || (data[9] !== 2 && data[9] !== 6))
        throw new Error('unsupported PNG');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = width * channels;
  const out = Buffer.alloc(width * height * 4), prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (f === 1) p = a; else if (f === 2) p = b; else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) { const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      cur[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) out[(y * width + x) * 4 + k] = cur[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? cur[x * channels + 3] : 255;
    }
    cur.copy(prev);
  }
  return { width, height, rgba: out };
}

// Distinct colours (quantised to 4 bits a channel) in a region: a blank or flat area has few.
export function colourCount(img, x0, y0, x1, y1) {
  const seen = new Set();
  for (let y = y0; y < y1; y += 2)
    for (let x = x0; x < x1; x += 2) {
      const i = (y * img.width + x) * 4;
      seen.add((img.rgba[i] >> 4) << 8 | (img.rgba[i + 1] >> 4) << 4 | (img.rgba[i + 2] >> 4));
    }
  return seen.size;
}

// The set-up both test files share: exits with SKIP when Chromium or the web build is missing,
// then starts the test server and the browser before the tests and stops them after. The
// returned object's `server` and `browser` are filled once `before` has run.
export async function setUpSuite(before, after) {
  const chromiumPath = findChromium();
  if (!chromiumPath) {
    console.log('web tests skipped: no Chromium on PATH (Debian package chromium; or set ZV_CHROMIUM)');
    process.exit(SKIP);
  }
  if (!existsSync(`${env.page}/zorvik.js`)) {
    console.log(`web tests skipped: no web build in ${env.page} (./scripts/build-web)`);
    process.exit(SKIP);
  }
  const { chromium } = await import('playwright-core');
  const suite = { server: null, browser: null };
  before(async () => {
    suite.server = await startServer();
    suite.browser = await launchBrowser(chromium, chromiumPath);
  });
  after(async () => {
    await suite.browser?.close();
    suite.server?.stop();
  });
  return suite;
}
