// One tab of the browser build, as the browser test drives it: the game's command line in the
// address, its events and log lines from the console, what it shows found through the page's
// probe (platform/engine/BrowserProbe.h) and pressed with a finger where it is drawn.
export const kPhone = { width: 412, height: 915, deviceScaleFactor: 2, mobile: true };
const kCanvasSize = "(c => [c.width, c.height])(document.getElementById('canvas'))";
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export class GamePage {
  // Console errors and uncaught exceptions of every page, for the last check.
  static problems = [];

  // `beforeLoad`: a script the page runs before its own (to take something away from it).
  static async open(browser, siteUrl, args, { beforeLoad = null } = {}) {
    const page = await browser.newPage(kPhone);
    const game = new GamePage(page, siteUrl);
    if (beforeLoad) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: beforeLoad });
    await page.send('Network.enable');
    page.events.on('Network.requestWillBeSent', ({ request }) => game.requests.push(request.url));
    await page.goto(game.address(args));
    return game;
  }

  constructor(page, siteUrl) {
    this.page = page;
    this.siteUrl = siteUrl;
    this.events = [];
    this.lines = [];
    this.requests = [];
    page.onConsole(({ type, text }) => {
      this.lines.push(text);
      if (type === 'exception' || type === 'error') GamePage.problems.push(`${type}: ${text}`);
      if (type === 'log' && text.startsWith('{"')) {
        try {
          this.events.push(JSON.parse(text));
        } catch {
          // a line of a JSON document printed whole (--dump-save), not an event
        }
      }
    });
  }

  address(args) {
    return `${this.siteUrl}index.html?args=${encodeURIComponent(args)}`;
  }

  async reload(args) {
    this.events = [];
    this.lines = [];
    await this.page.goto(this.address(args));
  }

  evaluate(expression) {
    return this.page.evaluate(expression);
  }

  // Waits until `test` (sync or async) gives something truthy, polling; gives that.
  async waitFor(test, seconds, what = 'the condition') {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const value = await test();
      if (value) return value;
      if (Date.now() > end) throw new Error(`${what} did not come within ${seconds} s`);
      await sleep(100);
    }
  }

  waitForEvent(matches, seconds) {
    return this.waitFor(() => this.events.find(matches), seconds, `an event ${matches}`);
  }

  logged(pattern) {
    return this.lines.find((line) => (typeof pattern === 'string' ? line.includes(pattern) : pattern.test(line)));
  }

  waitForLog(pattern, seconds) {
    return this.waitFor(() => this.logged(pattern), seconds, `a console line ${pattern}`);
  }

  // Everything written to the console so far, one line after another.
  consoleText() {
    return this.lines.join('\n');
  }

  // Where an active object is on the canvas (canvas pixels), or null.
  async locate(path) {
    const answer = await this.evaluate(`window.Module && Module.calledRun && Module.ccall
      ? Module.ccall('crosstown_locate', 'string', ['string'], [${JSON.stringify(path)}]) : ''`);
    return answer ? answer.split(' ').map(Number) : null;
  }

  waitForObject(path, seconds) {
    return this.waitFor(() => this.locate(path), seconds, `"${path}" on screen`);
  }

  // A finger on the object where it is drawn; gives where that was.
  async tapObject(path, seconds = 5) {
    const [x, y] = await this.waitForObject(path, seconds);
    await this.page.tap(x, y);
    return [x, y];
  }

  // The mouse's button on the object where it is drawn: a mouse is a finger too.
  async clickObject(path, seconds = 5) {
    const [x, y] = await this.waitForObject(path, seconds);
    await this.page.click(x, y);
    return [x, y];
  }

  gameTime() {
    return this.evaluate("Module.ccall('crosstown_game_time', 'number', [], [])");
  }

  async expectClockStill() {
    const before = await this.gameTime();
    await sleep(600);
    const after = await this.gameTime();
    if (after !== before) throw new Error(`the game clock ran from ${before} to ${after}`);
  }

  async expectClockRunning() {
    const before = await this.gameTime();
    await sleep(600);
    const after = await this.gameTime();
    if (!(after > before + 0.2)) throw new Error(`the game clock went from ${before} only to ${after}`);
  }

  soundState() {
    return this.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
  }

  // The cars on the map now, by the events.
  liveCars() {
    const cars = new Set();
    for (const e of this.events) {
      if (e.type === 'car_spawned') cars.add(e.car);
      if (e.type === 'car_removed') cars.delete(e.car);
    }
    return [...cars];
  }

  // A car within `radius` canvas pixels of `point`.
  async carNear(point, radius, except = new Set()) {
    for (const car of this.liveCars()) {
      if (except.has(car)) continue;
      const at = await this.locate(car);
      if (at && Math.hypot(at[0] - point[0], at[1] - point[1]) < radius) return car;
    }
    return null;
  }

  // Taps the first car that comes within `radius` of `point`; gives its name.
  async tapCarNear(point, radius, seconds) {
    const car = await this.waitFor(() => this.carNear(point, radius), seconds, 'a car near ' + point);
    await this.tapObject(car);
    return car;
  }

  // The middle of the running map on the canvas.
  canvasCentre() {
    return this.waitFor(async () => {
      const [width, height] = await this.evaluate(kCanvasSize);
      return [width / 2, height / 2];
    }, 1);
  }

  // Changes preferences in the page's storage, as a test fixture: run it on a page whose game
  // has ended (--version), so that no running game writes them back.
  async editPreferences(values) {
    const ok = await this.evaluate(`(async () => {
      const path = '/data/crosstown/prefs.json';
      let prefs = {};
      try { prefs = JSON.parse(Module.FS.readFile(path, { encoding: 'utf8' })); } catch (e) {}
      Object.assign(prefs, ${JSON.stringify(values)});
      try { Module.FS.mkdir('/data/crosstown'); } catch (e) {}
      Module.FS.writeFile(path, JSON.stringify(prefs));
      return await Module.flushData();
    })()`);
    if (!ok) throw new Error('the preferences could not be stored');
  }

  screenshot(file) {
    return this.page.screenshot(file);
  }

  close() {
    return this.page.close();
  }
}
