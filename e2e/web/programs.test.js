// Each program in its page as a user meets it: typed into, clicked and driven by the keyboard, its
// results read from its fields, its drawings the same pixels as the Linux build's surfaces, its
// refusals in the report box, and ended by its exit button.

'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Browser, until, engine, pagesDir } = require('./launcher');
const { readPng, difference, countColor } = require('./surfaces');

const programs = ['bangcalc', 'gcdlcm', 'inkpour', 'ridgeline', 'sortrace', 'trigasket'];

let browser;
before(async () => { browser = await Browser.start(); });
after(async () => { await browser.close(); });

// Whether the field shows its text from the first character.
const shownFromStart = (p, name) => p.control(name).evaluate((e) => e.scrollLeft === 0);

// A program's layout table as its window.cpp gives it: each row's name, kind, bounds and text.
function layoutTable(program) {
  const source = fs.readFileSync(path.join(__dirname, '..', '..', program, 'window.cpp'), 'utf8');
  const row = /\{"(\w+)", Kind::(T\w+), (-?\d+), (-?\d+), (-?\d+), (-?\d+), "([^"]*)"/g;
  return Array.from(source.matchAll(row), (m) => ({
    name: m[1], kind: m[2], left: Number(m[3]), top: Number(m[4]), width: Number(m[5]), height: Number(m[6]), text: m[7],
  }));
}

// Each window as its table builds it, as the desktop's layout check has it: the client area of the
// window's size under its caption, and every control at its row's place and size (a caption at its
// own text's size) with its row's text.
test('every page builds its window as its layout table says', async () => {
  for (const program of programs) {
    const table = layoutTable(program);
    assert.equal(table[0].kind, 'TForm', program);
    const p = await browser.open(program);
    const shown = await p.page.evaluate(() => {
      const client = document.querySelector('.client');
      const controls = Array.from(client.querySelectorAll('[data-name]'), (e) => ({
        name: e.dataset.name, left: e.offsetLeft, top: e.offsetTop, width: e.offsetWidth, height: e.offsetHeight,
        text: e.tagName === 'INPUT' ? e.value : e.tagName === 'CANVAS' || e.classList.contains('grid') ? '' : e.textContent,
      }));
      return { caption: document.querySelector('.window .title').textContent,
        client: [client.clientWidth, client.clientHeight], controls };
    });
    const [window, ...rows] = table;
    assert.equal(shown.caption, window.text, program);
    assert.deepEqual(shown.client, [window.width, window.height], `${program}: the client area`);
    const want = rows.map((r) => {
      const own = r.kind === 'TStaticText' || r.kind === 'TLabel';
      const control = shown.controls.find((c) => c.name === r.name);
      return { name: r.name, left: r.left, top: r.top, width: own ? control?.width : r.width,
        height: own ? control?.height : r.height, text: r.text };
    });
    assert.deepEqual(shown.controls.sort((a, b) => a.name.localeCompare(b.name)),
      want.sort((a, b) => a.name.localeCompare(b.name)), program);
    await p.close();
  }
});

test('bangcalc: typing at start replaces n, and long results show their start', async () => {
  const p = await browser.open('bangcalc');
  assert.equal(await p.focused(), 'EditN');
  await p.type('5');  // no click first: the focused field's "1" is selected, so "5" replaces it
  assert.equal(await p.text('EditN'), '5');
  assert.equal(await p.text('EditFakt'), '120');
  await p.key('Tab');
  await p.key('Shift+Tab');  // back to n, all of it selected again
  await p.type('17');
  assert.equal(await p.text('EditFakt'), '-288522240');
  await p.key('Tab');
  await p.key('Tab');  // around the chain: from n! on to n
  assert.equal(await p.focused(), 'EditN');
  await p.type('32');
  assert.equal(await p.text('EditFakt'), '-2147483648');
  assert.ok(await shownFromStart(p, 'EditFakt'), 'n! = -2147483648 is shown from its sign');
  await p.key('Control+a');
  await p.key('Backspace');
  assert.equal(await p.text('EditN'), '');
  assert.equal(await p.text('EditFakt'), '-2147483648', 'an empty n leaves the last result standing');
  assert.deepEqual(p.errors, []);
  await p.close();
});

