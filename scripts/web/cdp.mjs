// Drives Debian's Chromium, headless, over the DevTools protocol, for the browser build's checks:
// open a page, read its console, evaluate script, press at canvas positions with a finger or the
// mouse and take PNG screenshots.
//
// The protocol runs over a pipe (--remote-debugging-pipe: JSON messages ending in a NUL byte on the
// browser's file descriptors 3 and 4), so no debugging port is opened that any other local process
// could reach, and no WebSocket client is needed on any node version.
//
//   const browser = await launchChromium();
//   const page = await browser.newPage({ width: 412, height: 915 });
//   await page.goto('http://127.0.0.1:8080/index.html');
//   await page.waitForConsole(/ready/);
//   await page.tap(180, 320);
//   await page.screenshot('/tmp/page.png');
//   await browser.close();
import { spawn } from 'node:child_process';
import { EventEmitter } from 'node:events';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const kCommandTimeoutMs = 30000;

// Software WebGL that renders reliably headless (the plain SwiftShader GL path gave black
// screenshots now and then), sound allowed without a gesture (unless `autoplay` is false: then a
// page may only start sound after a touch, as on a phone), and no name resolves to anything but
// 127.0.0.1, so nothing the page does can leave this machine.
export function chromiumFlags(userDataDir, { autoplay = true } = {}) {
  const asRoot = process.getuid?.() === 0;
  return [
    '--headless=new',
    ...(asRoot ? ['--no-sandbox'] : []), // Chromium refuses to start as root with its sandbox
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    ...(autoplay ? ['--autoplay-policy=no-user-gesture-required'] : []),
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--no-default-browser-check',
    `--user-data-dir=${userDataDir}`,
    '--remote-debugging-pipe',
    'about:blank',
  ];
}

// Starts Chromium with a fresh profile. CHROMIUM names another executable than "chromium" on PATH.
export async function launchChromium({ executable = process.env.CHROMIUM || 'chromium', autoplay = true } = {}) {
  const userDataDir = mkdtempSync(join(tmpdir(), 'crosstown-chromium-'));
  const child = spawn(executable, chromiumFlags(userDataDir, { autoplay }), {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
  });
  const browser = new Browser(child, userDataDir);
  // The first answer proves that the browser is up and speaks the protocol.
  await browser.send('Browser.getVersion');
  return browser;
}

export class Browser {
  constructor(child, userDataDir) {
    this.child = child;
    this.userDataDir = userDataDir;
    this.nextId = 1;
    this.pending = new Map();
    this.sessions = new Map();
    // The browser's own events (Target.targetCreated and the like), not a page's.
    this.events = new EventEmitter();
    this.stderr = '';
    this.exited = false;
    this.buffer = Buffer.alloc(0);
    child.stderr.on('data', (chunk) => {
      this.stderr = (this.stderr + chunk).slice(-20000);
    });
    child.stdio[4].on('data', (chunk) => this.receive(chunk));
    child.stdio[3].on('error', () => {}); // a browser that died is reported by 'exit' below
    child.on('exit', (code, signal) => {
      this.exited = true;
      const lastWords = this.stderr.slice(-2000);
      const error = new Error(`chromium exited (${signal ?? code}); its last words:\n${lastWords}`);
      for (const { reject } of this.pending.values()) reject(error);
      this.pending.clear();
    });
    child.on('error', (error) => {
      for (const { reject } of this.pending.values()) reject(error);
      this.pending.clear();
    });
    // A crashed or interrupted check must not leave a browser behind.
    this.killOnExit = () => child.kill('SIGKILL');
    process.once('exit', this.killOnExit);
  }

