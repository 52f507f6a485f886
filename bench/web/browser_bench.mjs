// The browser build's figures: the download (wasm + js + data + page, gzip-compressed), the
// time from navigation to the first frame drawn (cold: a new browser profile; reloaded: the
// same page again, from the browser's cache), and the engine's frame time of level 1 while a
// finger steers, in headless Chromium (SwiftShader: the GPU is the CPU) beside the same
// frame natively headless (level_run_bench's LevelOneRunningFrame, when it is built).
// Saves the phone screenshots (390 x 844 at pixel ratio 3) of the start panel, the run and
// the steering too.
//
//   tools/build_web.sh && node bench/web/browser_bench.mjs [--runs N] [--shots FOLDER]
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launchChromium, serve, sleep, waitFor } from '../../tests/web/browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '../..');
const site = join(root, 'build/web/site');
const argument = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const runs = Number(argument('--runs', 5));
const shots = argument('--shots', join(root, 'build/web/shots'));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const Phone = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };

function download() {
  const files = readdirSync(site).map((name) => {
    const bytes = readFileSync(join(site, name));
    return { name, kb: bytes.length / 1024, gzipKb: gzipSync(bytes, { level: 9 }).length / 1024 };
  });
  return { files, gzipKb: files.reduce((sum, f) => sum + f.gzipKb, 0) };
}

async function openPage(chromium, metrics) {
  const page = await chromium.newPage();
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  await page.send('Emulation.setDeviceMetricsOverride', metrics);
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  return page;
}

async function firstFrameMs(page, navigate) {
  await navigate();
  return waitFor(() => page.evaluate('window.signrunner && window.signrunner.firstFrameMs'), 'the first frame', 60000);
}

// Cold: each run in a browser of its own, on a new profile. Reloaded: the same page reloaded.
async function startUp(url, metrics) {
  const cold = [], reloaded = [];
  for (let i = 0; i < runs; ++i) {
    const chromium = await launchChromium();
    try {
      const page = await openPage(chromium, metrics);
      cold.push(await firstFrameMs(page, () => page.send('Page.navigate', { url })));
      await sleep(300);
      reloaded.push(await firstFrameMs(page, () => page.send('Page.reload', {})));
    } finally {
      await chromium.stop();
    }
  }
  return { coldMs: median(cold), reloadedMs: median(reloaded), cold, reloaded };
}

async function touch(page, type, points) {
  await page.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}

async function screenshot(page, name) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, `${name}.png`), Buffer.from(data, 'base64'));
}

// Level 1 from the start panel: a tap, then a finger sweeping left and right for `seconds`.
async function steeringFrames(url, seconds) {
  const chromium = await launchChromium();
  try {
    const page = await openPage(chromium, Phone);
    await firstFrameMs(page, () => page.send('Page.navigate', { url }));
    await sleep(500);
    await screenshot(page, 'start_panel');
    const start = await page.evaluate('signrunner.button("OnStartGamePanelClicked")');
    await touch(page, 'touchStart', [[start.left + start.width / 2, start.top + start.height / 2]]);
    await touch(page, 'touchEnd', []);
    await waitFor(async () => (await page.evaluate('signrunner.summary()')).container.z > 1, 'the run', 20000);
    await screenshot(page, 'running');
    const before = await page.evaluate('signrunner.summary()');
    const end = Date.now() + seconds * 1000;
    const work = [];
    let shot = false;
    await touch(page, 'touchStart', [[195, 600]]);
    for (let step = 0; Date.now() < end; ++step) {
      const x = 195 + 120 * Math.sin(step / 8);
      await touch(page, 'touchMove', [[x, 600]]);
      await sleep(30);
      work.push((await page.evaluate('signrunner.summary()')).web.lastFrameMilliseconds);
      if (!shot && x > 290) {
        await screenshot(page, 'steering');
        shot = true;
      }
    }
    await touch(page, 'touchEnd', []);
    const after = await page.evaluate('signrunner.summary()');
    return {
      engineFrameMs: median(work),
      framesPerSecond: (after.frames - before.frames) / (after.gameTime - before.gameTime),
      drawCalls: after.web.drawCalls,
      player: after.player,
    };
  } finally {
    await chromium.stop();
  }
}

function nativeFrameMs() {
  const bench = join(root, 'build/release/level_run_bench');
  if (!existsSync(bench)) return null;
  const out = execFileSync(bench, ['--benchmark_filter=LevelOneRunningFrame', '--benchmark_format=json'], { encoding: 'utf8' });
  const run = JSON.parse(out).benchmarks[0];
  return run.real_time / ({ ns: 1e6, us: 1e3, ms: 1 }[run.time_unit]);
}

const server = await serve(site);
try {
  const size = download();
  for (const f of size.files) console.log(`${f.name.padEnd(18)} ${f.kb.toFixed(0).padStart(6)} KB, ${f.gzipKb.toFixed(0).padStart(5)} KB gzip`);
  console.log(`download: ${size.gzipKb.toFixed(0)} KB gzip (aim: within 1536 KB)`);
  for (const [label, metrics] of [['phone 390x844 at pixel ratio 3', Phone], ['phone 390x844 at pixel ratio 1', { ...Phone, deviceScaleFactor: 1 }]]) {
    const s = await startUp(server.url, metrics);
    console.log(`first frame, ${label}: cold ${s.coldMs.toFixed(0)} ms, reloaded ${s.reloadedMs.toFixed(0)} ms ` +
                `(median of ${runs}; cold ${s.cold.map((v) => v.toFixed(0)).join(' ')}; reloaded ${s.reloaded.map((v) => v.toFixed(0)).join(' ')}) (aim: cold within 1000 ms)`);
  }
  const steering = await steeringFrames(server.url, 6);
  console.log(`level 1 while steering, in the browser at pixel ratio 3: ${steering.engineFrameMs.toFixed(2)} ms of engine frame ` +
              `(drawing submitted included), ${steering.framesPerSecond.toFixed(1)} frames a second shown, ${steering.drawCalls} draw calls`);
  const native = nativeFrameMs();
  console.log(native === null ? 'native: build/release/level_run_bench is not built'
                              : `level 1 while steering, natively headless (LevelOneRunningFrame): ${native.toFixed(3)} ms`);
  console.log(`screenshots: ${shots}/{start_panel,running,steering}.png`);
} finally {
  await server.stop();
}
