'use strict';
// node serve.js FOLDER PORT: serves the files of FOLDER on http://127.0.0.1:PORT/ (this
// machine only) until Ctrl+C, and prints the addresses of its pages.
const fs = require('fs');
const http = require('http');
const path = require('path');
const url = require('url');

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
};

function main() {
  const [folder, portText] = process.argv.slice(2);
  if (!folder || !/^[0-9]+$/.test(portText || '')) {
    console.error('usage: node serve.js FOLDER PORT');
    process.exit(2);
  }
  const root = fs.realpathSync(folder);
  const pages = fs.readdirSync(root).filter((name) => name.endsWith('.html')).sort();

  const server = http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' });
      response.end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(url.parse(request.url).pathname || '/');
    } catch {
      response.writeHead(400);
      response.end();
      return;
    }
    if (name === '/') name = pages.length === 1 ? '/' + pages[0] : '/';
    const file = path.join(root, path.normalize(name));
    // Nothing outside the folder, and a folder only as its list of pages.
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403);
      response.end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (!error && stat.isDirectory()) {
        const list = pages.map((page) => `<li><a href="${page}">${page}</a></li>`).join('');
        response.writeHead(200, { 'Content-Type': Types['.html'] });
        response.end(`<!doctype html><meta charset="utf-8"><title>pages</title><ul>${list}</ul>`);
        return;
      }
      if (error || !stat.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
        response.end('not found\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': Types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') {
        response.end();
        return;
      }
      fs.createReadStream(file).pipe(response);
    });
  });

  const port = Number(portText);
  server.on('error', (error) => {
    console.error(`error: cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
  server.listen(port, '127.0.0.1', () => {
    for (const page of pages) {
      console.log(`  http://127.0.0.1:${port}/${page}`);
      console.log(`  ${url.pathToFileURL(path.join(root, page)).href}`);
    }
  });
}

main();