  receive(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    let end;
    while ((end = this.buffer.indexOf(0)) >= 0) {
      const message = JSON.parse(this.buffer.subarray(0, end).toString('utf8'));
      this.buffer = this.buffer.subarray(end + 1);
      if (message.id !== undefined) {
        const waiter = this.pending.get(message.id);
        if (!waiter) continue;
        this.pending.delete(message.id);
        clearTimeout(waiter.timer);
        if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
        else waiter.resolve(message.result);
      } else if (message.sessionId) {
        this.sessions.get(message.sessionId)?.emit(message.method, message.params);
      } else {
        this.events.emit(message.method, message.params);
      }
    }
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error(`${method}: chromium is not running`));
    const id = this.nextId++;
    const message = { id, method, params, ...(sessionId ? { sessionId } : {}) };
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer within ${kCommandTimeoutMs} ms`));
      }, kCommandTimeoutMs);
      this.pending.set(id, { resolve, reject, timer, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // A new tab with a phone-like viewport in CSS pixels; touch is on so that the page sees a
  // touch screen.
  async newPage({ width = 412, height = 915, deviceScaleFactor = 1, mobile = false, touch = true } = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const events = new EventEmitter();
    this.sessions.set(sessionId, events);
    const page = new Page(this, targetId, sessionId, events);
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    await page.send('Log.enable');
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile });
    if (touch) await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    return page;
  }

  async close() {
    process.removeListener('exit', this.killOnExit);
    if (!this.exited) {
      const exited = new Promise((resolve) => this.child.once('exit', resolve));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      await exited;
      clearTimeout(timer);
    }
    rmSync(this.userDataDir, { recursive: true, force: true });
  }
}

function remoteObjectText(object) {
  if (object.type === 'string') return object.value;
  if ('value' in object) return String(object.value);
  return object.description ?? object.type;
}

export class Page {
  constructor(browser, targetId, sessionId, events) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.events = events;
    // Everything the page printed, in order: { type, text }; type is a console level, or
    // "exception" for an uncaught error, or "browser" for the browser's own messages (a failed
    // download, say).
    this.consoleLines = [];
    this.lineWaiters = new Set();
    events.on('Runtime.consoleAPICalled', ({ type, args }) =>
      this.addLine(type, args.map(remoteObjectText).join(' ')));
    events.on('Runtime.exceptionThrown', ({ exceptionDetails }) =>
      this.addLine('exception', exceptionDetails.exception?.description ?? exceptionDetails.text));
    events.on('Log.entryAdded', ({ entry }) => this.addLine('browser', `${entry.level}: ${entry.text}`));
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  addLine(type, text) {
    const line = { type, text };
    this.consoleLines.push(line);
    this.events.emit('console', line);
    for (const waiter of this.lineWaiters) waiter(line);
  }

  // Calls back with each console line as it comes.
  onConsole(callback) {
    this.events.on('console', callback);
  }

  // The number of console lines so far: pass it to waitForConsole to wait for a newer line.
  mark() {
    return this.consoleLines.length;
  }

  // The text of the first console line from index `since` on that matches (a RegExp, or a
  // string that the line must contain); waits for it up to timeoutMs.
  waitForConsole(pattern, { since = 0, timeoutMs = 30000 } = {}) {
    const matches = (line) =>
      typeof pattern === 'string' ? line.text.includes(pattern) : pattern.test(line.text);
    const earlier = this.consoleLines.slice(since).find(matches);
    if (earlier) return Promise.resolve(earlier.text);
    return new Promise((resolve, reject) => {
      const waiter = (line) => {
        if (!matches(line)) return;
        done();
        resolve(line.text);
      };
      const timer = setTimeout(() => {
        done();
        reject(new Error(`no console line matching ${pattern} within ${timeoutMs} ms`));
      }, timeoutMs);
      const done = () => {
        clearTimeout(timer);
        this.lineWaiters.delete(waiter);
      };
      this.lineWaiters.add(waiter);
    });
  }

  // Loads a URL and waits for the page's load event.
  async goto(url) {
    const loaded = this.nextEvent('Page.loadEventFired');
    const { errorText } = await this.send('Page.navigate', { url });
    if (errorText) throw new Error(`cannot open ${url}: ${errorText}`);
    await loaded;
  }

  async reload() {
    const loaded = this.nextEvent('Page.loadEventFired');
    await this.send('Page.reload');
    await loaded;
  }

  nextEvent(method, timeoutMs = kCommandTimeoutMs) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.events.removeListener(method, listener);
        reject(new Error(`no ${method} within ${timeoutMs} ms`));
      }, timeoutMs);
      const listener = (params) => {
        clearTimeout(timer);
        resolve(params);
      };
      this.events.once(method, listener);
    });
  }

  // The value of a script expression in the page (a promise is awaited).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression,
      awaitPromise: true,
      returnByValue: true,
    });
    if (exceptionDetails) {
      throw new Error(`evaluate: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    }
    return result.value;
  }

  // Resolves after the page has drawn `count` more animation frames.
  nextFrames(count = 1) {
    return this.evaluate(`new Promise((done) => {
      let left = ${count};
      const step = () => (--left <= 0 ? done(true) : requestAnimationFrame(step));
      requestAnimationFrame(step);
    })`);
  }

  // Where a canvas position lands on the page, in CSS pixels. Positions are in the canvas's own
  // pixels unless `space` gives another size stretched over the canvas ({ width, height }).
  async canvasToPage(x, y, { selector = 'canvas', space = null } = {}) {
    const box = await this.evaluate(`(() => {
      const canvas = document.querySelector(${JSON.stringify(selector)});
      if (!canvas) return null;
      const r = canvas.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height,
               w: canvas.width, h: canvas.height };
    })()`);
    if (!box) throw new Error(`no ${selector} on the page`);
    const width = space?.width ?? box.w;
    const height = space?.height ?? box.h;
    return { x: box.left + (x * box.width) / width, y: box.top + (y * box.height) / height };
  }

  // One finger: touchStart, touchMove and touchEnd at canvas positions.
  async touch(type, x, y, options = {}) {
    const point = await this.canvasToPage(x, y, options);
    const touchPoints = type === 'touchEnd' ? [] : [{ x: point.x, y: point.y, id: 0 }];
    await this.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  // The mouse: mouseMoved, mousePressed and mouseReleased (left button) at canvas positions.
  async mouse(type, x, y, options = {}) {
    const point = await this.canvasToPage(x, y, options);
    const pressed = type === 'mousePressed' || (type === 'mouseMoved' && options.pressed);
    await this.send('Input.dispatchMouseEvent', {
      type,
      x: point.x,
      y: point.y,
      button: type === 'mouseMoved' && !options.pressed ? 'none' : 'left',
      buttons: pressed ? 1 : 0,
      clickCount: type === 'mouseMoved' ? 0 : 1,
    });
  }

  // A short press of a finger at a canvas position.
  async tap(x, y, options = {}) {
    await this.touch('touchStart', x, y, options);
    await this.touch('touchEnd', x, y, options);
  }

  // A left click at a canvas position.
  async click(x, y, options = {}) {
    await this.mouse('mouseMoved', x, y, options);
    await this.mouse('mousePressed', x, y, options);
    await this.mouse('mouseReleased', x, y, options);
  }

  // Saves what the page shows now as a PNG file.
  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(file, Buffer.from(data, 'base64'));
  }

  async close() {
    await this.browser.send('Target.closeTarget', { targetId: this.targetId });
    this.browser.sessions.delete(this.sessionId);
  }
}