test('gcdlcm: typing at start replaces a, keypad Enter computes, Enter with a modifier does not, Konec ends', async () => {
  const p = await browser.open('gcdlcm');
  await p.type('12');  // replaces the stored 18
  await p.key('Tab');
  await p.type('30');  // replaces the stored 24
  await p.key('Tab');
  await p.key('Tab');  // past D to "Vypocet"
  assert.equal(await p.focused(), 'Button1');
  for (const modifier of ['Shift', 'Control', 'Alt', 'Meta']) {
    for (const enter of ['Enter', 'NumpadEnter']) {
      await p.key(`${modifier}+${enter}`);
      assert.equal(await p.text('EditD'), '???', `${modifier}+${enter} pressed the button`);
    }
  }
  await p.key('NumpadEnter');
  assert.equal(await p.text('EditA'), '12');
  assert.equal(await p.text('EditD'), '6');
  assert.equal(await p.text('EditN'), '60');

  await p.click('EditA');
  await p.key('Control+a');
  await p.type('$80000000');
  await p.key('Tab');
  await p.type('0');
  await p.click('Button1');
  assert.equal(await p.text('EditD'), '-2147483648');
  assert.ok(await shownFromStart(p, 'EditD'), 'D is shown from its sign');
  await p.click('Button2');  // "Konec"
  await until(() => p.ended(), 'the program to end');
  assert.ok(await p.control('EditA').isHidden(), 'the window stays after the end');
  await p.close();
});

// The focus that a mouse press gives a field leaves the cursor where the press put it, so typing
// adds to the text; the focus that the keyboard gives it selects the whole text, so typing replaces
// it; a press on the window elsewhere leaves the focus and the cursor where they were.
test('gcdlcm: a press in a field places the cursor, Tab selects the whole text, the window keeps the focus', async () => {
  const p = await browser.open('gcdlcm');
  await p.click('EditB');  // right of the stored "24"
  await p.type('0');
  assert.equal(await p.text('EditB'), '240');
  await p.key('Shift+Tab');
  await p.type('7');
  assert.equal(await p.text('EditA'), '7');
  await p.click('EditA');
  await p.type('5');
  assert.equal(await p.text('EditA'), '75');
  // A press on the window off its controls, in its client area or on its caption, moves no focus.
  const client = await p.page.locator('.client').boundingBox();
  await p.page.mouse.click(client.x + 2, client.y + client.height - 2);
  await p.page.locator('.window .title').click();
  assert.equal(await p.focused(), 'EditA');
  await p.type('0');
  assert.equal(await p.text('EditA'), '750');
  assert.deepEqual(p.errors, []);
  await p.close();
});

// A refused text is reported in a modal box captioned with the program's title; while it is open
// nothing else takes input; once it is closed the focus is where it was ("Vypocet", which the
// press gave it), the failed presses have changed nothing, and the next good input is computed.
test('gcdlcm: reports text that is no integer in a box and goes on', async () => {
  const p = await browser.open('gcdlcm');
  const konec = await p.control('Button2').boundingBox();
  await p.type('x1');
  await p.click('Button1');
  const report = await until(() => p.report(), 'the report box');
  assert.deepEqual(report, { title: 'gcdlcm', text: "'x1' is not a valid integer value." });
  assert.equal(await p.page.evaluate(() => document.activeElement.textContent), 'OK');
  // The window behind the box takes no input: a click on "Konec", Tab and Enter do not reach it.
  await p.page.mouse.click(konec.x + konec.width / 2, konec.y + konec.height / 2);
  await p.key('Tab');
  assert.equal(await p.page.evaluate(() => document.activeElement.closest('dialog') !== null), true,
    'Tab left the box');
  assert.equal(await p.ended(), false, 'a click behind the box reached the window');
  await p.page.evaluate(() => document.querySelector('#report button').focus());
  await p.key('Enter');
  await until(async () => (await p.report()) === null, 'the box to close');
  assert.equal(await p.focused(), 'Button1', 'the focus did not come back to "Vypocet"');
  await p.key('NumpadEnter');
  await until(() => p.report(), 'the second report');
  await p.key('Enter');
  await until(async () => (await p.report()) === null, 'the box to close');
  assert.equal(await p.text('EditD'), '???', 'the failed presses changed D');
  assert.equal(await p.text('EditA'), 'x1');

  await p.click('EditA');
  await p.key('Control+a');
  await p.type('21');
  await p.click('Button1');
  assert.equal(await p.text('EditD'), '3', 'the program did not go on');
  assert.deepEqual(p.errors, []);
  await p.close();
});

