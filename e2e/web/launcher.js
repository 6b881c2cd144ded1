// The programs' pages in a headless browser, driven by playwright-core: what the desktop suite's
// launchers are for its programs. Each test file starts one browser and one static web server of
// its own (on a free port of the loopback), which end with it; the pages come from the browser
// build's folder (PAGES, build-web/pages by default). The browser is Debian's Chromium, or with
// TEST_BROWSER=firefox Debian's Firefox ESR; what one of them cannot do for a case is said once
// here, as a property of the browser, and a case that needs it is skipped with that property's
// reason.

'use strict';

const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const os = require('node:os');
const { chromium, firefox } = require('playwright-core');

const engines = {
  chromium: {
    name: 'Chromium',
    // Chromium's sandbox cannot start as root; elsewhere it stays on.
    launch: () => chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      args: os.userInfo().uid === 0 ? ['--no-sandbox'] : [] }),
    allowClipboard: (context) => context.grantPermissions(['clipboard-read', 'clipboard-write']),
    tellsAccessibilityTree: true,
    insertsTextAtOnce: true,
    fractionalPointer: true,
    typesNul: true,
    opensFromDisk: false,
  },
  // Through WebDriver BiDi (playwright-core's channel for a stock Firefox, which patches nothing).
  // Its clipboard is open to the page by a preference instead of a permission.
  firefox: {
    name: 'Firefox',
    launch: () => firefox.launch({ channel: 'moz-firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
      firefoxUserPrefs: { 'dom.events.testing.asyncClipboard': true } }),
    allowClipboard: async () => {},
    tellsAccessibilityTree: false,
    insertsTextAtOnce: false,
    fractionalPointer: false,
    typesNul: false,
    opensFromDisk: true,
    // playwright's BiDi keyboard sends "Enter" as WebDriver's Enter key, which is the keypad's
    // (code NumpadEnter), and knows no "NumpadEnter"; the main Enter is WebDriver's Return key,
    // U+E006, which its insertText passes on as it is.
    keys: { NumpadEnter: 'Enter', Enter: '\uE006' },
  },
};
const engine = engines[process.env.TEST_BROWSER || 'chromium'];
if (!engine) throw new Error(`TEST_BROWSER=${process.env.TEST_BROWSER}: no such browser (${Object.keys(engines).join(', ')})`);

// Why a case that needs the property given cannot run in this browser (for a test's skip), or
// false where it can.
const reasons = {
  tellsAccessibilityTree: 'its accessibility tree is not open to a test: WebDriver BiDi has no accessibility domain, and playwright\'s own role engine reads the page, not the browser\'s tree',
  typesNul: 'its fields drop a U+0000 typed or pasted, so none can hold one',
  opensFromDisk: 'a page opened from the disk (file://) gets neither its module nor its font, which it takes for requests to another origin',
};
engine.lacks = (property) => (engine[property] ? false : `${engine.name}: ${reasons[property]}`);

const pagesDir = process.env.PAGES || path.join(__dirname, '..', '..', 'build-web', 'pages');
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.png': 'image/png' };

