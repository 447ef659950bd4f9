// The browser build played in headless Chromium the way a player plays it: every press is a
// finger on the page's canvas (the DevTools protocol's touch events), aimed at what is on
// screen. The page serves from loopback, and every request it makes must go to that origin.
// Screenshots of the menu, a level and a shop go to SITE/screenshots/.
//
// Usage: node tests/web/browser_test.mjs SITE   (SITE: the folder ./web --build-only prints)
// Exit status 77 when SITE holds no build, so that CTest reports the test as skipped.
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium } from '../../scripts/web/cdp.mjs';
import { startServer } from '../../scripts/web/server.mjs';
import { GamePage, kPhone } from './game_page.mjs';

const site = process.argv[2];
if (!site || !existsSync(join(site, 'index.html')) || !existsSync(join(site, 'crosstown.wasm'))) {
  console.log(`browser test: no browser build in ${site ?? '(no folder given)'}; build it with ./web --build-only`);
  process.exit(77);
}
const shots = join(site, 'screenshots');
mkdirSync(shots, { recursive: true });

let failures = 0;
async function check(name, step) {
  try {
    await step();
    console.log(`ok      ${name}`);
  } catch (error) {
    failures += 1;
    console.log(`FAILED  ${name}: ${error.stack ?? error}`);
  }
}

function expect(condition, what) {
  if (!condition) throw new Error(what);
}