test('trigasket: keypad Enter on Draw paints the Linux build\'s figure, and Exit ends', async () => {
  const p = await browser.open('trigasket');
  // Until the first press the image shows the window's own colour.
  const before = await p.shown('Image1');
  assert.equal(countColor(before, 0xf0f0f0) + countColor(before, 0), before.width * before.height);
  assert.equal(await p.focused(), 'Button1');
  await p.key('NumpadEnter');  // "Draw" has the focus from the start
  const golden = readPng('trigasket/tests/golden/sierpinski.png');
  await until(async () => difference(await p.shown('Image1'), golden) === '', 'the figure');
  await p.click('Button2');  // "Exit"
  await until(() => p.ended(), 'the program to end');
  await p.close();
});

// The outline and its fill as the Linux build's window test draws them, count included: the same
// pixels as its recorded surface.
test('inkpour: a filled diamond and its count are the Linux build\'s surface', async () => {
  const p = await browser.open('inkpour');
  for (const [x, y] of [[60, 10], [110, 60], [60, 110], [10, 60], [60, 10]]) await p.press('Image1', x, y);
  await p.press('Image1', 55, 55, 'right');
  for (const [x, y] of [[200, 40], [260, 40], [230, 90]]) await p.press('Image1', x, y);
  const golden = readPng('inkpour/tests/golden/diamond_filled.png');
  await until(async () => difference(await p.shown('Image1'), golden) === '', 'the filled diamond');
  assert.deepEqual(p.errors, []);
  await p.close();
});

test('ridgeline: Start paints the run\'s first ridge to the client width, as the Linux build does', async () => {
  const p = await browser.open('ridgeline');
  assert.equal(await p.page.locator('.client').evaluate((c) => c.clientWidth), 433, 'the client width of the table');
  await p.click('Button1');  // "Start"
  const golden = readPng('ridgeline/tests/golden/first_ridge.png');
  await until(async () => difference(await p.shown('Image1'), golden) === '', 'the first ridge');
  await p.click('Button2');  // "Exit"
  await until(() => p.ended(), 'the program to end');
  await p.close();
});

// The race fills both columns and the times; the grid takes the arrow keys, and Ctrl+C copies the
// selected range, by keys or by the mouse, as rows of tab-separated cells.
test('sortrace: races, fills its fields, and its grid takes the keys and copies its selection', async () => {
  const p = await browser.open('sortrace');
  await p.allowClipboard();
  await p.click('Button1');  // "Generování"
  await p.click('Button2');  // "BubleSort"
  await p.click('Button4');  // "QuickSort"
  const grid = p.control('StringGrid1');
  const values = await p.page.evaluate(() => {
    const id = Number(document.querySelector('[data-name=StringGrid1]').dataset.id);
    const column = (c) => Array.from({ length: 10000 }, (_, r) => Number(UTF8ToString(Module._web_grid_cell(id, c, r))));
    return { generated: column(1), bubble: column(2), quick: column(3) };
  });
  const sorted = [...values.generated].sort((a, b) => a - b);
  assert.deepEqual(values.bubble, sorted);
  assert.deepEqual(values.quick, sorted);
  assert.match(await p.text('EditMsBuble'), /^\d+$/);
  assert.match(await p.text('EditTimeBuble'), /^\d{1,2}:\d\d:\d\d\s?[AP]M$/u, 'the time in the locale\'s (en-US) format');

  // What the grid shows: the rows in view, their texts the columns' own.
  const shownRow = (r) => grid.locator(`.row[aria-rowindex="${r + 1}"] .cell`).allTextContents();
  await until(async () => (await shownRow(0)).join() === ['1', values.generated[0], values.bubble[0], values.quick[0]].join(),
    'the first row shown');

  await grid.focus();
  await p.key('PageDown');
  await p.key('PageDown');
  const current = await grid.locator('.cell.current').evaluate((c) => Number(c.dataset.row));
  assert.ok(current > 20, 'PageDown moved the current cell');
  assert.deepEqual(await shownRow(current), [String(current + 1), String(values.generated[current]),
    String(values.bubble[current]), String(values.quick[current])]);
  await p.key('Control+Home');
  await p.key('ArrowDown');
  await p.key('Shift+ArrowDown');
  await p.key('Shift+ArrowRight');
  await p.key('Control+c');
  const copied = await p.page.evaluate(() => navigator.clipboard.readText());
  const row = (r) => [values.generated[r], values.bubble[r]].join('\t');
  assert.equal(copied, [row(1), row(2)].join('\n'));

  // The mouse: a press on one cell and a drag to another.
  const first = grid.locator('.cell[data-col="2"][data-row="3"]');
  const last = grid.locator('.cell[data-col="3"][data-row="5"]');
  await first.hover();
  await p.page.mouse.down();
  await last.hover();
  await p.page.mouse.up();
  await p.key('Control+c');
  const dragged = await p.page.evaluate(() => navigator.clipboard.readText());
  const sortedRow = (r) => [values.bubble[r], values.quick[r]].join('\t');
  assert.equal(dragged, [sortedRow(3), sortedRow(4), sortedRow(5)].join('\n'));

  // New values, written over the shown ones: the grid shows them too.
  await p.click('Button1');  // "Generování"
  const again = await p.page.evaluate(() => {
    const id = Number(document.querySelector('[data-name=StringGrid1]').dataset.id);
    return UTF8ToString(Module._web_grid_cell(id, 1, 0));
  });
  assert.notEqual(again, String(values.generated[0]));
  await until(async () => (await shownRow(0))[1] === again, 'the new values shown');
  assert.deepEqual(p.errors, []);
  await p.close();
});

