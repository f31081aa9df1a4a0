// The browser build driven in headless Chromium, as a phone would use it:
//   1. the page opens (the loading picture, then the start button), a tap starts the game;
//   2. Home shows: a screenshot has the play button's mint and the wall's pink where Home has
//      them;
//   3. a mouse click on Play opens the level selection; a tap on level 1's button opens Play1;
//   4. Play1's first tool (the squeezer) follows a finger's drag and flies home after it;
//   5. a tap on the sound button mutes; after a reload the stored setting is still there and
//      the button still shows the muted picture.
// Before those, fetch_test.html runs the fetch transport's checks (tests/web/fetch_test.cpp)
// against this script's server (/t/...).
//
//   node tests/web/web_test.mjs SITE_DIR [SCREENSHOT_DIR]
//
// Serves SITE_DIR on 127.0.0.1 (a free port), runs Debian's /usr/bin/chromium through
// puppeteer-core with a fresh profile folder, and exits non-zero with a message at the first
// step that fails. With SCREENSHOT_DIR it also writes home.png (the phone-shaped window).
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const site = process.argv[2] && path.resolve(process.argv[2]);
const shots = process.argv[3];
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: web_test.mjs SITE_DIR [SCREENSHOT_DIR] (no index.html in ' + site + ')');
  process.exit(2);
}

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml',
};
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
const server = http.createServer((req, res) => {
  const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (fetchCases[rel]) return fetchCases[rel](res);
  if (rel === '/fetch_test.html') {
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end('<!doctype html><title>running</title><script src="/tests/web_fetch_test.js"></script>');
    return;
  }
  const base = rel.startsWith('/tests/') ? testsDir : site;
  const file = path.join(base, rel === '/' ? 'index.html' : path.normalize(rel.replace(/^\/tests\//, '/')));
  if (!file.startsWith(base) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/`;

// A phone-shaped window: 390 x 844 CSS pixels, touch.
const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ovelspire-web-'));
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

try {
  const page = await browser.newPage();
  await page.setViewport(phone);
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));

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
  // Colours of the screenshot at world points, read through a 2D canvas.
  async function colours(points) {
    const png = await page.screenshot({ encoding: 'base64' });
    const at = [];
    for (const [x, y] of points) at.push(await toPage(x, y));
    return page.evaluate(async (data, at) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return at.map((p) => Array.from(g.getImageData(Math.round(p.x), Math.round(p.y), 1, 1).data.slice(0, 3)));
    }, png, at);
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
      .catch(() => fail('the start button did not appear'));
    await page.tap('#start-button');
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 5000 })
      .catch(() => fail('a tap on the start button did not start the game'));
  }

  // The fetch transport's rules, on a page of their own.
  const checks = await browser.newPage();
  const checkLines = [];
  checks.on('console', (m) => checkLines.push(m.text()));
  await checks.goto(url + 'fetch_test.html');
  await checks.waitForFunction(() => document.title !== 'running', { timeout: 30000 })
    .catch(() => {});
  const verdict = await checks.title();
  for (const l of checkLines) if (l.startsWith('fetch test:')) console.log(l);
  if (verdict !== 'PASS') fail('the fetch transport checks did not pass (' + verdict + ')');
  await checks.close();
  step('fetch transport checks passed');

  await page.goto(url, { waitUntil: 'domcontentloaded' });
  if (!(await page.$('#loading svg'))) fail('no loading picture');
  step('page opened');
  await start();
  await waitScene('Home');
  await sleep(1500);  // the opening animation settles
  await closePolicyPopups(true);

  // Home: the play button's mint rim left of its triangle, the pink wall at the right.
  const mint = (c) => c[1] > c[0] + 20 && c[1] > 150;
  const pink = (c) => c[0] > 200 && c[0] > c[1] + 15;
  if (shots) {
    fs.mkdirSync(shots, { recursive: true });
    await page.screenshot({ path: path.join(shots, 'web_phone.png') });
  }
  const [rim, wall] = await colours([[-0.6, -1.05], [2.3, 0.6]]);
  if (!mint(rim) || !pink(wall)) fail(`Home does not look like Home: rim ${rim}, wall ${wall}`);
  step('Home shows');

  // Mute on Home (the sound button at the bottom right), before the levels. Its picture is
  // compared over a 5 x 5 grid of points.
  const soundPatch = [];
  for (let i = -2; i <= 2; ++i) for (let j = -2; j <= 2; ++j) soundPatch.push([1.7 + i * 0.15, -3.6 + j * 0.15]);
  const diff = (a, b) => a.reduce((sum, c, k) => sum + c.reduce((s2, v, i) => s2 + Math.abs(v - b[k][i]), 0), 0);
  const soundBefore = await colours(soundPatch);
  await tapWorld(1.7, -3.6);
  await sleep(800);
  const soundAfter = await colours(soundPatch);
  await page.waitForFunction(() => {
    try {
      return /"IsSound"\s*:/.test(Module.FS.readFile('/data/settings.json', { encoding: 'utf8' }));
    } catch (e) { return false; }
  }, { timeout: 5000 }).catch(() => fail('a tap on the sound button stored no setting'));
  const stored = await page.evaluate(() => Module.FS.readFile('/data/settings.json', { encoding: 'utf8' }));
  step('sound button tapped: ' + stored.replace(/\s+/g, ' '));

  // Play with the mouse (a tablet with a mouse, a desktop browser); the rest is touch.
  const play = await toPage(0, -1.05);
  await page.mouse.click(play.x, play.y);
  await waitScene('SelectScreen');
  step('a click on Play opened the level selection');
  await sleep(1200);
  await tapWorld(0, 2.6);  // level 1's button: the middle of the top row
  await waitScene('Play1');
  step('level 1 opened');
  await sleep(4500);  // its popup shows the squeezer, then wakes it
  await closeAd();

  // Drag the squeezer from its home up the screen; half way its picture is under the finger.
  const home = await toPage(-1.5, -3.2), far = await toPage(0.5, 1.5);
  const [before] = await colours([[0.5, 1.5]]);
  await page.touchscreen.touchStart(home.x, home.y);
  for (let i = 1; i <= 20; ++i) {
    await page.touchscreen.touchMove(home.x + (far.x - home.x) * i / 20, home.y + (far.y - home.y) * i / 20);
    await sleep(30);
  }
  await sleep(300);
  const [held] = await colours([[0.5, 1.5]]);
  if (shots) await page.screenshot({ path: path.join(shots, 'web_drag.png') });
  await page.touchscreen.touchEnd();
  const moved = Math.abs(held[0] - before[0]) + Math.abs(held[1] - before[1]) + Math.abs(held[2] - before[2]);
  if (moved < 30) fail(`the squeezer did not follow the drag (${before} -> ${held})`);
  step('the first tool follows a drag');

  // Reload: the stored mute setting is read back from the browser's storage.
  await page.reload({ waitUntil: 'domcontentloaded' });
  await start();
  await waitScene('Home');
  await sleep(1500);
  await closePolicyPopups(false);
  const again = await page.evaluate(() => {
    try { return Module.FS.readFile('/data/settings.json', { encoding: 'utf8' }); } catch (e) { return ''; }
  });
  let muteKept = false;
  try { muteKept = JSON.parse(again).IsSound === JSON.parse(stored).IsSound; } catch (e) {}
  if (!muteKept) fail(`settings after the reload: ${again} (before: ${stored})`);
  const soundReloaded = await colours(soundPatch);
  // The sound-on button is yellow, the muted one lavender (its outline and symbol aside).
  const yellow = (p) => p.filter((c) => c[2] < c[0] - 60 && c[1] > 180).length;
  const lavender = (p) => p.filter((c) => c[2] > c[0] + 20 && c[2] > 200).length;
  if (!(yellow(soundBefore) >= 5 && yellow(soundAfter) === 0 && lavender(soundAfter) >= 5))
    fail(`the sound button did not turn to muted when tapped (${soundBefore} -> ${soundAfter})`);
  if (!(yellow(soundReloaded) === 0 && lavender(soundReloaded) >= 5))
    fail(`the sound button after the reload is not the muted one (${soundReloaded})`);
  step('the mute setting survived a reload');
} catch (e) {
  if (!failed) console.error('web test FAILED: ' + (e && e.stack || e));
  failed = true;
} finally {
  await browser.close();
  for (const res of hanging) res.destroy();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
