// Runs one window test built for the browser (a GoogleTest program on the driver of
// testsupport/web/driver.cpp) in headless Chromium (Firefox ESR with TEST_BROWSER=firefox, whose
// accessibility tree is not open to a test: the cases that hear a control skip there), and ends
// with its status:
//
//     node window_tests.js build-web/bangcalc/bangcalc_window_test.js [--gtest_filter=...]
//
// The test runs in a program's own page (shell/web/program.html.in), served with the pages' style
// and font. Its module is started here, GoogleTest's main called as a promising export, and the
// driver's one import, suite_drive, made a suspending one: each request of the driver suspends
// the test while its input is sent as the browser's own trusted input, the page's handlers run and
// the next frame is drawn, and what the driver asked for (a screenshot, what the accessibility tree
// tells) comes back as the answer. GoogleTest's output is written here as it comes.

'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { Browser, until, engine, press, pointAt } = require('./launcher');
const { decodePng } = require('./surfaces');

const [testScript, ...testArguments] = process.argv.slice(2);
const name = path.basename(testScript, '.js');
const template = fs.readFileSync(path.join(__dirname, '..', '..', 'shell', 'web', 'program.html.in'), 'utf8');
// A test's windows may be any program's, so their language is left undetermined ("und").
const testPage = template.replaceAll('@PROGRAM@', name).replaceAll('@MENU_NAME@', name)
  .replaceAll('@WINDOW_LANGUAGE@', 'und');
const files = {
  [`/${name}.html`]: Buffer.from(testPage),
  [`/${name}.js`]: path.resolve(testScript),
  [`/${name}.wasm`]: path.resolve(testScript.replace(/\.js$/, '.wasm')),
};

// In the page, before its script: the module instantiated with suite_drive suspending, and main
// called once the runtime is up.
function pageSide({ wasm, args, tellsReaders }) {
  window.suiteTellsReaders = tellsReaders;
  const heap = (bytes) => {
    const at = Module._malloc(4 + bytes.length);
    Module.HEAPU32[at >> 2] = bytes.length;
    Module.HEAPU8.set(bytes, at + 4);
    return at;
  };
  const drive = async (request, length) => {
    const r = JSON.parse(new TextDecoder().decode(Module.HEAPU8.slice(request, request + length)));
    // The element asked about, marked for the accessibility tree's query.
    const target = r.control ? Suite.elements[r.control] : r.window ? Suite.windows[r.window].element : null;
    if (target) target.setAttribute('data-driven', '');
    let answer;
    try {
      answer = await window.suiteDrive(r);
    } finally {
      if (target) target.removeAttribute('data-driven');
    }
    if (answer === undefined || answer === null) return 0;
    if (typeof answer === 'string') return heap(new TextEncoder().encode(answer));
    const binary = atob(answer.base64);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return heap(bytes);
  };
  const start = () => {
    const strings = args.map((text) => heap(new TextEncoder().encode(text + '\0')) + 4);
    const argv = Module._malloc(4 * (strings.length + 1));
    Module.HEAP32.set([...strings, 0], argv >> 2);
    WebAssembly.promising(Module.asm.main)(strings.length, argv).then(
      (status) => window.suiteEnded(status, ''),
      (error) => window.suiteEnded(1, String((error && error.stack) || error)));
  };
  window.Module = {
    noInitialRun: true,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    instantiateWasm(imports, receive) {
      if (typeof WebAssembly.Suspending !== 'function') {
        window.suiteEnded(1, 'this browser cannot suspend WebAssembly (no WebAssembly.Suspending), which the driver needs');
        return {};
      }
      imports.env.suite_drive = new WebAssembly.Suspending(drive);
      WebAssembly.instantiateStreaming(fetch(wasm), imports).then(
        (result) => receive(result.instance, result.module),
        (error) => window.suiteEnded(1, String(error)));
      return {};
    },
    onRuntimeInitialized: () => setTimeout(start),
  };
}

// The element the driver asked about, as DevTools numbers it.
async function marked(cdp) {
  const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
  return (await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '[data-driven]' })).nodeId;
}

// What Chromium's accessibility tree tells of the marked element: its role, name, the caption that
// labels it and its value, a line each.
async function heard(cdp) {
  const nodeId = await marked(cdp);
  const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
  const n = nodes[0];
  const label = ((n.name && n.name.sources) || []).find((s) => s.nativeSource === 'labelfor' && s.nativeSourceValue);
  const labelledBy = label ? label.nativeSourceValue.relatedNodes.map((r) => r.text || '').join(' ') : '';
  return [n.role && n.role.value, n.name && n.name.value, labelledBy, n.value && n.value.value]
    .map((v) => (v === undefined ? '' : String(v))).join('\n');
}