// The grid at its edges: the current cell never leaves the cells that are not fixed (column 0 takes
// no selection), Ctrl+A selects all of those, every row in view is drawn at its place (24 pixels and
// its grid line), also where the view begins inside a row.
test('sortrace: the grid keeps to its cells at its edges, draws every row in view, and Ctrl+A selects all', async () => {
  const p = await browser.open('sortrace');
  await p.allowClipboard();
  await p.click('Button1');  // "Generování"
  const grid = p.control('StringGrid1');
  const scroller = grid.locator('.scroller');
  const at = 200 * 25 + 10;  // 10 pixels into row 200
  await scroller.evaluate((s, top) => { s.scrollTop = top; }, at);
  // The row and column under each pixel of the view's left column, top to bottom, once drawn.
  const under = () => scroller.evaluate((s) => {
    const r = s.getBoundingClientRect();
    return [0, 14, 15, 39, 40, s.clientHeight - 1].map((y) => {
      const c = document.elementFromPoint(r.left + 75 + 37, r.top + y)?.closest('.cell');
      return c ? Number(c.dataset.row) : null;
    });
  });
  const height = await scroller.evaluate((s) => s.clientHeight);
  const want = [0, 14, 15, 39, 40, height - 1].map((y) => Math.floor((at + y) / 25));
  await until(async () => (await under()).join() === want.join(), `rows ${want} under the view (${await under()})`);

  await grid.focus();
  const current = () => p.page.evaluate(() => {
    const c = document.querySelector('.cell.current');
    return c ? [Number(c.dataset.col), Number(c.dataset.row)] : null;
  });
  const keys = [
    ['Control+End', [1, 9999]], ['ArrowDown', [1, 9999]], ['PageDown', [1, 9999]], ['End', [3, 9999]],
    ['ArrowRight', [3, 9999]], ['Home', [1, 9999]], ['ArrowLeft', [1, 9999]], ['Control+Home', [1, 0]],
    ['ArrowUp', [1, 0]], ['PageUp', [1, 0]],
  ];
  for (const [key, cell] of keys) {
    await p.key(key);
    assert.deepEqual(await current(), cell, key);
  }

  await p.key('Control+a');
  await p.key('Control+c');
  const generated = await p.page.evaluate(() => {
    const id = Number(document.querySelector('[data-name=StringGrid1]').dataset.id);
    return Array.from({ length: 10000 }, (_, r) => UTF8ToString(Module._web_grid_cell(id, 1, r)));
  });
  const copied = await p.page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, generated.map((v) => `${v}\t\t`).join('\n'), 'Ctrl+A copied other than columns 1 to 3');

  // A drag whose button is let go outside the grid: moving over the grid afterwards selects no more.
  const cell = (col, row) => grid.locator(`.cell[data-col="${col}"][data-row="${row}"]`);
  await p.key('Control+Home');
  await cell(1, 1).hover();
  await p.page.mouse.down();
  await cell(2, 2).hover();
  await p.control('EditTimeBuble').hover();
  await p.page.mouse.up();
  await cell(3, 4).hover();
  await p.key('Control+c');
  assert.equal(await p.page.evaluate(() => navigator.clipboard.readText()), `${generated[1]}\t\n${generated[2]}\t`);
  assert.deepEqual(p.errors, []);
  await p.close();
});