const server = await startServer(site);
const browser = await launchChromium();
const seconds = (s) => new Promise((done) => setTimeout(done, s * 1000));
const play = '--seed 1 --events /dev/stdout';
try {
  // A phone: portrait, three device pixels to the CSS pixel, a touch screen.
  const game = await GamePage.open(browser, server.url, play);

  await check('the first start goes through the splash into the first lesson', async () => {
    await game.waitForEvent((e) => e.type === 'scene' && e.name === 'main', 60);
    expect(game.events.some((e) => e.type === 'scene' && e.name === 'splash'), 'no splash scene');
    // The lesson holds the first car with an arrow over it.
    await game.waitForObject('accident_arrow_map1', 30);
  });

  await check('a tap on the lesson\'s car stops it, and a tap on it lets it go', async () => {
    await game.tapObject('map1tutorial_car1');
    await game.waitFor(async () => !(await game.locate('accident_arrow_map1')), 5, 'the arrow to go');
    // It brakes to a halt and stays there while the other car passes.
    await seconds(1);
    const before = await game.locate('map1tutorial_car1');
    await seconds(0.5);
    const after = await game.locate('map1tutorial_car1');
    expect(Math.hypot(after[0] - before[0], after[1] - before[1]) < 1, `the car moved from ${before} to ${after}`);
    // The lesson shows its arrow again and waits for the car's own tap.
    await game.waitForObject('accident_arrow_map1', 10);
    await game.tapObject('map1tutorial_car1');
    await game.waitForEvent((e) => e.type === 'car_tapped' && e.car === 'map1tutorial_car1' && e.stopped === false, 5);
  });

  await check('a tap on a car in the traffic stops it (car_tapped)', async () => {
    // One well inside the picture: a car at its entry may still be off screen.
    const car = await game.tapCarNear(await game.canvasCentre(), 300, 20);
    await game.waitForEvent((e) => e.type === 'car_tapped' && e.car === car && e.stopped === true, 5);
    await game.tapObject(car);  // off it goes again
    await game.waitForEvent((e) => e.type === 'car_tapped' && e.car === car && e.stopped === false, 5);
  });

  await game.screenshot(join(shots, 'level.png'));

  await check('the pause button pauses the level and Resume resumes it (a finger, then the mouse)', async () => {
    await game.tapObject('Canvas/Top_Panel/pause_button');
    await game.waitForObject('Canvas/pause_menu/resume', 5);
    await game.expectClockStill();
    await game.clickObject('Canvas/pause_menu/resume');
    await game.expectClockRunning();
  });

  await check('leaving the tab pauses the running level and silences it', async () => {
    expect(await game.soundState() === 'running', `the sound is ${await game.soundState()} before leaving`);
    const other = await browser.newPage();
    await other.send('Page.bringToFront');
    await game.waitFor(async () => (await game.evaluate('document.visibilityState')) === 'hidden', 5);
    await seconds(0.5);
    expect(await game.soundState() === 'suspended', `the sound is ${await game.soundState()} in the background`);
    await game.page.send('Page.bringToFront');
    await other.close();
    await game.waitForObject('Canvas/pause_menu/resume', 5);
    await game.expectClockStill();
    await game.waitFor(async () => (await game.soundState()) === 'running', 5);
    await game.tapObject('Canvas/pause_menu/resume');
    await game.expectClockRunning();
  });

  let result = null;
  await check('the level ends after a crash when the revive is declined', async () => {
    // Cars stopped in the middle of the crossing are soon hit.
    const centre = await game.canvasCentre();
    const stopped = new Set();
    await game.waitFor(async () => {
      if (game.events.some((e) => e.type === 'revive_offered')) return true;
      const car = await game.carNear(centre, 40, stopped);
      if (car) {
        stopped.add(car);
        await game.tapObject(car);
      }
      return false;
    }, 120);
    await game.tapObject('Canvas/Warnings/respawn/close', 10);
    result = await game.waitForEvent((e) => e.type === 'level_end', 15);
    expect(result.level === 1, `level_end of level ${result.level}`);
  });

  await check('a reload continues the player\'s progress: the menu, not the lesson', async () => {
    expect(result, 'no level was finished');
    // The level's end saved in its frame; the page copies the save to its database a moment
    // later. A reload in that moment (the test reloads within a poll of the event, a player
    // does not) would cut the copy: wait for it, as the page's store reports it done.
    expect(await game.evaluate('Module.flushData()'), 'the page could not store the save');
    await game.reload(play);
    await game.waitForEvent((e) => e.type === 'scene' && e.name === 'menu', 60);
    await game.waitForObject('Canvas/levels_panel/play', 10);
    await seconds(1.5);
    await game.screenshot(join(shots, 'menu.png'));
  });

  await check('the shop opens from the menu', async () => {
    await game.tapObject('Canvas/levels_panel/upgrades_button');
    await seconds(1.5);
    await game.screenshot(join(shots, 'shop.png'));
  });
  const requests = game.requests.slice();
  await game.close();

  await check('a closed tab keeps the finished level in the save', async () => {
    const dump = await GamePage.open(browser, server.url, '--dump-save /data/crosstown/gamedata.gd');
    // The record, printed whole: from its opening brace to its closing one.
    await dump.waitFor(() => dump.lines.includes('{') && dump.lines.includes('}'), 30, 'the saved record');
    const record = JSON.parse(dump.lines.slice(dump.lines.indexOf('{'), dump.lines.indexOf('}') + 1).join('\n'));
    const first = record.levelData?.[0];
    expect(first && first.carsPass === result.carsPass && first.stars === result.stars,
      `level 1 in the save is ${JSON.stringify(first)}, the level ended with ${JSON.stringify(result)}`);
    await dump.close();
  });

  await check('a link opens in a new tab that has no hold on the game', async () => {
    const menu = await GamePage.open(browser, server.url, '--start menu');
    await menu.waitForObject('Canvas/levels_panel/play', 60);
    const tabs = new Map();
    const note = ({ targetInfo }) => {
      if (targetInfo.type === 'page' && targetInfo.url.includes('/privacy')) tabs.set(targetInfo.targetId, targetInfo);
    };
    browser.events.on('Target.targetCreated', note);
    browser.events.on('Target.targetInfoChanged', note);
    await browser.send('Target.setDiscoverTargets', { discover: true });
    try {
      await menu.tapObject('Canvas/levels_panel/top_bar/credits_button');
      await seconds(1);  // the pop-up grows into its place
      await menu.tapObject('Canvas/popups/credits/window/privacy');
      const tab = await menu.waitFor(() => [...tabs.values()][0], 5, 'a tab with the privacy policy');
      expect(tab.canAccessOpener === false || (tab.canAccessOpener === undefined && !tab.openerId),
        `the new tab can reach the game's page: ${JSON.stringify(tab)}`);
      await browser.send('Target.closeTarget', { targetId: tab.targetId });
      // The game goes on in its own tab.
      await menu.waitForObject('Canvas/popups/credits/window/privacy', 5);
    } finally {
      await browser.send('Target.setDiscoverTargets', { discover: false });
      browser.events.removeListener('Target.targetCreated', note);
      browser.events.removeListener('Target.targetInfoChanged', note);
    }
    requests.push(...menu.requests);
    await menu.close();
  });

  await check('the daily rewards see the network time of the page\'s server', async () => {
    // The last claim 25 hours before the server's clock: the next day is due.
    const serverNow = Date.parse((await fetch(server.url, { method: 'HEAD' })).headers.get('date')) / 1000;
    const setUp = await GamePage.open(browser, server.url, '--version');
    await setUp.waitForLog(/crosstown/i, 30);
    await setUp.editPreferences({ daily_rewards_check: String(Math.floor(serverNow + 2208988800 - 25 * 3600)), current_day: 0 });
    await setUp.close();

    const menu = await GamePage.open(browser, server.url, play);
    await menu.waitForLog('DailyRewards: Player was offline for 25 hours.', 60);
    expect(!menu.logged('Could not get NTP time'), 'the game logged "Could not get NTP time"');
    requests.push(...menu.requests);
    await menu.close();
  });

  await check('a server that does not answer within a second gives the daily rewards no time', async () => {
    // The page's time requests (HEAD) go unanswered until they are given up.
    const silent = `(() => {
      const fetchFromServer = window.fetch;
      window.fetch = function (url, options) {
        if (!options || options.method !== 'HEAD') return fetchFromServer.apply(this, arguments);
        return new Promise((answer, fail) => options.signal.addEventListener('abort',
          () => fail(new DOMException('given up', 'AbortError'))));
      };
    })()`;
    const menu = await GamePage.open(browser, server.url, play, { beforeLoad: silent });
    await menu.waitForLog('DailyRewards: Couldn\'t get current time.', 60);
    const text = menu.consoleText();
    expect(text.includes('Could not get NTP time\nno answer from the page\'s server within 1000 ms\n'),
      'the game did not say why it has no time');
    requests.push(...menu.requests);
    await menu.close();
  });

  await check('the loading bar fills as the game downloads', async () => {
    const page = await browser.newPage(kPhone);
    await page.send('Network.enable');
    // A first visit (the pages before left the files in the browser's cache), about four
    // seconds for the whole download.
    await page.send('Network.setCacheDisabled', { cacheDisabled: true });
    await page.send('Network.emulateNetworkConditions',
      { offline: false, latency: 5, downloadThroughput: 2.5e6, uploadThroughput: 1e6 });
    await page.goto(`${server.url}index.html?args=--start%20menu`);
    const seen = [];
    for (const end = Date.now() + 60000; Date.now() < end;) {
      const [width, gone] = await page.evaluate(
        "[parseFloat(document.getElementById('fill').style.width) || 0, document.getElementById('cover').classList.contains('gone')]");
      if (gone) break;
      if (seen[seen.length - 1] !== width) seen.push(width);
      await seconds(0.05);
    }
    seen.push(await page.evaluate("parseFloat(document.getElementById('fill').style.width) || 0"));
    const between = seen.filter((width) => width > 0 && width < 100);
    expect(between.length >= 3, `the bar showed only ${seen.join(', ')} %`);
    expect(seen.every((width, i) => i === 0 || width >= seen[i - 1]), `the bar went back: ${seen.join(', ')} %`);
    expect(seen[seen.length - 1] === 100, `the bar stopped at ${seen[seen.length - 1]} %`);
    expect(await page.evaluate("document.getElementById('cover').classList.contains('gone')"), 'the game never showed');
    await page.close();
  });

  await check('the page is the game: no menu, scrolling, zooming, pulling or selecting', async () => {
    const page = await GamePage.open(browser, server.url, '--start menu');
    await page.waitForObject('Canvas/levels_panel/play', 60);
    const facts = await page.evaluate(`(() => {
      const canvas = document.getElementById('canvas');
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      canvas.dispatchEvent(menu);
      const body = getComputedStyle(document.body);
      const box = canvas.getBoundingClientRect();
      return {
        menuRefused: menu.defaultPrevented,
        touchAction: getComputedStyle(canvas).touchAction + ' ' + body.touchAction,
        overscroll: body.overscrollBehaviorY,
        selecting: body.userSelect,
        scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
        zoom: document.querySelector('meta[name=viewport]').content,
        fills: box.width === innerWidth && box.height === innerHeight,
        sharp: canvas.width === Math.round(box.width * devicePixelRatio) && canvas.height === Math.round(box.height * devicePixelRatio),
      };
    })()`);
    expect(facts.menuRefused, 'a context menu would open');
    expect(facts.touchAction === 'none none', `touch-action ${facts.touchAction}`);
    expect(facts.overscroll === 'none', `overscroll-behavior ${facts.overscroll}`);
    expect(facts.selecting === 'none', `user-select ${facts.selecting}`);
    expect(!facts.scrolls, 'the page scrolls');
    expect(/user-scalable=no/.test(facts.zoom), `the viewport allows zooming: ${facts.zoom}`);
    expect(facts.fills, 'the canvas does not fill the screen');
    expect(facts.sharp, 'the canvas is not drawn in the screen\'s own pixels');
    requests.push(...page.requests);
    await page.close();
  });

  await check('a browser without WebGL or WebAssembly gets a plain message', async () => {
    for (const [feature, removal] of [['WebGL', 'delete window.WebGLRenderingContext'],
                                      ['WebAssembly', 'delete window.WebAssembly']]) {
      const page = await browser.newPage();
      await page.send('Page.addScriptToEvaluateOnNewDocument', { source: removal });
      await page.goto(`${server.url}index.html`);
      const message = await page.evaluate("document.getElementById('message').textContent");
      expect(message.includes(`needs a browser with ${feature}`), `without ${feature}: "${message}"`);
      expect(await page.evaluate("getComputedStyle(document.getElementById('message')).display") !== 'none',
        `without ${feature} the message is hidden`);
      await page.close();
    }
  });

  await check('every request went to the page\'s own origin', async () => {
    const elsewhere = requests.filter((url) => !url.startsWith(server.url) && !/^(data|blob):/.test(url));
    expect(requests.length > 0, 'no requests were seen');
    expect(elsewhere.length === 0, `requests elsewhere: ${elsewhere.join(', ')}`);
  });

  await check('nothing went wrong on the page', async () => {
    expect(GamePage.problems.length === 0, GamePage.problems.join('\n'));
  });
} finally {
  await browser.close();
}

// A browser as a phone has it: a page may start sound only after the player's touch.
const phone = await launchChromium({ autoplay: false });
try {
  await check('the sound starts with the first touch', async () => {
    const game = await GamePage.open(phone, server.url, '--start menu');
    await game.waitForObject('Canvas/levels_panel/play', 60);
    expect(await game.soundState() === 'suspended', `before any touch the sound is ${await game.soundState()}`);
    const centre = await game.canvasCentre();
    await game.page.tap(centre[0], centre[1] * 0.6);
    await game.waitFor(async () => (await game.soundState()) === 'running', 5, 'the sound to start');
    await game.close();
  });
} finally {
  await phone.close();
  server.close();
}
console.log(`screenshots: ${shots}`);
console.log(failures === 0 ? 'browser test: all passed' : `browser test: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
