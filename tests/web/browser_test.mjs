// The browser build in a real browser: headless Chromium at a phone's size (390 x 844 CSS
// pixels at pixel ratio 3, touch), driven through the DevTools protocol. It plays the way a
// person does (taps and drags as touch events) and reads the game back from the page's
// window.signrunner (page.js). Run by ./test after the bundle is built:
//   node --test tests/web/browser_test.mjs          (SIGNRUNNER_WEB_SITE: the bundle's folder)
// With SIGNRUNNER_WEB_SHOTS set to a folder, the start panel, the run and the steering are
// saved there as PNG files.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, serve, sleep, waitFor } from './browser.mjs';
import { decodePng } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.env.SIGNRUNNER_WEB_SITE || join(here, '../../build/web/site');
const shots = process.env.SIGNRUNNER_WEB_SHOTS;
const Phone = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
const ProgressEntry = 'signrunner/progress';

let server, chromium, page;
const consoleLines = [];

before(async () => {
  server = await serve(site);
  chromium = await launchChromium();
  page = await chromium.newPage();
  page.on('Runtime.consoleAPICalled', (e) => consoleLines.push(e.args.map((a) => a.value).join(' ')));
  page.on('Runtime.exceptionThrown', (e) => consoleLines.push(`exception: ${e.exceptionDetails.exception?.description}`));
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Emulation.setDeviceMetricsOverride', Phone);
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
});

after(async () => {
  await chromium?.stop();
  await server?.stop();
});

const summary = () => page.evaluate('window.signrunner && window.signrunner.summary()');

// Loads the page (again), with the address's `query` ("?frame-time=..."), and waits until its
// first frame is drawn.
async function load(query = '') {
  consoleLines.length = 0;
  await page.send('Page.navigate', { url: server.url + query });
  await waitFor(() => page.evaluate('!!(window.signrunner && window.signrunner.firstFrameMs)'), 'the first frame', 30000);
}

// Waits until the page has run `count` more engine frames.
async function frames(count) {
  const start = (await summary()).web.framesRun;
  await waitFor(async () => (await summary()).web.framesRun >= start + count, `${count} frames`, 30000);
}

async function touch(type, points) {
  await page.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}

async function tap(x, y) {
  await touch('touchStart', [[x, y]]);
  await touch('touchEnd', []);
}

async function tapButton(operation) {
  const rect = await page.evaluate(`signrunner.button(${JSON.stringify(operation)})`);
  assert.ok(rect, `the button bound to ${operation} is showing`);
  await tap(rect.left + rect.width / 2, rect.top + rect.height / 2);
}

// A finger pressed at `from`, moved to `to` in `steps` moves `stepMs` apart, lifted.
async function drag(from, to, steps, stepMs = 60) {
  await touch('touchStart', [from]);
  for (let i = 1; i <= steps; ++i) {
    await sleep(stepMs);
    const t = i / steps;
    await touch('touchMove', [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]]);
  }
  await frames(1);
  await touch('touchEnd', []);
}

async function screenshot(name) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  const png = Buffer.from(data, 'base64');
  if (shots) {
    mkdirSync(shots, { recursive: true });
    writeFileSync(join(shots, `${name}.png`), png);
  }
  return decodePng(png);
}

// The share of pixels in a box (fractions of the image) for which `is` holds.
function share(image, [left, top, right, bottom], is) {
  let hits = 0, count = 0;
  for (let y = top * image.height; y < bottom * image.height; y += 4)
    for (let x = left * image.width; x < right * image.width; x += 4, ++count)
      if (is(...image.pixel(x, y))) ++hits;
  return hits / count;
}
const isSky = (r, g, b) => b >= r + 20 && r + g + b > 3 * 150;               // light blue-grey haze
const isRoad = (r, g, b) => Math.max(r, g, b) < 120 && Math.abs(r - g) < 15 && b - r < 30;  // dark asphalt
const isShirt = (r, g, b) => b > r + 80 && b > 120 && g < 150;               // the character's blue
// Between the title and the buildings, the sky; the road's bottom left corner; the character
// a little below the middle, where the camera keeps it.
function assertLevelColours(image) {
  assert.ok(share(image, [0.44, 0.08, 0.54, 0.13], isSky) > 0.9, 'sky at the top');
  assert.ok(share(image, [0.05, 0.9, 0.3, 0.97], isRoad) > 0.9, 'road at the bottom left');
  assert.ok(share(image, [0.4, 0.57, 0.6, 0.7], isShirt) > 0.03, 'the character in the middle');
}

test('the page draws its first frame and frames advance', async (t) => {
  await load();
  const first = await summary();
  assert.equal(first.scene, 1, 'the boot scene hands over to level 1');
  await frames(3);
  const later = await summary();
  assert.ok(later.frames > first.frames && later.gameTime > first.gameTime);
  t.diagnostic(`${((later.frames - first.frames) / (later.gameTime - first.gameTime)).toFixed(1)} frames a second, ` +
               `${later.web.meanFrameMilliseconds.toFixed(1)} ms of work a frame`);
  assert.deepEqual(later.web.canvas, [Phone.width * 3, Phone.height * 3], 'the canvas draws at the pixel ratio');
  assert.equal(later.web.paused, false);
  assert.equal(later.web.audio, 'none', 'no sound before a gesture');
});

test('the start panel shows the level: sky above, road below, the character between', async () => {
  const image = await screenshot('start_panel');
  assertLevelColours(image);
});