// Presses from outside the image reach it only while the left button is held since a press on it;
// a right or middle button held on the image brings none. The presses open none of the browser's
// menus (each right press the image takes, this side of it or the other) and leave the focus on
// "Smazat", as on the desktop, where an image takes no focus.
test('inkpour: takes presses from outside only while the left button pressed on it is held', async () => {
  const p = await browser.open('inkpour');
  await p.page.evaluate(() => {
    window.menus = [];
    addEventListener('contextmenu', (event) => window.menus.push(event.defaultPrevented));
  });
  const mouse = p.page.mouse;
  const image = await p.control('Image1').boundingBox();
  const client = await p.page.locator('.client').boundingBox();
  const at = (x, y) => p.at(image, x, y);
  const outside = [client.x + 40.5, client.y + 300.5];  // left of the image, below "Smazat"
  const black = async (x0, y0, x1, y1) => {
    const shown = await p.shown('Image1');
    let n = 0;
    for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) {
      const i = (y * shown.width + x) * 4;
      if (shown.data[i] === 0 && shown.data[i + 1] === 0 && shown.data[i + 2] === 0) ++n;
    }
    return n;
  };
  const whole = [0, 0, image.width, image.height];
  const shownAfterPaint = () => p.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r))));

  await mouse.click(...at(20, 20));  // the polyline's first point
  await mouse.move(...at(100, 100));
  await mouse.down({ button: 'middle' });
  await mouse.move(...outside);
  await mouse.down();  // left, while the middle button is held
  await mouse.up();
  await mouse.up({ button: 'middle' });
  await shownAfterPaint();
  assert.equal(await black(...whole), 1, 'a left press from outside drew a line');

  await mouse.move(...at(60, 20));
  await mouse.down();  // a segment of 40 pixels, the left button held
  await mouse.move(...outside);
  await mouse.down({ button: 'right' });  // arrives: ends the polyline, its count cut off outside
  await mouse.up({ button: 'right' });
  await mouse.up();
  await mouse.click(...at(100, 60));  // so this starts a new polyline: one pixel
  await shownAfterPaint();
  assert.equal(await black(...whole), 41, 'the right press from outside did not end the polyline');

  await mouse.move(...at(200, 150));
  await mouse.down({ button: 'right' });  // fills, and ends the polyline
  await mouse.move(...outside);
  await mouse.down();  // left, while the right button is held: starts nothing
  await mouse.up();
  await mouse.up({ button: 'right' });
  await mouse.click(...at(120, 300));  // one pixel; a polyline from outside would draw a line here
  await shownAfterPaint();
  assert.equal(await black(0, 200, 150, image.height), 1);
  assert.deepEqual(await p.page.evaluate(() => window.menus), [true, true], 'a right press opened a menu');
  assert.equal(await p.focused(), 'Button1', 'a press on the image took the focus from "Smazat"');
  assert.deepEqual(p.errors, []);
  await p.close();
});

// Only the keyboard: the tab chain round the window, Space and Enter on the buttons, the report
// closed by Enter.
test('gcdlcm: used by the keyboard alone', async () => {
  const p = await browser.open('gcdlcm');
  await p.type('x1');
  for (let i = 0; i < 3; ++i) await p.key('Tab');
  assert.equal(await p.focused(), 'Button1');
  await p.key(' ');
  await until(() => p.report(), 'the report');
  await p.key('Enter');
  await until(async () => (await p.report()) === null, 'the box to close');
  for (let i = 0; i < 3; ++i) await p.key('Shift+Tab');
  assert.equal(await p.focused(), 'EditA');
  await p.type('21');  // the whole "x1" was selected by the keys that came
  for (let i = 0; i < 3; ++i) await p.key('Tab');
  await p.key('Enter');
  assert.equal(await p.text('EditD'), '3');
  assert.equal(await p.text('EditN'), '168');
  await p.key('Tab');
  await p.key('Tab');
  await p.key('Tab');  // past n, round to a
  assert.equal(await p.focused(), 'EditA');
  for (let i = 0; i < 2; ++i) await p.key('Shift+Tab');
  assert.equal(await p.focused(), 'Button2');
  await p.key(' ');  // "Konec"
  await until(() => p.ended(), 'the program to end');
  await p.close();
});

