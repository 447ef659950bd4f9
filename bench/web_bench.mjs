// The browser build's goals, measured in headless Chromium with the page served from loopback:
//   - the first frame within 1.5 s of the page's start (navigation), on a warm browser, with
//     nothing cached;
//   - a level's frames: the median frame's game work at most 4 ms, and no frame over 50 ms
//     after the level's first;
//   - the level's first frame on the way a player comes to it (the first start's lesson);
//   - the download: at most 8 MB, at most 3 MB compressed (gzip, as a web server sends it).
// "Game work" is the time the page spends in the game's frame (emscripten's main-loop call,
// between Module.preMainLoop and Module.postMainLoop).
//
// Usage: node bench/web_bench.mjs [SITE] [--level K] [--seconds S] [--loads N] [--json FILE]
//   SITE defaults to build-web (./web --build-only builds it).
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, gzipSync } from 'node:zlib';
import { launchChromium } from '../scripts/web/cdp.mjs';
import { startServer } from '../scripts/web/server.mjs';

const options = { site: 'build-web', level: 4, seconds: 20, loads: 5, json: null };
for (let i = 2; i < process.argv.length; ++i) {
  const arg = process.argv[i];
  if (arg === '--level') options.level = Number(process.argv[++i]);
  else if (arg === '--seconds') options.seconds = Number(process.argv[++i]);
  else if (arg === '--loads') options.loads = Number(process.argv[++i]);
  else if (arg === '--json') options.json = process.argv[++i];
  else options.site = arg;
}

const kGoals = { firstFrameMs: 1500, medianWorkMs: 4, longestFrameMs: 50, downloadMB: 8, compressedMB: 3 };
const MB = 1e6;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
};

// Every frame's game work, from the page's first frame on: [start (ms since navigation), ms].
const kFrameRecorder = `
  window.__frames = [];
  Object.defineProperty(window, 'Module', {
    configurable: true,
    set(module) {
      const pageHook = module.postMainLoop;
      let start = 0;
      module.preMainLoop = () => { start = performance.now(); };
      module.postMainLoop = () => {
        window.__frames.push([start, performance.now() - start]);
        if (pageHook) pageHook();
      };
      // From now on a plain variable again: the game's script assigns it once more.
      Object.defineProperty(window, 'Module', { value: module, writable: true, configurable: true });
    },
  });`;

function downloadSizes(site) {
  const files = readdirSync(site).filter((name) => statSync(join(site, name)).isFile() &&
    /\.(html|js|wasm|data|svg)$/.test(name));
  let raw = 0, gzip = 0, brotli = 0;
  const each = {};
  for (const name of files) {
    const bytes = readFileSync(join(site, name));
    const zipped = gzipSync(bytes, { level: 6 }).length;
    raw += bytes.length;
    gzip += zipped;
    brotli += brotliCompressSync(bytes).length;
    each[name] = { bytes: bytes.length, gzip: zipped };
  }
  return { files: each, raw, gzip, brotli };
}

async function openPage(browser, url, recordFrames) {
  const page = await browser.newPage({ width: 412, height: 915, deviceScaleFactor: 2, mobile: true });
  const lines = [];
  page.onConsole(({ text }) => lines.push({ at: Date.now(), text }));
  await page.send('Network.enable');
  await page.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (recordFrames) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: kFrameRecorder });
  await page.goto(url);
  return { page, lines };
}

const frames = (page) => page.evaluate('window.__frames');
const firstFrameMark = (page) =>
  page.evaluate("performance.getEntriesByName('crosstown-first-frame')[0]?.startTime ?? null");

