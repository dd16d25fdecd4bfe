'use strict';
// The page's program, compressed inside the page (web/pack_page.js puts it into
// `formsPageWasm`, base64 of a raw deflate stream): unpacked and started here, by the
// browser's own decompression where it has one, else by inflate() below.

// RFC 1951 inflate of `data` (a Uint8Array), for browsers without DecompressionStream.
function inflate(data) {
  let at = 0;
  let bit = 0;
  let out = new Uint8Array(data.length * 4);
  let length = 0;
  const need = (size) => {
    if (length + size <= out.length) return;
    const grown = new Uint8Array(Math.max(out.length * 2, length + size));
    grown.set(out.subarray(0, length));
    out = grown;
  };
  const bits = (count) => {
    let value = 0;
    for (let i = 0; i < count; ++i) {
      if (at >= data.length) throw new Error('the packed program ends early');
      value |= ((data[at] >> bit) & 1) << i;
      if (++bit === 8) {
        bit = 0;
        ++at;
      }
    }
    return value;
  };
  // A canonical Huffman code from its code lengths: counts per length and symbols in
  // code order.
  const code = (lengths) => {
    const counts = new Uint16Array(16);
    for (const l of lengths) counts[l] += 1;
    counts[0] = 0;
    const offsets = new Uint16Array(16);
    for (let l = 1; l < 16; ++l) offsets[l] = offsets[l - 1] + counts[l - 1];
    const symbols = new Uint16Array(lengths.length);
    lengths.forEach((l, symbol) => {
      if (l) symbols[offsets[l]++] = symbol;
    });
    return { counts, symbols };
  };
  const decode = ({ counts, symbols }) => {
    let first = 0;
    let index = 0;
    let value = 0;
    for (let l = 1; l < 16; ++l) {
      value |= bits(1);
      const count = counts[l];
      if (value - first < count) return symbols[index + value - first];
      index += count;
      first = (first + count) << 1;
      value <<= 1;
    }
    throw new Error('the packed program holds a bad code');
  };
  const LengthBase = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131,
    163, 195, 227, 258];
  const LengthExtra = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
  const DistanceBase = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537,
    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
  const DistanceExtra = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13,
    13];
  const CodeLengthOrder = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
  const fixedLengths = new Array(288).fill(8, 0, 144).fill(9, 144, 256).fill(7, 256, 280).fill(8, 280, 288);
  const fixed = { literals: code(fixedLengths), distances: code(new Array(30).fill(5)) };

  for (let last = 0; !last;) {
    last = bits(1);
    const type = bits(2);
    if (type === 0) {
      if (bit) {
        bit = 0;
        ++at;
      }
      const size = data[at] | (data[at + 1] << 8);
      at += 4;
      need(size);
      out.set(data.subarray(at, at + size), length);
      at += size;
      length += size;
      continue;
    }
    let tables = fixed;
    if (type === 2) {
      const literalCount = bits(5) + 257;
      const distanceCount = bits(5) + 1;
      const lengthCount = bits(4) + 4;
      const lengthLengths = new Array(19).fill(0);
      for (let i = 0; i < lengthCount; ++i) lengthLengths[CodeLengthOrder[i]] = bits(3);
      const lengthCode = code(lengthLengths);
      const lengths = [];
      while (lengths.length < literalCount + distanceCount) {
        const symbol = decode(lengthCode);
        if (symbol < 16) lengths.push(symbol);
        else if (symbol === 16) lengths.push(...new Array(3 + bits(2)).fill(lengths[lengths.length - 1]));
        else if (symbol === 17) lengths.push(...new Array(3 + bits(3)).fill(0));
        else lengths.push(...new Array(11 + bits(7)).fill(0));
      }
      tables = { literals: code(lengths.slice(0, literalCount)), distances: code(lengths.slice(literalCount)) };
    } else if (type !== 1) {
      throw new Error('the packed program holds a bad block');
    }
    for (;;) {
      const symbol = decode(tables.literals);
      if (symbol < 256) {
        need(1);
        out[length++] = symbol;
        continue;
      }
      if (symbol === 256) break;
      const run = LengthBase[symbol - 257] + bits(LengthExtra[symbol - 257]);
      const distanceSymbol = decode(tables.distances);
      const distance = DistanceBase[distanceSymbol] + bits(DistanceExtra[distanceSymbol]);
      need(run);
      for (let i = 0; i < run; ++i, ++length) out[length] = out[length - distance];
    }
  }
  return out.subarray(0, length);
}

(function () {
  function packedBytes() {
    const text = atob(window.formsPageWasm);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  async function unpacked() {
    const packed = packedBytes();
    if (typeof DecompressionStream !== 'function') return inflate(packed);
    try {
      const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
      return new Uint8Array(await new Response(stream).arrayBuffer());
    } catch {
      return inflate(packed);
    }
  }

  window.Module = window.Module || {};
  Module.instantiateWasm = (imports, receive) => {
    unpacked()
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((result) => receive(result.instance, result.module));
    return {};
  };
})();