// The index links each program's page by its menu entry's name, read in the list's own language.
test('the index links every program\'s page by its name', async () => {
  const page = await browser.browser.newPage();
  await page.goto(browser.url('index.html'));
  // Each link's text, and the languages its pieces of text are marked as.
  const links = await page.locator('a').evaluateAll((all) => all.map((a) => {
    const pieces = document.createTreeWalker(a, NodeFilter.SHOW_TEXT);
    const langs = new Set();
    while (pieces.nextNode()) langs.add(pieces.currentNode.parentElement.closest('[lang]').lang);
    return { href: a.getAttribute('href'), text: a.textContent, lang: Array.from(langs).join() };
  }));
  const want = programs.map((program) => ({
    href: `${program}.html`,
    text: /\bMENU_NAME "([^"]+)"/.exec(fs.readFileSync(path.join(__dirname, '..', '..', program, 'CMakeLists.txt'), 'utf8'))[1],
    lang: 'en',
  }));
  const byHref = (a, b) => a.href.localeCompare(b.href);
  assert.deepEqual(links.sort(byHref), want.sort(byHref));
  await page.close();
});

// The pages load nothing from elsewhere and keep nothing: every request goes to the folder they
// came from, and no storage of the browser's holds anything afterwards.
test('every page loads only what lies beside it and stores nothing', async () => {
  for (const program of programs) {
    const p = await browser.open(program);
    await p.control(program === 'bangcalc' ? 'EditN' : 'Button1').click();
    const origin = new URL(browser.url('')).origin;
    const elsewhere = p.requests.filter((url) => new URL(url).origin !== origin);
    assert.deepEqual(elsewhere, [], program);
    // The controls' font is the pages' own, loaded before the window was made (its family named
    // with the quotes or without, as the browser writes it).
    assert.deepEqual(await p.page.evaluate(() => Array.from(document.fonts).map((f) => [f.family.replace(/^"(.*)"$/, '$1'), f.status])),
      [['DejaVu Sans', 'loaded']], program);
    const stored = await p.page.evaluate(async () => ({
      local: localStorage.length, session: sessionStorage.length, cookies: document.cookie,
      databases: (await indexedDB.databases()).length,
    }));
    assert.deepEqual(stored, { local: 0, session: 0, cookies: '', databases: 0 }, program);
    assert.deepEqual(await p.page.context().cookies(), [], program);
    await p.close();
  }
});

// A page smaller than the window scrolls, and the window keeps its table's client size, so
// ridgeline's ridge still runs to the same width.
test('a page smaller than the window scrolls, the client area keeping its size', async () => {
  const p = await browser.open('ridgeline');
  await p.page.setViewportSize({ width: 300, height: 200 });
  const sizes = await p.page.evaluate(() => {
    const page = document.scrollingElement;
    const client = document.querySelector('.client');
    return { client: [client.clientWidth, client.clientHeight], scrolls: page.scrollWidth > page.clientWidth && page.scrollHeight > page.clientHeight };
  });
  assert.deepEqual(sizes, { client: [433, 349], scrolls: true });
  await p.click('Button1');  // "Start", reached by scrolling
  const golden = readPng('ridgeline/tests/golden/first_ridge.png');
  await until(async () => difference(await p.shown('Image1'), golden) === '', 'the first ridge');
  await p.close();
});

// A refused text is quoted as it was typed, whatever characters of the page's own markup it holds;
// a right-to-left one in an isolate of its own direction after a left-to-right mark, so that the
// sentence reads left to right around it; a NUL as a blank, as on the desktop.
test('gcdlcm: a refused text is quoted as typed, markup and all', async (t) => {
  const p = await browser.open('gcdlcm');
  const hebrew = '\u05e9\u05dc\u05d5\u05dd';
  const cases = [
    ['<b>1</b>', "'<b>1</b>'"], ['1 &amp; 2', "'1 &amp; 2'"], ['<img src=x>', "'<img src=x>'"],
    [hebrew, `\u200e'\u2068${hebrew}\u2069'`], ...(engine.typesNul ? [['1\u00002', "'1 2'"]] : []),
  ];
  if (!engine.typesNul) t.diagnostic(`the NUL left out: ${engine.lacks('typesNul')}`);
  for (const [text, quoted] of cases) {
    await p.control('EditA').fill(text);
    await p.click('Button1');
    const report = await until(() => p.report(), 'the report');
    assert.equal(report.text, `${quoted} is not a valid integer value.`);
    assert.equal(await p.page.locator('#report .report-text').evaluate((e) => e.children.length), 0, text);
    await p.key('Enter');
    await until(async () => (await p.report()) === null, 'the box to close');
  }
  assert.deepEqual(p.errors, []);
  await p.close();
});

