'use strict';
// Reads the PNG files the desktop's frame tool and golden pictures are (8-bit RGB, RGBA
// or palette, not interlaced) into RGBA bytes, as a canvas's ImageData holds them.
const zlib = require('zlib');

const Signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function paeth(left, up, upLeft) {
  const p = left + up - upLeft;
  const pa = Math.abs(p - left);
  const pb = Math.abs(p - up);
  const pc = Math.abs(p - upLeft);
  if (pa <= pb && pa <= pc) return left;
  return pb <= pc ? up : upLeft;
}

// Undoes the filter of each row in place; `rows` holds a filter byte before each row.
function unfilter(rows, width, height, channels) {
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = rows[y * (stride + 1)];
    const source = y * (stride + 1) + 1;
    const row = y * stride;
    for (let x = 0; x < stride; ++x) {
      const raw = rows[source + x];
      const left = x >= channels ? out[row + x - channels] : 0;
      const up = y > 0 ? out[row - stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? out[row - stride + x - channels] : 0;
      let value;
      switch (filter) {
        case 0: value = raw; break;
        case 1: value = raw + left; break;
        case 2: value = raw + up; break;
        case 3: value = raw + ((left + up) >> 1); break;
        case 4: value = raw + paeth(left, up, upLeft); break;
        default: throw new Error(`PNG row ${y} has an unknown filter ${filter}`);
      }
      out[row + x] = value & 0xff;
    }
  }
  return out;
}

function decode(file) {
  if (file.length < 8 || !file.subarray(0, 8).equals(Signature)) throw new Error('not a PNG file');
  let width = 0;
  let height = 0;
  let channels = 0;
  let palette = null;
  let alphas = null;
  const data = [];
  for (let at = 8; at + 8 <= file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8];
      const colour = body[9];
      const interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 3 && colour !== 6) || interlace !== 0)
        throw new Error(`unsupported PNG (depth ${depth}, colour type ${colour}, interlace ${interlace})`);
      channels = { 2: 3, 3: 1, 6: 4 }[colour];
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'tRNS') {
      alphas = body;
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  if (!channels) throw new Error('PNG without a header');
  const pixels = unfilter(zlib.inflateSync(Buffer.concat(data)), width, height, channels);
  if (channels === 4) return { width, height, data: pixels };
  const rgba = Buffer.alloc(width * height * 4);
  if (channels === 1) {
    if (!palette) throw new Error('palette PNG without a palette');
    for (let i = 0, j = 0; i < pixels.length; ++i, j += 4) {
      const entry = pixels[i];
      if (entry * 3 + 2 >= palette.length) throw new Error(`PNG pixel ${i} is past the palette`);
      rgba[j] = palette[entry * 3];
      rgba[j + 1] = palette[entry * 3 + 1];
      rgba[j + 2] = palette[entry * 3 + 2];
      rgba[j + 3] = alphas && entry < alphas.length ? alphas[entry] : 255;
    }
    return { width, height, data: rgba };
  }
  for (let i = 0, j = 0; i < pixels.length; i += 3, j += 4) {
    rgba[j] = pixels[i];
    rgba[j + 1] = pixels[i + 1];
    rgba[j + 2] = pixels[i + 2];
    rgba[j + 3] = 255;
  }
  return { width, height, data: rgba };
}

module.exports = { decode };
