'use strict';
// node page_load.js [PAGE...]: how soon a page (parastep's, or a form's on the forms host)
// shows its first picture, from the start of its navigation (performance.now() when the
// first picture is on the canvas),
// opened from file:// in headless chromium: the median of 10 loads (after one load to
// warm up), at full speed and with the CPU throttled 4 times; and the page's size.
// PAGE defaults to every page in build/web; playwright-core comes from
// build/web-test/node_modules (./test installs it), or NODE_PATH.
const fs = require('fs');
const path = require('path');
const Module = require('module');

const root = path.resolve(__dirname, '..', '..');
process.env.NODE_PATH = [path.join(root, 'build', 'web-test', 'node_modules'), process.env.NODE_PATH]
  .filter(Boolean).join(path.delimiter);
Module._initPaths();
const { launch, pageUrl } = require(path.join(root, 'tests', 'web', 'page.js'));

const Loads = 10;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function firstPicture(browser, file, throttle) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.goto(pageUrl(file));
  // What the page tells about itself: parastep's page, or a form's page.
  await page.waitForFunction(() => {
    const told = window.parastep || window.formsPage;
    return told && told.firstPicture !== null;
  });
  const time = await page.evaluate(() => (window.parastep || window.formsPage).firstPicture);
  await context.close();
  return time;
}

async function measure(browser, file, throttle) {
  await firstPicture(browser, file, throttle);
  const times = [];
  for (let i = 0; i < Loads; ++i) times.push(await firstPicture(browser, file, throttle));
  return times;
}

function pages() {
  if (process.argv.length > 2) return process.argv.slice(2).map((file) => path.resolve(file));
  const folder = path.join(root, 'build', 'web');
  return fs.readdirSync(folder).filter((name) => name.endsWith('.html')).sort().map((name) => path.join(folder, name));
}

async function main() {
  const browser = await launch();
  try {
    for (const file of pages()) {
      const size = fs.statSync(file).size;
      console.log(`${path.relative(process.cwd(), file)}: ${size} bytes (${(size / 1024).toFixed(1)} KB)`);
      for (const throttle of [1, 4]) {
        const times = await measure(browser, file, throttle);
        const shown = times.map((t) => t.toFixed(1)).join(' ');
        console.log(`first picture, CPU x${throttle}: median ${median(times).toFixed(1)} ms of ${Loads} loads (${shown})`);
      }
    }
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
