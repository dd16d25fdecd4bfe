'use strict';
// What the browser tests of the pages share: Debian's chromium headless through
// playwright-core, a page opened from file://, and its canvas read back.
const fs = require('fs');
const path = require('path');
const url = require('url');
const { chromium } = require('playwright-core');

function findOnPath(name) {
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    const file = path.join(folder, name);
    try {
      fs.accessSync(file, fs.constants.X_OK);
      return file;
    } catch {
      // not in this folder
    }
  }
  throw new Error(`${name} is not on the PATH (./test installs it)`);
}

// Quiet: no background requests, no first-run work; the page needs no network at all.
const BrowserFlags = [
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-default-apps',
  '--disable-extensions',
  '--disable-sync',
  '--no-first-run',
  '--no-default-browser-check',
  '--metrics-recording-only',
];

async function launch() {
  return chromium.launch({
    executablePath: findOnPath('chromium'),
    headless: true,
    args: BrowserFlags,
  });
}

function pageUrl(file) {
  return url.pathToFileURL(file).href;
}

// Pages opened on playwright's fake clock.
const fakeClocks = new WeakSet();

// A page of its own in a fresh context. At 720 x 480 only the 100 % step fits, so the
// canvas holds the plane pixel for pixel. With `fakeClock` the page runs on playwright's
// clock (Date, performance.now(), the timers), which goes on with real time until the
// test moves it (page.clock.fastForward) or stops it (page.clock.pauseAt). That clock
// also stamps each event with the time it is first read, not the time it was pressed,
// so a test of keys dropped during a pass runs on the real clock.
async function openPage(browser, file, options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport || { width: 720, height: 480 },
    deviceScaleFactor: options.deviceScaleFactor || 1,
    hasTouch: !!options.hasTouch,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.on('requestfailed', (request) => errors.push(new Error(`request failed: ${request.url()}`)));
  if (options.fakeClock) {
    await page.clock.install();
    fakeClocks.add(page);
  }
  await page.goto(pageUrl(file));
  await waitForRoutine(page, 0);
  return { context, page, errors };
}

// Until the routine has taken what was sent after `waitsBefore` waits and waits again.
async function waitForRoutine(page, waitsBefore) {
  await page.waitForFunction((n) => parastep.waiting && parastep.waits > n, waitsBefore);
}

function hasFakeClock(page) {
  return fakeClocks.has(page);
}

async function waits(page) {
  return page.evaluate(() => parastep.waits);
}

async function canvasPixels(page) {
  const picture = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, data: btoa(text) };
  });
  return { width: picture.width, height: picture.height, data: Buffer.from(picture.data, 'base64') };
}

async function canvasPng(page) {
  const dataUrl = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  return Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64');
}

// The pixels where two RGBA pictures differ, and the first few of them.
function differences(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height)
    return { count: Infinity, first: [`size ${actual.width} x ${actual.height}, expected ${expected.width} x ${expected.height}`] };
  let count = 0;
  const first = [];
  for (let i = 0; i < expected.data.length; i += 4) {
    if (actual.data.readUInt32BE(i) === expected.data.readUInt32BE(i)) continue;
    ++count;
    if (first.length < 5) {
      const pixel = i / 4;
      first.push(`(${pixel % expected.width}, ${Math.floor(pixel / expected.width)}) ` +
        `${actual.data.readUInt32BE(i).toString(16)} != ${expected.data.readUInt32BE(i).toString(16)}`);
    }
  }
  return { count, first };
}

module.exports = { launch, openPage, hasFakeClock, waitForRoutine, waits, canvasPixels, canvasPng, differences, pageUrl };
