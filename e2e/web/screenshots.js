// Each page's window after its typical action, as the README shows it beside the desktop's
// (docs/screenshots/web/), in headless Chromium: `make screenshots-web`.

'use strict';

const path = require('node:path');
const { Browser, until } = require('./launcher');

const out = process.argv[2] || path.join(__dirname, '..', '..', 'docs', 'screenshots', 'web');
const shownAfterPaint = (p) => p.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r))));

const typicalUse = {
  sortrace: async (p) => {
    for (const b of ['Button1', 'Button2', 'Button4']) await p.click(b);
  },
  inkpour: async (p) => {
    for (const [x, y] of [[40, 30], [220, 20], [300, 140], [180, 200], [260, 320], [60, 280], [110, 150], [40, 30]])
      await p.press('Image1', x, y);
    await p.press('Image1', 150, 120, 'right');
  },
  trigasket: (p) => p.click('Button1'),
  ridgeline: (p) => p.click('Button1'),
  gcdlcm: (p) => p.click('Button1'),
  bangcalc: async (p) => {
    await p.type('10');
    await until(async () => (await p.text('EditFakt')) === '3628800', 'n!');
  },
};

(async () => {
  const browser = await Browser.start();
  try {
    for (const [program, use] of Object.entries(typicalUse)) {
      const p = await browser.open(program);
      await use(p);
      await shownAfterPaint(p);
      await p.page.locator('.window').screenshot({ path: path.join(out, `${program}.png`) });
      await p.close();
    }
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
