// What a screen reader finds in each page, read from Chromium's own accessibility tree: every
// control by the role and name it has on the desktop, the grid with its size, the report box as an
// alert, and each result told in the window's polite live region once the handler has ended.

'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Browser, until, engine } = require('./launcher');

// The cases that read the browser's accessibility tree, where the browser opens it to a test.
const readsTree = { skip: engine.lacks('tellsAccessibilityTree') };

let browser;
before(async () => { browser = await Browser.start(); });
after(async () => { await browser.close(); });

// The window's caption, its buttons, and its fields by the names the desktop gives them (the
// caption beside each, or the table's own name).
const programs = {
  bangcalc: { caption: 'Faktoriál', language: 'cs', buttons: [], fields: ['n=', 'n!='] },
  gcdlcm: { caption: 'Form1', language: 'cs', buttons: ['Vypocet', 'Konec'], fields: ['a=', 'b=', 'D(a,b)=', 'n(a,b)='] },
  trigasket: { caption: 'Control Panel ', language: 'en', buttons: ['Draw', 'Exit'], fields: [] },
  ridgeline: { caption: 'Control Panel', language: 'en', buttons: ['Start', 'Exit'], fields: [] },
  inkpour: { caption: 'Form1', language: 'cs', buttons: ['Smazat'], fields: [] },
  sortrace: {
    caption: 'Uspořádání posloupnosti', language: 'cs', buttons: ['BubleSort', 'Generování', 'QuickSort'],
    fields: ['BubleSort time', 'BubleSort time in ms', 'QuickSort time', 'QuickSort time in ms'],
    grid: { rows: 10000, cols: 4 },
  },
};

// Chromium's accessibility tree of the page: every node, and a way to find them by role and name.
async function tree(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const value = (n, key) => n[key] && n[key].value;
  const property = (n, name) => {
    const p = (n.properties || []).find((x) => x.name === name);
    return p && p.value && p.value.value;
  };
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const text = (n) => (value(n, 'role') === 'StaticText' ? value(n, 'name') || '' : '') +
    (n.childIds || []).map((id) => byId.get(id)).filter(Boolean).map(text).join('');
  const live = nodes.filter((n) => !n.ignored);
  return {
    all: live,
    find: (role, name) => live.filter((n) => value(n, 'role') === role && (name === undefined || value(n, 'name') === name)),
    names: (role) => live.filter((n) => value(n, 'role') === role).map((n) => value(n, 'name')),
    property,
    text,
  };
}

for (const [program, want] of Object.entries(programs)) {
  test(`${program}: every control has the role and name it has on the desktop`, readsTree, async () => {
    const p = await browser.open(program);
    const t = await tree(p.page);
    assert.equal(t.find('region', want.caption).length, 1, 'the window, named by its caption');
    assert.deepEqual(t.names('button').sort(), [...want.buttons].sort());
    assert.deepEqual(t.names('textbox'), want.fields, 'the fields in their tab order');
    const grids = t.find('grid');
    assert.equal(grids.length, want.grid ? 1 : 0);
    if (want.grid) {
      // Chromium gives a reader the grid's size from these (its tree here does not list them),
      // and the rows in view as rows of cells, each column of them a cell.
      const grid = p.control('StringGrid1');
      assert.equal(await grid.getAttribute('aria-rowcount'), String(want.grid.rows));
      assert.equal(await grid.getAttribute('aria-colcount'), String(want.grid.cols));
      const rows = t.find('row');
      assert.ok(rows.length > 10 && rows.length < 30, `${rows.length} rows in the tree: only those in view`);
      assert.equal(t.find('rowheader').length, rows.length);
      assert.equal(t.find('gridcell').length, rows.length * (want.grid.cols - 1));
    }
    await p.close();
  });
}

