// Runs the toolchain's smoke program (scripts/web/smoke) in headless Chromium: every library must
// report in, a mouse click and a finger tap must arrive at the canvas positions they were aimed
// at, and a screenshot goes to SITE_DIR/smoke.png.
// Usage: node scripts/web/smoke-test.mjs SITE_DIR
import { join } from 'node:path';
import { launchChromium } from './cdp.mjs';
import { startServer } from './server.mjs';

const site = process.argv[2];
if (!site) {
  console.error('usage: node scripts/web/smoke-test.mjs SITE_DIR');
  process.exit(2);
}

const results = [];
async function check(name, step) {
  try {
    await step();
    results.push(true);
    console.log(`ok      ${name}`);
  } catch (error) {
    results.push(false);
    console.log(`FAILED  ${name}: ${error.message}`);
  }
}

const server = await startServer(site);
const browser = await launchChromium();
try {
  const page = await browser.newPage({ width: 400, height: 700 });
  page.onConsole((line) => console.log(`  [${line.type}] ${line.text}`));
  await page.goto(`${server.url}index.html`);

  await check('every library reports in', async () => {
    const verdict = await page.waitForConsole(/^smoke: (ok|FAILED)/);
    if (verdict !== 'smoke: ok') throw new Error(verdict);
    for (const expected of [/^smoke: renderer /, /^smoke: svg 128x128$/, /^smoke: text \d+x\d+$/,
      /^smoke: audio \d+ Hz/, /^smoke: box2d crate rests/, /^smoke: caught exception/]) {
      await page.waitForConsole(expected, { timeoutMs: 0 });
    }
  });
  await check('frames are drawn', () => page.waitForConsole('smoke: 30 frames drawn'));
  await check('a click arrives where it was aimed', async () => {
    const since = page.mark();
    await page.click(100, 200);
    await page.waitForConsole(/^smoke: mouse down at 100,200$/, { since, timeoutMs: 5000 });
  });
  await check('a tap arrives where it was aimed', async () => {
    const since = page.mark();
    await page.tap(200, 400);
    await page.waitForConsole(/^smoke: finger down at 200,400$/, { since, timeoutMs: 5000 });
  });
  await check('no uncaught error', async () => {
    const errors = page.consoleLines.filter((line) => line.type === 'exception' || line.type === 'error');
    if (errors.length > 0) throw new Error(errors.map((line) => line.text).join('; '));
  });
  await page.nextFrames(2);
  const screenshot = join(site, 'smoke.png');
  await page.screenshot(screenshot);
  console.log(`screenshot: ${screenshot}`);
} finally {
  await browser.close();
  server.close();
}

const failed = results.filter((ok) => !ok).length;
console.log(`smoke: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