// A long refused text is quoted shortened around an ellipsis, as on the desktop: its start and its
// end, equally many characters of each, within a third of the screen, a narrow one (a phone's,
// 480 pixels) too.
test('gcdlcm: a refused text of 100000 characters is quoted shortened, and the program goes on', async () => {
  for (const screen of [undefined, { width: 480, height: 800 }]) {
    const p = await browser.open('gcdlcm', screen ? { screen } : {});
    const long = 'a'.repeat(50000) + 'b'.repeat(50000);
    await p.fill('EditA', long);
    assert.equal((await p.text('EditA')).length, 100000, 'the field has no length limit');
    await p.click('Button1');
    const report = await until(() => p.report(), 'the report');
    const quoted = /^'(a+)\u2026(b+)' is not a valid integer value\.$/.exec(report.text);
    assert.ok(quoted, `the report: ${report.text.slice(0, 80)}`);
    assert.equal(quoted[1].length, quoted[2].length);
    const width = await p.page.evaluate(() => window.screen.availWidth);
    assert.ok(quoted[1].length > 3 && quoted[1].length * 2 * 6 < width / 3 + 20, `${quoted[1].length} of each at ${width}`);
    await p.key('Enter');
    await until(async () => (await p.report()) === null, 'the box to close');
    assert.deepEqual(p.errors, []);
    await p.close();
  }
});

// A host that does not say a module is WebAssembly (no application/wasm) still serves a working
// page: the module is compiled after its download instead of while it streams in.
test('gcdlcm: runs from a host that serves its module without the WebAssembly type', async () => {
  const context = await browser.browser.newContext();
  const served = [];
  await context.route('**/*.wasm', async (route) => {
    const response = await route.fetch();
    await route.fulfill({ response, headers: { ...response.headers(), 'content-type': 'application/octet-stream' } });
    served.push(route.request().url());
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(browser.url('gcdlcm.html'));
  await page.locator('[data-name="Button1"]').click();  // "Vypocet"
  await until(async () => (await page.locator('[data-name="EditD"]').inputValue()) === '6', 'D(a,b) computed');
  assert.ok(served.length > 0, 'the module came by the route');
  assert.deepEqual(errors, []);
  await context.close();
});

// Opened straight from the disk, where the browser lets a page so opened load what lies beside
// it, a page works as from a web host, its font included.
test('gcdlcm: runs opened from the disk', { skip: engine.lacks('opensFromDisk') }, async () => {
  const context = await browser.browser.newContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`file://${path.join(pagesDir, 'gcdlcm.html')}`);
  await page.locator('[data-name="Button1"]').click();  // "Vypocet"
  await until(async () => (await page.locator('[data-name="EditD"]').inputValue()) === '6', 'D(a,b) computed');
  assert.deepEqual(await page.evaluate(() => Array.from(document.fonts, (f) => f.status)), ['loaded']);
  assert.deepEqual(errors, []);
  await context.close();
});

// A caption is measured before its window is shown, from its text in the controls' font: the size
// the program is given is the one the shown window lays it out at (its width rounded up).
test('every caption measures as its window lays it out', async () => {
  for (const program of ['bangcalc', 'gcdlcm', 'sortrace']) {
    const p = await browser.open(program);
    const sizes = await p.page.evaluate(() => Array.from(document.querySelectorAll('label.caption'), (e) => {
      const r = e.getBoundingClientRect();
      const measured = Suite.captionSize(Number(e.dataset.id));
      return { text: e.textContent, laidOut: [Math.ceil(r.width), Math.ceil(r.height)], measured: [measured & 0xffff, measured >>> 16] };
    }));
    assert.ok(sizes.length >= 2, `${program}: ${sizes.length} captions`);
    for (const s of sizes) assert.deepEqual(s.measured, s.laidOut, `${program}: "${s.text}"`);
    await p.close();
  }
});
