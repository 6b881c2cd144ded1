// The Linux build's surfaces, as its own tests keep them (the golden PNG files), and comparing a
// page's image with one pixel for pixel.

'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const sourceDir = path.join(__dirname, '..', '..');

// An 8-bit RGB or RGBA PNG without interlacing (what the Linux build writes, and Chromium's
// screenshots) as RGBA bytes; file names it in an error.
function decodePng(bytes, file) {
  let width = 0, height = 0, type = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || (type !== 2 && type !== 6) || body[12] !== 0) throw new Error(`${file}: not 8-bit RGB(A)`);
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = type === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let p;
      switch (filter) {
        case 0: p = v; break;
        case 1: p = v + a; break;
        case 2: p = v + b; break;
        case 3: p = v + ((a + b) >> 1); break;
        case 4: {
          const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
          p = v + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
          break;
        }
        default: throw new Error(`${file}: filter ${filter}`);
      }
      rows[y * stride + x] = p & 0xff;
    }
  }
  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    rgba[i * 4] = rows[i * channels];
    rgba[i * 4 + 1] = rows[i * channels + 1];
    rgba[i * 4 + 2] = rows[i * channels + 2];
    rgba[i * 4 + 3] = 255;
  }
  return { width, height, data: rgba };
}

function readPng(file) { return decodePng(fs.readFileSync(path.join(sourceDir, file)), file); }

// How two images differ: "" where they are the same, else their sizes or the count of differing
// pixels and the first of them.
function difference(shown, expected) {
  if (shown.width !== expected.width || shown.height !== expected.height)
    return `${shown.width}x${shown.height} shown, ${expected.width}x${expected.height} expected`;
  let count = 0, first = null;
  for (let i = 0; i < shown.width * shown.height; ++i) {
    for (let k = 0; k < 3; ++k) {
      if (shown.data[i * 4 + k] !== expected.data[i * 4 + k]) {
        if (!first) first = { x: i % shown.width, y: Math.floor(i / shown.width) };
        ++count;
        break;
      }
    }
  }
  return count ? `${count} pixels differ, the first at (${first.x}, ${first.y})` : '';
}

// How many pixels of the image have the colour given as 0xRRGGBB.
function countColor(image, rgb) {
  let n = 0;
  for (let i = 0; i < image.width * image.height; ++i) {
    if (image.data[i * 4] === rgb >> 16 && image.data[i * 4 + 1] === ((rgb >> 8) & 0xff) &&
        image.data[i * 4 + 2] === (rgb & 0xff)) ++n;
  }
  return n;
}

module.exports = { readPng, decodePng, difference, countColor };