test('a kick level bought before the run is kept, with the bank, across a reload', async () => {
  await page.evaluate(`localStorage.setItem('${ProgressEntry}', JSON.stringify({GAmount: 120}))`);
  await load();
  assert.equal((await summary()).gems, 120);
  await tapButton('OnUpgradeKickButtonClicked');
  await waitFor(async () => (await summary()).kickLevel === 2, 'the kick level to rise', 10000);
  assert.equal((await summary()).gems, 70, 'the first kick level costs 50');
  await load();
  const reloaded = await summary();
  assert.equal(reloaded.gems, 70);
  assert.equal(reloaded.kickLevel, 2);
  assert.equal(reloaded.store.KickLevel, 2);
});

test('a tap on the start panel starts the run and the sound', async () => {
  const before = await summary();
  assert.equal(before.container.z, 0);
  await tapButton('OnStartGamePanelClicked');
  await waitFor(async () => (await summary()).container.z > 1, 'the runner to move', 15000);
  assert.equal((await summary()).web.audio, 'running', 'the tap started the audio context');
  await screenshot('running');
});

// Every frame counts 1/60 s here, so that the run reaches the same place in the same number of
// frames however long the loaded machine takes to draw them: in real time, a slow machine's
// few frames a second carried the runner into the first encounter (and its death) before the
// steering was done, and the picture showed the red of the failed panel where the sky is.
const SteeringFrameTime = '0.0166667';
// Where the first encounter stops the run on level 1 (its trigger's near edge).
const FirstEncounterZ = 84;

test('a touch drag steers the character, right then left', async () => {
  await load(`?frame-time=${SteeringFrameTime}`);
  assert.equal((await summary()).web.fixedFrameSeconds, Math.fround(Number(SteeringFrameTime)));
  assert.ok(consoleLines.some((line) => line.includes(`web: every frame counts ${SteeringFrameTime} s`)), consoleLines.join('\n'));
  await tapButton('OnStartGamePanelClicked');
  await waitFor(async () => (await summary()).container.z > 1, 'the runner to move', 15000);
  const x0 = (await summary()).player.x;
  await drag([150, 600], [260, 600], 6);
  await frames(2);
  const x1 = (await summary()).player.x;
  assert.ok(x1 > x0 + 0.3, `a drag to the right moves the character right (x ${x0} -> ${x1})`);
  const image = await screenshot('steering');
  // The picture is of the run on its open road: still alive, and before the first encounter,
  // after it was taken.
  const shown = await summary();
  assert.equal(shown.playerKilled, false);
  assert.ok(shown.container.z < FirstEncounterZ, `the runner is still before the first encounter (z ${shown.container.z})`);
  assert.ok(share(image, [0.44, 0.08, 0.54, 0.13], isSky) > 0.9, 'sky at the top');
  await drag([260, 600], [120, 600], 6);
  await frames(2);
  const x2 = (await summary()).player.x;
  assert.ok(x2 < x1 - 0.3, `a drag to the left moves it back (x ${x1} -> ${x2})`);
});

test('a hidden page stops the game clock and its sound; shown again, both go on', async () => {
  const other = await chromium.browser.send('Target.createTarget', { url: 'about:blank' });
  await chromium.browser.send('Target.activateTarget', { targetId: other.targetId });
  await waitFor(async () => (await summary()).web.paused, 'the page to pause');
  const hidden = await summary();
  // Suspending and resuming a context take effect a moment later.
  await waitFor(async () => (await summary()).web.audio === 'suspended', 'the sound to be suspended');
  await sleep(800);
  const stillHidden = await summary();
  assert.equal(stillHidden.gameTime, hidden.gameTime, 'no game time passes while hidden');
  assert.equal(stillHidden.frames, hidden.frames);
  await chromium.browser.send('Target.activateTarget', { targetId: page.targetId });
  await chromium.browser.send('Target.closeTarget', { targetId: other.targetId });
  await waitFor(async () => (await summary()).gameTime > hidden.gameTime, 'the clock to go on', 15000);
  await waitFor(async () => (await summary()).web.audio === 'running', 'the sound to resume');
  const shown = await summary();
  assert.ok(shown.gameTime - hidden.gameTime < 1, 'the time away was not one long frame');
});

test('a damaged progress entry is set aside with one log line and play starts from defaults', async () => {
  await page.evaluate(`localStorage.setItem('${ProgressEntry}', '{"GAmount": 7')`);
  await load();
  const s = await summary();
  assert.equal(s.gems, 0);
  assert.equal(s.kickLevel, 1);
  const damaged = consoleLines.filter((line) => line.includes('is damaged'));
  assert.equal(damaged.length, 1, consoleLines.join('\n'));
  assert.match(damaged[0], /store: browser entry "signrunner\/progress" is damaged \(not JSON\); moved it to "signrunner\/progress\.damaged-1"/);
  assert.equal(await page.evaluate(`localStorage.getItem('${ProgressEntry}.damaged-1')`), '{"GAmount": 7');
});

test('a page address whose frame-time is not a frame time plays in real time and says so', async () => {
  for (const given of ['fast', '2']) {
    await load(`?frame-time=${given}`);
    assert.equal((await summary()).web.fixedFrameSeconds, 0, given);
    assert.ok(consoleLines.some((line) => line.includes(`web: the page address's frame-time "${given}" is not a frame time`)),
              consoleLines.join('\n'));
  }
});