// The names the tree gives the columns of the marked grid: the descriptions of its first row's cells.
async function columns(cdp) {
  const { node } = await cdp.send('DOM.describeNode', { nodeId: await marked(cdp) });
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const rows = [];
  const walk = (n) => {
    if (!n) return;
    if (n.role && n.role.value === 'row') rows.push(n);
    else (n.childIds || []).forEach((id) => walk(byId.get(id)));
  };
  walk(nodes.find((n) => n.backendDOMNodeId === node.backendNodeId));
  if (!rows.length) return '';
  return rows[0].childIds.map((id) => byId.get(id)).map((c) => (c.description && c.description.value) || '').join('\n');
}

const buttons = ['left', 'middle', 'right'];
const limitSeconds = 240;

async function drive(page, cdp, r) {
  const held = r.held || [];
  let answer;
  switch (r.op) {
    case 'activate':
      await page.bringToFront();
      break;
    case 'key':
      await press(page, [...held, r.key].join('+'));
      break;
    case 'type':
      await page.keyboard.type(r.text);
      break;
    case 'click':
      await page.mouse.click(...pointAt(r, 0, 0), { button: buttons[r.button], clickCount: r.count });
      break;
    case 'mouse':
      for (const m of held) await page.keyboard.down(m);
      await page.mouse.move(...pointAt(r, 0, 0));
      if (r.down) await page.mouse.down({ button: buttons[r.button] });
      else await page.mouse.up({ button: buttons[r.button] });
      for (const m of held) await page.keyboard.up(m);
      break;
    case 'frame':
      break;
    case 'clipboard':
      await page.evaluate((text) => navigator.clipboard.writeText(text), r.text);
      break;
    case 'leave': {
      const other = await page.context().newPage();
      await other.bringToFront();
      await until(() => page.evaluate(() => !document.hasFocus()), 'the other page taking the focus');
      await other.close();
      await page.bringToFront();
      await until(() => page.evaluate(() => document.hasFocus()), 'the focus back in the page');
      break;
    }
    case 'returned':
      try {
        await until(() => page.evaluate((w) => !document.getElementById('report').open &&
          Suite.windows[w].element.contains(document.activeElement), r.window), 'the focus back in the window');
        answer = '';
      } catch (error) {
        answer = error.message;
      }
      break;
    case 'shot': {
      await settle(page);
      const png = await page.screenshot({ clip: { x: r.x, y: r.y, width: r.width, height: r.height }, caret: 'hide' });
      const image = decodePng(png, 'the screenshot');
      const size = Buffer.alloc(8);
      size.writeUInt32LE(image.width, 0);
      size.writeUInt32LE(image.height, 4);
      answer = { base64: Buffer.concat([size, Buffer.from(image.data)]).toString('base64') };
      break;
    }
    case 'heard':
      answer = await heard(cdp);
      break;
    case 'columns':
      answer = await columns(cdp);
      break;
    default:
      throw new Error(`the driver asked for ${r.op}`);
  }
  await settle(page);
  return answer;
}

// Until the page has taken what is queued and drawn the next frame.
function settle(page) {
  return page.evaluate(() => new Promise((resolve) => setTimeout(() => requestAnimationFrame(() => setTimeout(resolve)))));
}

async function main() {
  const browser = await Browser.start(files);
  const context = await browser.browser.newContext({ locale: 'en-US', viewport: { width: 1280, height: 1024 } });
  await engine.allowClipboard(context);
  const page = await context.newPage();
  // Chromium's DevTools, for its accessibility tree; there the page has the browser's focus only
  // while it is in front, as a window has the system's, once its focus emulation is off (Firefox
  // gives a page in the background no focus anyway).
  const cdp = engine.tellsAccessibilityTree ? await context.newCDPSession(page) : null;
  if (cdp) await cdp.send('Emulation.setFocusEmulationEnabled', { enabled: false });
  // GoogleTest's output (the module's print, printErr) and the page's errors.
  page.on('console', (message) => {
    if (message.type() === 'log' || message.type() === 'error') console.log(message.text());
  });
  page.on('pageerror', (error) => console.log(`page error: ${error.stack || error.message}`));
  let end;
  const ended = new Promise((resolve) => { end = resolve; });
  page.on('crash', () => end({ status: 1, error: 'the page crashed' }));
  await page.exposeBinding('suiteEnded', (_, status, error) => end({ status, error }));
  await page.exposeBinding('suiteDrive', (_, request) => drive(page, cdp, request));
  await page.addInitScript(pageSide, { wasm: `${name}.wasm`, args: [name, ...testArguments],
    tellsReaders: engine.tellsAccessibilityTree });
  await page.goto(browser.url(`${name}.html`));
  // A test that never ends fails here, before CTest's own limit would leave the browser running.
  const limit = setTimeout(() => end({ status: 1, error: `${name} did not end within ${limitSeconds} s` }),
    limitSeconds * 1000);
  const { status, error } = await ended;
  clearTimeout(limit);
  if (error) console.log(error);
  await browser.close();
  return status;
}

main().then((status) => process.exit(status), (error) => {
  console.log(error.stack || String(error));
  process.exit(1);
});
