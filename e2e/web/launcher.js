// The programs' pages in Debian's headless Chromium, driven by playwright-core: what the desktop
// suite's launchers are for its programs. Each test file starts one browser and one static web
// server of its own (on a free port of the loopback), which end with it; the pages come from the
// browser build's folder (PAGES, build-web/pages by default).

'use strict';

const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const os = require('node:os');
const { chromium } = require('playwright-core');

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
    // Chromium's sandbox cannot start as root; elsewhere it stays on.
    const args = os.userInfo().uid === 0 ? ['--no-sandbox'] : [];
    b.browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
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

// A program's window in its page: its controls by their names in the window's table.
class ProgramPage {
  constructor(page, errors) {
    this.page = page;
    this.errors = errors;
  }

  control(name) { return this.page.locator(`[data-name="${name}"]`); }
  text(name) { return this.control(name).inputValue(); }
  async type(text) { await this.page.keyboard.type(text); }
  async key(keys) { await this.page.keyboard.press(keys); }
  async click(name) { await this.control(name).click(); }
  // The name of the control with the focus ("" where none of the window's has it).
  focused() { return this.page.evaluate(() => document.activeElement?.dataset?.name || ''); }

  // A press on the image at a pixel of its surface, with the button given ('left', 'right', 'middle').
  async press(image, x, y, button = 'left', modifiers = []) {
    const box = await this.control(image).boundingBox();
    for (const m of modifiers) await this.page.keyboard.down(m);
    await this.page.mouse.click(box.x + x + 0.5, box.y + y + 0.5, { button });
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

module.exports = { Browser, until, pagesDir };