// A reader speaks each text in the language it is marked with: the window's caption, controls and
// told results in the program's (Czech or English), the page's own texts (the line shown once the
// program has ended, the report box's message) in English.
test('every page marks its window in the program\'s language and its own texts as English', async () => {
  for (const [program, want] of Object.entries(programs)) {
    const p = await browser.open(program);
    const marked = await p.page.evaluate(() => {
      const lang = (e) => e.closest('[lang]').lang;
      const w = document.querySelector('.window');
      return {
        page: document.documentElement.lang,
        window: [w, w.querySelector('.title'), w.querySelector('.announcer'), ...w.querySelectorAll('.control')]
          .map(lang),
        own: [document.getElementById('ended'), document.getElementById('report-text')].map(lang),
      };
    });
    assert.equal(marked.page, 'en', program);
    assert.ok(marked.window.length > 3, program);
    assert.deepEqual([...new Set(marked.window)], [want.language], program);
    assert.deepEqual(marked.own, ['en', 'en'], program);
    await p.close();
  }
});

test('bangcalc: each result is told once in the polite live region, the focus staying in n', readsTree, async () => {
  const p = await browser.open('bangcalc');
  const told = async () => {
    const t = await tree(p.page);
    const regions = t.all.filter((n) => t.property(n, 'live') === 'polite' && n.role.value === 'status');
    return regions.length === 1 ? t.text(regions[0]) : `${regions.length} live regions`;
  };
  assert.equal(await told(), '', 'nothing told before the first result');
  // Each telling, as a reader's live region sees it: a piece added to the region.
  await p.page.evaluate(() => {
    window.tellings = [];
    new MutationObserver((changes) => {
      for (const c of changes) for (const n of c.addedNodes) window.tellings.push(n.textContent);
    }).observe(document.querySelector('.announcer'), { childList: true });
  });
  const tellings = () => p.page.evaluate(() => window.tellings);
  const afterTurn = () => p.page.evaluate(() => new Promise((resolve) => setTimeout(resolve)));
  await p.type('5');
  await until(async () => (await told()) === '120', 'the result told');
  assert.equal(await p.focused(), 'EditN');
  await p.type('x');  // "5x" is no integer: the result stands and nothing new is told
  await afterTurn();
  assert.deepEqual(await tellings(), ['120']);
  await p.key('Backspace');  // "5" again: the same result, written and told again
  await until(async () => (await tellings()).length === 2, 'the result told again');
  await p.type('3');  // "53": 0, which wraps from 34 on
  await until(async () => (await tellings()).length === 3, 'the third result');
  await afterTurn();
  assert.deepEqual(await tellings(), ['120', '120', '0']);
  assert.equal(await told(), '0');
  await p.close();
});

test('gcdlcm: both results of a press are told with their names; a refusal is an alert', readsTree, async () => {
  const p = await browser.open('gcdlcm');
  await p.click('Button1');
  const region = () => p.page.locator('.announcer').textContent();
  await until(async () => (await region()) === 'D(a,b)= 6, n(a,b)= 72', 'the two results told');
  await p.click('EditA');
  await p.key('Control+a');
  await p.type('x1');
  await p.click('Button1');
  await until(() => p.report(), 'the report');
  const t = await tree(p.page);
  const alerts = t.find('alertdialog', 'gcdlcm');
  assert.equal(alerts.length, 1, 'the report box is an alert named by the program\'s title');
  assert.equal(t.property(alerts[0], 'modal'), true);
  assert.match(t.text(alerts[0]), /'x1' is not a valid integer value\./);
  assert.equal(await region(), 'D(a,b)= 6, n(a,b)= 72', 'the refusal told a result');
  await p.close();
});

// A text drawn on an image is a result too: inkpour's count of the pixels it filled.
test('inkpour: the count a fill writes on the image is told in the live region', async () => {
  const p = await browser.open('inkpour');
  for (const [x, y] of [[60, 10], [110, 60], [60, 110], [10, 60], [60, 10]]) await p.press('Image1', x, y);
  await p.press('Image1', 55, 55, 'right');
  await until(async () => (await p.page.locator('.announcer').textContent()) === '4901', 'the count told');
  await p.close();
});
