// The browser build driven in headless Chromium as a phone (390 x 844 CSS pixels at 3 device
// pixels each, touch), served by platform/web/serve.py as `./run.sh --web` serves it:
//   0. the server: each file's type, its precompressed copy when the browser takes one, 304s,
//      nothing outside the site;
//   1. the page opens (the loading picture with its progress ring, then the play button); a tap
//      starts the game in full screen, and the canvas fills at least 85 % of the screen, the
//      bars beside the game's view in the colour of the scene's edge;
//   2. Home shows (the play button's mint and the wall's pink where Home has them); the page is
//      installable (no manifest or installability errors, every icon there at its size), the
//      service worker keeps the site's files in the cache named by their hash, nothing is asked
//      of the placeholder publisher host, no console error and no failed request;
//   3. Home holds 55 frames a second or more (the canvas pixel budget, canvas_budget.h);
//   4. the browser's back opens the quit dialog (the game pauses) and leaves the page alone;
//      a second back closes it;
//   5. a hidden tab is silent (its sound suspended) and its game stands still; both go on when
//      it shows again;
//   6. two tabs at once: one mutes, the other opens level 1 (its unlock key), and both
//      keys are kept; the other tab's first tool follows a finger's drag;
//   7. with the server gone, a reload starts the game from the offline copy, with every stored
//      key and the muted sound button;
//   8. held sideways, the page shows the wordless "turn the phone" picture;
//   9. the quit dialog's quit leaves the page, back to the page before it;
//  10. a new build (a changed page) replaces the offline copy at the next visit.
// Before those, fetch_test.html runs the browser platform's checks (tests/web/fetch_test.cpp)
// against this script's own server (/t/...).
//
//   node tests/web/web_test.mjs SITE_DIR [SCREENSHOT_DIR]
//
// Runs Debian's /usr/bin/chromium through puppeteer-core with a fresh profile folder, and exits
// non-zero with a message at the first step that fails. With SCREENSHOT_DIR it also writes
// web_phone.png (Home on the phone) and web_drag.png.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const site = process.argv[2] && path.resolve(process.argv[2]);
const shots = process.argv[3];
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: web_test.mjs SITE_DIR [SCREENSHOT_DIR] (no index.html in ' + site + ')');
  process.exit(2);
}
// platform/web/serve.py, found from the repository root (scripts/web_test.sh runs a copy of
// this file beside its node_modules; OVELSPIRE_ROOT names the root then).
const root = process.env.OVELSPIRE_ROOT || path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const servePy = path.join(root, 'platform/web/serve.py');