const server = await startServer(options.site);
const browser = await launchChromium();
const results = { download: downloadSizes(options.site) };
try {
  // A phone's browser is running already: its GPU process is up before the page comes.
  const warm = await browser.newPage();
  await warm.evaluate("!!document.createElement('canvas').getContext('webgl')");

  // 1. The first frame, over several loads.
  const firstFrames = [];
  for (let i = 0; i < options.loads; ++i) {
    const { page } = await openPage(browser, `${server.url}index.html`, false);
    let mark = null;
    for (let t = 0; t < 100 && mark === null; ++t) {
      await sleep(100);
      mark = await firstFrameMark(page);
    }
    firstFrames.push(mark);
    await page.close();
  }
  results.firstFrameMs = { median: median(firstFrames), max: Math.max(...firstFrames), loads: firstFrames };

  // 2. A level played from its first frame (--start main:K), left to its traffic.
  {
    const args = encodeURIComponent(`--start main:${options.level} --seed 1`);
    const { page } = await openPage(browser, `${server.url}index.html?args=${args}`, true);
    await sleep(options.seconds * 1000);
    const all = await frames(page);
    const work = all.map(([, ms]) => ms);
    const after = work.slice(1);
    results.level = {
      level: options.level, frames: work.length, firstFrameMs: work[0],
      medianWorkMs: median(after), p95WorkMs: percentile(after, 0.95), longestAfterFirstMs: Math.max(...after),
      over50: after.filter((ms) => ms > 50).length,
      intervalMedianMs: median(all.slice(2).map(([start], i) => start - all[i + 1][0])),
    };
    await page.close();
  }

  // 3. The way a new player meets a level: the first start goes from the loading scene into the
  //    first lesson; the frames from that scene change on.
  {
    const { page, lines } = await openPage(browser, `${server.url}index.html?args=--seed%201`, true);
    const end = Date.now() + 60000;
    while (!lines.some(({ text }) => text.includes('Scene "main" loaded')) && Date.now() < end) await sleep(100);
    await sleep(3000);
    const all = await frames(page);
    const longest = all.reduce((worst, frame) => (frame[1] > worst[1] ? frame : worst), [0, 0]);
    const byLength = [...all].sort((a, b) => b[1] - a[1]).slice(0, 5).map(([at, ms]) => [Math.round(at), +ms.toFixed(1)]);
    results.firstStart = { frames: all.length, longestMs: longest[1], longestAt: longest[0], longestFive: byLength };
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}

const d = results.download;
const rows = [
  ['first frame after the page starts (median of ' + options.loads + ')', results.firstFrameMs.median, kGoals.firstFrameMs, 'ms'],
  ['first frame, slowest load', results.firstFrameMs.max, kGoals.firstFrameMs, 'ms'],
  [`level ${options.level}: median frame's game work`, results.level.medianWorkMs, kGoals.medianWorkMs, 'ms'],
  [`level ${options.level}: longest frame after the first`, results.level.longestAfterFirstMs, kGoals.longestFrameMs, 'ms'],
  ['download', d.raw / MB, kGoals.downloadMB, 'MB'],
  ['download, gzip', d.gzip / MB, kGoals.compressedMB, 'MB'],
];
for (const [name, value, goal, unit] of rows) {
  console.log(`${value <= goal ? 'ok     ' : 'MISSED '} ${name.padEnd(52)} ${value.toFixed(2).padStart(9)} ${unit}  (goal ${goal})`);
}
console.log(`level ${options.level}: ${results.level.frames} frames, first ${results.level.firstFrameMs.toFixed(1)} ms, ` +
  `p95 ${results.level.p95WorkMs.toFixed(2)} ms, ${results.level.over50} over 50 ms, ` +
  `median interval ${results.level.intervalMedianMs.toFixed(1)} ms`);
console.log(`first start: longest frame ${results.firstStart.longestMs.toFixed(1)} ms ` +
  `(the five longest, [ms since start, ms]: ${JSON.stringify(results.firstStart.longestFive)})`);
console.log(`download: ${Object.entries(d.files).map(([n, f]) => `${n} ${(f.bytes / MB).toFixed(2)} MB (gzip ${(f.gzip / MB).toFixed(2)})`).join(', ')}; ` +
  `brotli ${(d.brotli / MB).toFixed(2)} MB`);
if (options.json) writeFileSync(options.json, JSON.stringify(results, null, 2));
