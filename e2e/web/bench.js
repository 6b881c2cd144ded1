// The pages' figures for `make bench`: each program's download (page, script and module, gzip -9),
// its page's load to the first paint of its whole window beside a bare page of one canvas of the
// same client size, and the bubble method and the fill in WebAssembly (bench_cores under node)
// beside the native build's.
//   node bench.js PAGES BENCH_CORES_JS NATIVE_BENCH_CORES

'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const { Browser } = require('./launcher');

const [pages, wasmCores, nativeCores] = process.argv.slice(2);
const programs = ['sortrace', 'inkpour', 'trigasket', 'ridgeline', 'gcdlcm', 'bangcalc'];
const loads = Number(process.env.LOADS || 15);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const gzipped = (file) => zlib.gzipSync(fs.readFileSync(path.join(pages, file)), { level: 9 }).length;

// The bare page: one canvas of the client's size, filled; it stands beside the pages while the
// bench runs.
function barePage(width, height) {
  return `<!DOCTYPE html><html><head><meta charset="utf-8"><title>bare</title></head><body>
<canvas width="${width}" height="${height}"></canvas>
<script>
const c = document.querySelector('canvas').getContext('2d');
c.fillStyle = '#f0f0f0';
c.fillRect(0, 0, ${width}, ${height});
requestAnimationFrame(() => { window.painted = performance.now(); });
</script></body></html>`;
}

async function loadMs(browser, file, clientOf) {
  const context = await browser.browser.newContext();
  const page = await context.newPage();
  // The program's whole window is painted at the frame after it is shown.
  await page.addInitScript(() => {
    new MutationObserver((_, observer) => {
      const w = document.querySelector('.window:not([hidden])');
      if (!w) return;
      observer.disconnect();
      requestAnimationFrame(() => { window.painted = performance.now(); });
    }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['hidden'] });
  });
  await page.goto(browser.url(file));
  await page.waitForFunction(() => window.painted !== undefined);
  const ms = await page.evaluate(() => window.painted);
  const client = clientOf ? await page.locator('.client').evaluate((c) => [c.clientWidth, c.clientHeight]) : null;
  await context.close();
  return { ms, client };
}

(async () => {
  const lines = [];
  const browser = await Browser.start();
  try {
    for (const program of programs) {
      const size = gzipped(`${program}.html`) + gzipped(`${program}.js`) + gzipped(`${program}.wasm`);
      const { client } = await loadMs(browser, `${program}.html`, true);
      const bareFile = `bare-${program}.html`;
      fs.writeFileSync(path.join(pages, bareFile), barePage(client[0], client[1]));
      const own = [], plain = [];
      try {
        for (let i = 0; i < loads; ++i) {
          own.push((await loadMs(browser, `${program}.html`)).ms);
          plain.push((await loadMs(browser, bareFile)).ms);
        }
      } finally {
        fs.rmSync(path.join(pages, bareFile));
      }
      lines.push(`${program}: download ${(size / 1024).toFixed(1)} KiB gzip; first full paint ` +
        `${median(own).toFixed(1)} ms, bare page ${median(plain).toFixed(1)} ms, ratio ` +
        `${(median(own) / median(plain)).toFixed(2)} (medians of ${loads})`);
    }
  } finally {
    await browser.close();
  }
  const figures = (out) => Object.fromEntries(out.trim().split(/\s+/).map((kv) => kv.split('=')).map(([k, v]) => [k, Number(v)]));
  const wasm = figures(execFileSync('node', ['--no-experimental-fetch', wasmCores], { encoding: 'utf8' }));
  const native = figures(execFileSync(nativeCores, { encoding: 'utf8' }));
  for (const [name, key] of [['bubble method', 'bubble_ns_per_cmp'], ['fill from the middle', 'fill_middle_ms'],
    ['fill from a corner', 'fill_corner_ms']]) {
    lines.push(`${name}: WebAssembly ${wasm[key]}, native ${native[key]} (${key}), ratio ${(wasm[key] / native[key]).toFixed(2)}`);
  }
  console.log(lines.join('\n'));
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