// The fetch transport's checks (tests/web/fetch_test.cpp) are built beside the site.
const testsDir = path.join(path.dirname(site), 'web-tests');
const hanging = [];
// Answers for the fetch checks under /t/.
const fetchCases = {
  '/t/small': (res) => res.writeHead(200, { 'Content-Type': 'text/plain' }).end('hello'),
  '/t/missing': (res) => res.writeHead(404).end(),
  '/t/big': (res) => res.writeHead(200, { 'Content-Length': 3000 }).end('x'.repeat(3000)),
  '/t/big-chunked': (res) => {
    res.writeHead(200, { 'Content-Type': 'text/plain' });
    let n = 0;
    const t = setInterval(() => {
      res.write('y'.repeat(1000));
      if (++n === 3) { clearInterval(t); res.end(); }
    }, 100);
  },
  '/t/hang': (res) => hanging.push(res),
  // A page whose headers go out at once and whose body trickles (a page, so that the browser
  // hands the headers over without waiting to sniff the body's type).
  '/t/trickle-page': (res) => {
    res.writeHead(200, { 'Content-Type': 'text/html', 'X-Content-Type-Options': 'nosniff' });
    res.flushHeaders();
    let n = 0;
    const t = setInterval(() => {
      if (res.destroyed || ++n > 30) { clearInterval(t); res.end(); return; }
      res.write('z');
    }, 100);
  },
  '/t/trickle': (res) => {
    res.writeHead(200, { 'Content-Type': 'text/plain' });
    let n = 0;
    const t = setInterval(() => {
      if (res.destroyed || ++n > 30) { clearInterval(t); res.end(); return; }
      res.write('z');
    }, 100);
  },
};
const checkServer = http.createServer((req, res) => {
  const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (fetchCases[rel]) return fetchCases[rel](res);
  if (rel === '/fetch_test.html') {
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end('<!doctype html><title>running</title><script src="/tests/web_fetch_test.js"></script>');
    return;
  }
  const file = path.join(testsDir, path.normalize(rel.replace(/^\/tests\//, '/')));
  if (!rel.startsWith('/tests/') || !file.startsWith(testsDir) || !fs.existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  const type = { '.js': 'text/javascript', '.wasm': 'application/wasm' }[path.extname(file)];
  res.writeHead(200, { 'Content-Type': type || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => checkServer.listen(0, '127.0.0.1', r));
const checksUrl = `http://127.0.0.1:${checkServer.address().port}/`;

// The site's server, as ./run.sh --web runs it (a free port; restarted on the same port).
let siteServer = null;
const served = [];  // the server's lines: one a request ('... "GET /x HTTP/1.1" 200 -')
function startSite(port = 0, dir = site) {
  const child = spawn('python3', [servePy, '--host', '127.0.0.1', '--port', String(port),
    '--directory', dir], { stdio: ['ignore', 'pipe', 'pipe'] });
  siteServer = child;
  child.stderr.on('data', (d) => served.push(...String(d).split('\n').filter((l) => l)));
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('serve.py did not start')), 10000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /serving (http:\/\/\S+)/.exec(out);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error('serve.py ended (' + code + ')')); });
  });
}
function stopSite() {
  if (!siteServer) return Promise.resolve();
  const child = siteServer;
  siteServer = null;
  return new Promise((r) => { child.once('exit', r); child.kill(); });
}
const url = await startSite();

function get(address, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(address, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

// A phone: 390 x 844 CSS pixels, 3 device pixels each, touch.
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ovelspire-web-'));
const rebuilt = fs.mkdtempSync(path.join(os.tmpdir(), 'ovelspire-site-'));
const args = ['--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
  `--window-size=${phone.width},${phone.height}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args,
  protocolTimeout: 60000,
});

let failed = false;
const logs = [];
function fail(msg) {
  console.error('web test FAILED: ' + msg);
  if (logs.length) console.error('page log (last lines):\n  ' + logs.slice(-20).join('\n  '));
  failed = true;
  throw new Error(msg);
}
function step(msg) { console.log('web test: ' + msg); }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// What a page of the game did: console lines, errors, failed requests, addresses asked for.
function watch(page, name) {
  const seen = { errors: [], requests: [] };
  page.on('console', (m) => {
    logs.push(name + ': ' + m.text());
    if (m.type() === 'error') seen.errors.push(m.text());
  });
  page.on('pageerror', (e) => { logs.push(name + ': page error: ' + e.message); seen.errors.push(e.message); });
  page.on('request', (r) => seen.requests.push(r.url()));
  page.on('requestfailed', (r) => seen.errors.push('request failed: ' + r.url() + ' ' + (r.failure() && r.failure().errorText)));
  page.on('response', (r) => { if (r.status() >= 400) seen.errors.push('HTTP ' + r.status() + ' ' + r.url()); });
  return seen;
}

// One page of the game and the moves a player makes on it.
function player(page) {
  // The game's view inside the canvas: the camera's 0.6 aspect, centred (bars elsewhere).
  // World (x, y) in units (9 units high, y up) -> page pixels.
  async function toPage(x, y) {
    const r = await page.$eval('#canvas', (c) => {
      const b = c.getBoundingClientRect();
      return { left: b.left, top: b.top, width: b.width, height: b.height };
    });
    const h = Math.min(r.height, r.width / 0.6), w = h * 0.6;
    const left = r.left + (r.width - w) / 2, top = r.top + (r.height - h) / 2;
    return { x: left + (0.5 + x / 5.4) * w, y: top + (0.5 - y / 9) * h };
  }
  async function tapWorld(x, y) {
    const p = await toPage(x, y);
    await page.touchscreen.tap(p.x, p.y);
  }
  async function waitScene(name, ms = 20000) {
    try {
      await page.waitForFunction((n) => document.body.dataset.scene === n, { timeout: ms }, name);
    } catch (e) {
      fail(`scene ${name} did not show (scene: ${await page.evaluate(() => document.body.dataset.scene)})`);
    }
  }
  // Colours of the screen at page points (CSS pixels), from one screenshot of the smallest
  // rectangle that holds them, read through a 2D canvas.
  async function colourAt(points) {
    const xs = points.map((p) => p.x), ys = points.map((p) => p.y);
    const clip = { x: Math.floor(Math.min(...xs)), y: Math.floor(Math.min(...ys)) };
    clip.width = Math.floor(Math.max(...xs)) - clip.x + 1;
    clip.height = Math.floor(Math.max(...ys)) - clip.y + 1;
    const png = await page.screenshot({ encoding: 'base64', clip });
    return page.evaluate(async (data, points, clip) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const sx = img.width / clip.width, sy = img.height / clip.height;
      return points.map((p) => Array.from(g.getImageData(
        Math.min(img.width - 1, Math.round((Math.floor(p.x) - clip.x) * sx + sx / 2)),
        Math.min(img.height - 1, Math.round((Math.floor(p.y) - clip.y) * sy + sy / 2)), 1, 1).data.slice(0, 3)));
    }, png, points, clip);
  }
  async function colours(worldPoints) {
    const at = [];
    for (const [x, y] of worldPoints) at.push(await toPage(x, y));
    return colourAt(at);
  }
  // The test ad network's full-screen advert (dark blue corners): closed with its X, as a
  // grown-up would.
  async function closeAd() {
    for (let tries = 0; tries < 3; ++tries) {
      const corners = await colours([[-2.5, 4.3], [-2.5, -4.3]]);
      if (!corners.every((c) => c[2] > c[0] + 50 && c[2] > c[1] + 30)) return;
      step('closing a test advert');
      await tapWorld(2.2, 4.0);
      await sleep(1200);
    }
  }
  // Home's policy popup (its Ok at the bottom) comes with every start of Home while the
  // publisher's record wants it; the privacy notice frame (its Ok at the top right) until it
  // is acknowledged once. Both are closed as a grown-up would, so that Home can be read.
  async function closePolicyPopups(notice) {
    await tapWorld(0, -1.7);
    await sleep(600);
    if (notice) {
      await tapWorld(1.36, 3.0);
      await sleep(600);
    }
  }
  async function start() {
    await page.waitForFunction(() => document.body.dataset.state === 'start', { timeout: 60000 })
      .catch(() => fail('the play button did not appear'));
    await page.tap('#start-button');
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 5000 })
      .catch(() => fail('a tap on the play button did not start the game'));
  }
  async function settingsFile() {
    return page.evaluate(() => {
      try { return JSON.parse(Module.FS.readFile('/data/settings.json', { encoding: 'utf8' })); } catch (e) { return {}; }
    });
  }
  async function frames() { return page.evaluate(() => Module.ovelspirePage.frames); }
  return { page, toPage, tapWorld, waitScene, colourAt, colours, closeAd, closePolicyPopups, start, settingsFile, frames };
}

// Home: the play button's mint rim left of its triangle, the pink wall at the right.
const mint = (c) => c[1] > c[0] + 20 && c[1] > 150;
const pink = (c) => c[0] > 200 && c[0] > c[1] + 15;
const near = (a, b, tol) => a.every((v, i) => Math.abs(v - b[i]) <= tol);
// The sound button at the bottom right of Home, read over a 5 x 5 grid of points: the
// sound-on button is yellow, the muted one lavender (its outline and symbol aside).
const soundPatch = [];
for (let i = -2; i <= 2; ++i) for (let j = -2; j <= 2; ++j) soundPatch.push([1.7 + i * 0.15, -3.6 + j * 0.15]);
const yellow = (p) => p.filter((c) => c[2] < c[0] - 60 && c[1] > 180).length;
const lavender = (p) => p.filter((c) => c[2] > c[0] + 20 && c[2] > 200).length;

try {
  // 0. The server.
  const encoded = await get(url + 'ovelspire.wasm', { 'Accept-Encoding': 'gzip, deflate, br' });
  const gzipped = await get(url + 'ovelspire.js', { 'Accept-Encoding': 'gzip' });
  const plain = await get(url + 'ovelspire.wasm');
  const answers = [
    ['the game\'s code as wasm', encoded.headers['content-type'] === 'application/wasm'],
    ['the code precompressed', ['br', 'gzip'].includes(encoded.headers['content-encoding'])],
    ['gzip when only gzip is taken', gzipped.headers['content-encoding'] === 'gzip' &&
      /javascript/.test(gzipped.headers['content-type'])],
    ['as stored without Accept-Encoding', !plain.headers['content-encoding'] &&
      plain.body.length === fs.statSync(path.join(site, 'ovelspire.wasm')).size],
    ['Vary: Accept-Encoding', /accept-encoding/i.test(encoded.headers.vary || '')],
    ['the manifest\'s type', (await get(url + 'manifest.webmanifest')).headers['content-type'] === 'application/manifest+json'],
    ['a favicon', (await get(url + 'favicon.ico')).status === 200],
    ['304 for a copy the browser has, by ETag or by date',
      (await get(url, { 'If-None-Match': (await get(url)).headers.etag })).status === 304 &&
      (await get(url + 'ovelspire.wasm', { 'If-Modified-Since': plain.headers['last-modified'] })).status === 304 &&
      (await get(url + 'ovelspire.wasm', { 'If-Modified-Since': 'Thu, 01 Jan 1970 00:00:00 GMT' })).status === 200],
    ['nothing outside the site', (await get(url + '..%2f..%2fREADME.md')).status === 404 &&
      (await get(url + '../CMakeCache.txt')).status === 404],
  ];
  for (const [what, ok] of answers) if (!ok) fail('serve.py: ' + what);
  step(`serve.py serves the site (${encoded.headers['content-encoding']}: ovelspire.wasm ` +
    `${(encoded.body.length / 1e6).toFixed(2)} MB of ${(plain.body.length / 1e6).toFixed(2)} MB)`);

  // The browser platform's checks, on a page of their own.
  const checks = await browser.newPage();
  const checkLines = [];
  checks.on('console', (m) => checkLines.push(m.text()));
  await checks.goto(checksUrl + 'fetch_test.html');
  await checks.waitForFunction(() => document.title !== 'running', { timeout: 30000 })
    .catch(() => {});
  const verdict = await checks.title();
  for (const l of checkLines) if (l.startsWith('fetch test:')) console.log(l);
  if (verdict !== 'PASS') fail('the browser platform checks did not pass (' + verdict + ')');
  await checks.close();
  step('browser platform checks passed');

  // 1. The page, the play button, full screen.
  const a = player(await browser.newPage());
  await a.page.setViewport(phone);
  const seenA = watch(a.page, 'A');
  await a.page.goto(url, { waitUntil: 'domcontentloaded' });
  if (!(await a.page.$('#loading svg .ring'))) fail('no loading picture with its progress ring');
  const words = await a.page.$eval('#loading', (e) => e.textContent.trim());
  if (words) fail('words on the loading picture: ' + words);
  step('page opened');
  await a.start();
  if ((await a.page.evaluate(() => document.body.dataset.progress)) !== '1.00')
    fail('the progress ring did not fill');
  await a.waitScene('Home');
  await sleep(1500);  // the opening animation settles
  const screenFill = await a.page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { full: !!document.fullscreenElement, share: (b.width * b.height) / (screen.width * screen.height),
      css: [b.width, b.height], screen: [screen.width, screen.height] };
  });
  if (!screenFill.full) fail('the first tap did not take the page to full screen');
  if (!(screenFill.share >= 0.85)) fail(`the canvas fills ${(screenFill.share * 100).toFixed(0)} % of the screen`);
  step(`full screen; the canvas fills ${(screenFill.share * 100).toFixed(0)} % of the ${screenFill.screen.join(' x ')} screen`);
  await a.closePolicyPopups(true);

  const [rim, wall] = await a.colours([[-0.6, -1.05], [2.3, 0.6]]);
  if (!pink(wall) || !mint(rim)) fail(`Home does not look like Home: rim ${rim}, wall ${wall}`);
  // The bars above and below the view: the colour of the scene's edge next to them (below:
  // the top edge has the test network's banner over it), one colour across.
  const top = await a.toPage(0, 4.5), bottom = await a.toPage(0, -4.5);
  const [barLeft, barRight, barBottom, edgeBottom] = await a.colourAt([
    { x: 20, y: 840 }, { x: 370, y: 840 }, { x: 195, y: 840 }, { x: 195, y: bottom.y - 3 }]);
  if (!(top.y > 20)) fail('no bars above and below the view on a tall phone');
  if (!near(barBottom, edgeBottom, 40) || !near(barLeft, barRight, 8))
    fail(`the bar below is not the scene's edge colour: ${barLeft} ${barBottom} ${barRight} by ${edgeBottom}`);
  if (shots) {
    fs.mkdirSync(shots, { recursive: true });
    await a.page.screenshot({ path: path.join(shots, 'web_phone.png') });
  }
  step('Home shows, the bars in the colour of its edges');

  // 2. Installable, offline copy, no requests to the placeholder host, no errors.
  const cdp = await a.page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) fail('not installable: ' + JSON.stringify(installabilityErrors));
  const manifest = await cdp.send('Page.getAppManifest');
  if (manifest.errors.length) fail('manifest errors: ' + JSON.stringify(manifest.errors));
  const icons = await a.page.evaluate(async () => {
    const m = await (await fetch('manifest.webmanifest')).json();
    const out = [];
    for (const icon of m.icons) {
      const img = new Image();
      img.src = icon.src;
      try { await img.decode(); } catch (e) { out.push(icon.src + ': not a picture'); continue; }
      if (`${img.naturalWidth}x${img.naturalHeight}` !== icon.sizes) out.push(icon.src + ': ' + img.naturalWidth);
    }
    return { bad: out, purposes: m.icons.map((i) => i.purpose + ' ' + i.sizes), display: m.display, orientation: m.orientation };
  });
  if (icons.bad.length) fail('manifest icons: ' + icons.bad.join(', '));
  if (!icons.purposes.includes('maskable 512x512') || !icons.purposes.includes('any 192x192'))
    fail('manifest icons: ' + icons.purposes.join(', '));
  const version = /const VERSION = '([0-9a-f]{16})'/.exec((await get(url + 'sw.js')).body.toString());
  if (!version) fail('sw.js has no content hash');
  const offline = await a.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const keys = await caches.keys();
    const out = {};
    for (const k of keys) out[k] = (await (await caches.open(k)).keys()).map((r) => new URL(r.url).pathname.slice(1));
    return out;
  });
  const cached = offline['ovelspire-' + version[1]];
  if (!cached || !['index.html', 'ovelspire.js', 'ovelspire.wasm', 'ovelspire.data'].every((f) => cached.includes(f)))
    fail('the offline copy is not kept under this build\'s hash: ' + JSON.stringify(offline));
  // The offline copy is made from what the page downloaded (a 304), not downloaded again.
  const dataSent = served.filter((l) => l.includes('"GET /ovelspire.data ') && / 200 /.test(l)).length;
  if (dataSent !== 1) fail(`the game's data went out ${dataSent} times on the first visit:\n  ` +
    served.filter((l) => l.includes('ovelspire.data')).join('\n  '));
  step(`installable (${icons.display}, ${icons.orientation}; icons ${icons.purposes.join(', ')}); ` +
    `${cached.length} files kept offline in ovelspire-${version[1]}`);

  // 3. Frames a second on Home, over 3 s at a time. On a slow GPU the pixel budget steps the
  // canvas down first (a step takes two slow windows and one to settle): the rate is measured
  // again while it does, at most six times.
  const rates = [];
  let fps = 0;
  for (let tries = 0; tries < 6 && !(fps >= 55); ++tries) {
    const ratio0 = await a.page.evaluate(() => document.body.dataset.pixelRatio);
    const f0 = await a.frames(), t0 = Date.now();
    await sleep(3000);
    fps = ((await a.frames()) - f0) * 1000 / (Date.now() - t0);
    const ratio1 = await a.page.evaluate(() => document.body.dataset.pixelRatio);
    rates.push(`${fps.toFixed(1)} at ${ratio0 === ratio1 ? ratio0 : ratio0 + '->' + ratio1}x`);
    if (ratio0 !== ratio1) fps = 0;  // a step in the middle: measure again
  }
  const pixels = await a.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  step(`Home at ${phone.deviceScaleFactor}x device pixels: ${rates.join(', ')} frames a second ` +
    `(the canvas ${pixels[0]} x ${pixels[1]} pixels)`);
  if (!(fps >= 55)) fail(`Home does not hold 55 frames a second: ${rates.join(', ')}`);

  const placeholder = seenA.requests.filter((u) => /\.(example|invalid)(:\d+)?(\/|$)/.test(new URL(u).host + '/'));
  if (placeholder.length) fail('requests to the placeholder host: ' + placeholder.slice(0, 3).join(', '));
  if (seenA.errors.length) fail('console errors or failed requests: ' + seenA.errors.slice(0, 5).join(' | '));
  step(`no request to the placeholder host, no console error, no failed request (${seenA.requests.length} requests)`);

  // 4. The browser's back is the game's back key.
  const here = a.page.url();
  await a.page.goBack({ timeout: 5000 }).catch(() => {});
  await a.page.waitForFunction(() => document.body.dataset.paused === '1', { timeout: 5000 })
    .catch(() => fail('the browser\'s back did not open the quit dialog'));
  if (a.page.url() !== here || (await a.page.evaluate(() => document.body.dataset.state)) !== 'running')
    fail('the browser\'s back left the game: ' + a.page.url());
  await sleep(500);
  await a.page.goBack({ timeout: 5000 }).catch(() => {});
  await a.page.waitForFunction(() => document.body.dataset.paused === '0', { timeout: 5000 })
    .catch(() => fail('a second back did not close the quit dialog'));
  step('the browser\'s back opens the quit dialog and a second one closes it; the page stays');

  // 5. A hidden tab.
  const cover = await browser.newPage();
  await cover.bringToFront();
  await a.page.waitForFunction(() => document.hidden, { timeout: 5000 }).catch(() => fail('the tab did not hide'));
  await sleep(300);
  const hidden0 = await a.frames();
  await sleep(1000);
  const hidden = await a.page.evaluate(() => Module.SDL2.audioContext.state);
  const hiddenFrames = (await a.frames()) - hidden0;
  if (hidden !== 'suspended' || hiddenFrames > 0) fail(`hidden tab: sound ${hidden}, ${hiddenFrames} frames`);
  await a.page.bringToFront();
  await cover.close();
  await a.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 })
    .catch(() => fail('the sound did not come back with the tab'));
  const shown0 = await a.frames();
  await sleep(500);
  if ((await a.frames()) <= shown0) fail('the game did not go on with the tab');
  step('a hidden tab is silent and stands still; both go on when it shows');

  // 6. Two tabs: B starts while A runs (A has acknowledged the privacy notice already).
  const b = player(await browser.newPage());
  await b.page.setViewport(phone);
  const seenB = watch(b.page, 'B');
  await b.page.goto(url, { waitUntil: 'domcontentloaded' });
  await b.start();
  await b.waitScene('Home');
  await sleep(1500);
  await b.closePolicyPopups(false);
  // A mutes...
  await a.page.bringToFront();
  const soundBefore = await a.colours(soundPatch);
  await a.tapWorld(1.7, -3.6);
  await sleep(800);
  const soundAfter = await a.colours(soundPatch);
  if (!(yellow(soundBefore) >= 5 && yellow(soundAfter) === 0 && lavender(soundAfter) >= 5))
    fail(`the sound button did not turn to muted when tapped (${soundBefore} -> ${soundAfter})`);
  // ... and B, with the mouse (a tablet with a mouse), opens the level selection and by touch
  // level 1, which stores its unlock key.
  await b.page.bringToFront();
  const play = await b.toPage(0, -1.05);
  await b.page.mouse.click(play.x, play.y);
  await b.waitScene('SelectScreen');
  await sleep(1200);
  await b.tapWorld(0, 2.6);  // level 1's button: the middle of the top row
  await b.waitScene('Play1');
  step('tab A muted, tab B opened level 1');
  await a.page.bringToFront();  // a hidden tab's game stands still: it hears on showing
  const heard = await a.page.waitForFunction(() => {
    try { return JSON.parse(Module.FS.readFile('/data/settings.json', { encoding: 'utf8' })).UnlockLevel1 === 1; } catch (e) { return false; }
  }, { timeout: 5000 }).then(() => true, () => false);
  if (!heard) fail('tab A did not hear of tab B\'s unlocked level: ' + JSON.stringify(await a.settingsFile()));
  await b.page.bringToFront();
  await sleep(4500);  // Play1's popup shows the squeezer, then wakes it
  await b.closeAd();
  // Drag the squeezer from its home up the screen; half way its picture is under the finger.
  const from = await b.toPage(-1.5, -3.2), to = await b.toPage(0.5, 1.5);
  const [before] = await b.colours([[0.5, 1.5]]);
  await b.page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= 20; ++i) {
    await b.page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 20, from.y + (to.y - from.y) * i / 20);
    await sleep(30);
  }
  await sleep(300);
  const [held] = await b.colours([[0.5, 1.5]]);
  if (shots) await b.page.screenshot({ path: path.join(shots, 'web_drag.png') });
  await b.page.touchscreen.touchEnd();
  const moved = Math.abs(held[0] - before[0]) + Math.abs(held[1] - before[1]) + Math.abs(held[2] - before[2]);
  if (moved < 30) fail(`the squeezer did not follow the drag (${before} -> ${held})`);
  if (seenB.errors.length) fail('tab B: ' + seenB.errors.slice(0, 5).join(' | '));
  await b.page.close();
  step('tab B\'s first tool follows a drag');

  // 7. No network: the server goes, the reload comes from the offline copy.
  const port = new URL(url).port;
  await stopSite();
  await a.page.bringToFront();
  await a.page.reload({ waitUntil: 'domcontentloaded' });
  await a.start();
  await a.waitScene('Home');
  await sleep(1500);
  await a.closePolicyPopups(false);
  const kept = await a.settingsFile();
  if (!(kept.IsSound === 1 && kept.UnlockLevel1 === 1 && kept.PrivacyFrame === 1))
    fail('the stored keys after the reload: ' + JSON.stringify(kept));
  const soundReloaded = await a.colours(soundPatch);
  if (!(yellow(soundReloaded) === 0 && lavender(soundReloaded) >= 5))
    fail(`the sound button after the reload is not the muted one (${soundReloaded})`);
  step('with no server the reload starts the game; both tabs\' keys are kept: ' + JSON.stringify(kept));
  await startSite(Number(port));

  // 8. Sideways.
  await a.page.setViewport({ ...phone, width: phone.height, height: phone.width });
  await sleep(300);
  const turn = await a.page.$eval('#turn', (e) => ({ shown: getComputedStyle(e).display !== 'none', words: e.textContent.trim() }));
  if (!turn.shown || turn.words) fail('held sideways: ' + JSON.stringify(turn));
  await a.page.setViewport(phone);
  await sleep(300);
  if (await a.page.$eval('#turn', (e) => getComputedStyle(e).display !== 'none')) fail('the turn picture stays upright');
  step('held sideways, the turn-the-phone picture shows (no words); upright it goes');

  // 9. The quit dialog's way out leaves the page.
  await sleep(500);
  await a.page.goBack({ timeout: 5000 }).catch(() => {});
  await a.page.waitForFunction(() => document.body.dataset.paused === '1', { timeout: 5000 })
    .catch(() => fail('the back after the reload did not open the quit dialog'));
  await sleep(500);
  // The offline dialog's quit button acts on the press; the page is gone before a release.
  const quit = await a.toPage(-1.55, -1.45);
  await a.page.touchscreen.touchStart(quit.x, quit.y);
  await a.page.waitForFunction(() => location.href === 'about:blank', { timeout: 5000, polling: 100 })
    .catch(() => {});
  if (a.page.url() !== 'about:blank') fail('the quit dialog\'s quit did not leave the page: ' + a.page.url());
  step('the quit dialog\'s quit leaves the page');

  // 10. A new build: a copy of the site with a changed page, finished by build_site.py as the
  // build does. Once no page of the old build is open, the next visit gets the new one, and
  // only the new build's files are kept.
  fs.cpSync(site, rebuilt, { recursive: true, preserveTimestamps: true });
  const page = path.join(rebuilt, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('</body>', '<i id="rebuilt"></i></body>'));
  const stage = path.join(path.dirname(site), 'web-stage');
  const finish = spawn('python3', [path.join(root, 'platform/web/build_site.py'), rebuilt,
    path.join(root, 'platform/web/sw.js'), ...[16, 32, 48].map((px) => path.join(stage, `icon-${px}.png`))],
  { stdio: 'inherit' });
  if ((await new Promise((r) => finish.on('exit', r))) !== 0) fail('build_site.py failed on the copy');
  const newVersion = /const VERSION = '([0-9a-f]{16})'/.exec(fs.readFileSync(path.join(rebuilt, 'sw.js'), 'utf8'))[1];
  if (newVersion === version[1]) fail('a changed page kept the content hash ' + newVersion);
  await stopSite();
  await startSite(Number(port), rebuilt);
  const visit = async () => {
    const p = await browser.newPage();
    await p.goto(url, { waitUntil: 'domcontentloaded' });
    await p.waitForFunction(() => document.body.dataset.state === 'start', { timeout: 60000 });
    return p;
  };
  const old = await visit();  // the old build still serves it; the new one installs beside it
  await old.waitForFunction(async (v) => (await caches.keys()).includes('ovelspire-' + v),
    { timeout: 20000, polling: 200 }, newVersion).catch(() => fail('the new build was not kept'));
  await old.close();
  await sleep(1000);  // the waiting worker takes over once the last old page is gone
  const fresh = await visit();
  const updated = await fresh.waitForFunction(async (v) => {
    const keys = await caches.keys();
    return keys.length === 1 && keys[0] === 'ovelspire-' + v &&
      !!document.getElementById('rebuilt');
  }, { timeout: 20000, polling: 200 }, newVersion).then(() => true, () => false);
  if (!updated) fail('the next visit is not the new build: ' + JSON.stringify(await fresh.evaluate(() => caches.keys())));
  step(`a new build (ovelspire-${newVersion}) replaces the offline copy at the next visit`);
} catch (e) {
  if (!failed) console.error('web test FAILED: ' + (e && e.stack || e));
  failed = true;
} finally {
  await browser.close();
  for (const res of hanging) res.destroy();
  checkServer.close();
  await stopSite();
  fs.rmSync(profile, { recursive: true, force: true });
  fs.rmSync(rebuilt, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