// Serves the pages' folder as any static web host does, and nothing else; besides, the files
// given by their names ('/name.html': a path, or the page itself as a Buffer).
function serve(files = {}) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const given = Object.hasOwn(files, name);
    const file = given ? files[name] : path.join(pagesDir, path.normalize(name));
    if (!given && !file.startsWith(pagesDir)) {
      response.writeHead(403).end();
      return;
    }
    const read = Buffer.isBuffer(file) ? (_, done) => done(null, file) : fs.readFile;
    read(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Waits until the condition (a function, possibly async) gives a true value, and returns that;
// fails with the description after the deadline. Conditions are polled, never slept on.
async function until(condition, what, deadlineMs = 10000) {
  const end = Date.now() + deadlineMs;
  let last;
  for (;;) {
    last = await condition();
    if (last) return last;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
    await new Promise((resolve) => setImmediate(resolve));
  }
}

class Browser {
  static async start(files) {
    const b = new Browser();
    b.server = await serve(files);
    b.engine = engine;
    b.browser = await engine.launch();
    return b;
  }

  url(file) { return `http://127.0.0.1:${this.server.address().port}/${file}`; }

  // The program's page, once its window is shown; `options` for the browser's context (its
  // screen, for one).
  async open(program, options = {}) {
    const context = await this.browser.newContext({ locale: 'en-US', ...options });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.goto(this.url(`${program}.html`));
    await page.waitForSelector('.window:not([hidden])');
    const p = new ProgramPage(page, errors);
    p.requests = requests;
    return p;
  }

  async close() {
    await this.browser.close();
    await new Promise((resolve) => this.server.close(resolve));
  }
}

// Keys as playwright names them ("Shift+Enter"), sent to the page as this browser's driver must.
async function press(page, keys) {
  const parts = keys.split('+');
  const key = (engine.keys || {})[parts.pop()];
  if (key === undefined) return page.keyboard.press(keys);
  for (const m of parts) await page.keyboard.down(m);
  if (key.length === 1) await page.keyboard.insertText(key); else await page.keyboard.press(key);
  for (const m of parts.reverse()) await page.keyboard.up(m);
}

// The point of the page on the pixel given of a box: the pixel's middle, or its corner where the
// browser takes the pointer's position in whole pixels (Firefox rounds 165.5 to 166).
function pointAt(box, x, y) {
  const d = engine.fractionalPointer ? 0.5 : 0;
  return [box.x + x + d, box.y + y + d];
}

// A program's window in its page: its controls by their names in the window's table.
class ProgramPage {
  constructor(page, errors) {
    this.page = page;
    this.errors = errors;
  }

  control(name) { return this.page.locator(`[data-name="${name}"]`); }
  text(name) { return this.control(name).inputValue(); }
  async type(text) { await this.page.keyboard.type(text); }
  key(keys) { return press(this.page, keys); }
  // A field's whole text replaced by the text given, as by a paste: one change, however long the
  // text (a browser that types what playwright inserts gets it through the clipboard).
  async fill(name, text) {
    if (engine.insertsTextAtOnce) return this.control(name).fill(text);
    await this.allowClipboard();
    await this.page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await this.control(name).focus();
    await this.key('Control+a');
    await this.key('Control+v');
  }
  allowClipboard() { return engine.allowClipboard(this.page.context()); }
  async click(name) { await this.control(name).click(); }
  // The name of the control with the focus ("" where none of the window's has it).
  focused() { return this.page.evaluate(() => document.activeElement?.dataset?.name || ''); }

  at(box, x, y) { return pointAt(box, x, y); }

  // A press on the image at a pixel of its surface, with the button given ('left', 'right', 'middle').
  async press(image, x, y, button = 'left', modifiers = []) {
    const box = await this.control(image).boundingBox();
    for (const m of modifiers) await this.page.keyboard.down(m);
    await this.page.mouse.click(...this.at(box, x, y), { button });
    for (const m of modifiers) await this.page.keyboard.up(m);
  }

  // What the image shows: width, height and RGBA bytes.
  async shown(image) {
    const { width, height, base64 } = await this.control(image).evaluate((canvas) => {
      const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let binary = '';
      for (let i = 0; i < d.data.length; i += 0x8000) binary += String.fromCharCode(...d.data.subarray(i, i + 0x8000));
      return { width: d.width, height: d.height, base64: btoa(binary) };
    });
    return { width, height, data: Buffer.from(base64, 'base64') };
  }

  // The report box: null while none is open, else its title and text.
  report() {
    return this.page.evaluate(() => {
      const d = document.getElementById('report');
      return d.open ? { title: d.querySelector('.report-title').textContent,
        text: d.querySelector('.report-text').textContent } : null;
    });
  }

  // Whether the program has ended: its window gone, the page saying so.
  ended() { return this.page.evaluate(() => !document.getElementById('ended').hidden); }

  async close() { await this.page.context().close(); }
}

module.exports = { Browser, until, pagesDir, engine, press, pointAt };
