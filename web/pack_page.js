'use strict';
// node pack_page.js PAGE.html LOADER.js OUTPUT.html: one self-contained page of the page
// emcc made beside its script and its program (PAGE.js, PAGE.wasm): the program
// compressed (raw deflate, base64) with the loader that unpacks it, and the script, put
// in where the page loads the script. A third the size of emcc's own single file.
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [page, loader, output] = process.argv.slice(2);
if (!page || !loader || !output) {
  console.error('usage: node pack_page.js PAGE.html LOADER.js OUTPUT.html');
  process.exit(2);
}
const html = fs.readFileSync(page, 'utf8');
const tag = /<script[^>]*\ssrc="([^"]+\.js)"[^>]*><\/script>/;
const found = html.match(tag);
if (!found) {
  console.error(`${page}: no script to put in`);
  process.exit(1);
}
const script = path.join(path.dirname(page), found[1]);
const program = fs.readFileSync(script.replace(/\.js$/, '.wasm'));
const packed = zlib.deflateRawSync(program, { level: 9 }).toString('base64');
// A script's text ends at the first "</script": none may stand inside one.
const inline = (text) => `<script>\n${text.replace(/<\/script/gi, '<\\/script')}\n</script>`;
const pieces = [
  inline(`var formsPageWasm = "${packed}";`),
  inline(fs.readFileSync(loader, 'utf8')),
  inline(fs.readFileSync(script, 'utf8')),
];
fs.writeFileSync(output, html.replace(tag, () => pieces.join('\n')));
