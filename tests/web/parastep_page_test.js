'use strict';
// parastep's page in headless chromium, opened from file://: it plays the desktop's
// scripts key by key and shows the desktop's pictures, drops keys pressed during a pass,
// draws a pass on a tap, reads an input method's text, and ends and starts again.
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { test, before, after } = require('node:test');
const png = require('./png.js');
const { launch, openPage, hasFakeClock, waitForRoutine, waits, canvasPixels, canvasPng, differences, pageUrl } = require('./page.js');

const PageFile = process.env.SUITE_WEB_PAGE;
const FramesFolder = process.env.SUITE_WEB_FRAMES;
const FailureFolder = path.join(path.dirname(FramesFolder || '.'), 'web-failures');
const scripts = JSON.parse(fs.readFileSync(path.join(FramesFolder, 'frames.json'), 'utf8'));

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
});

function frame(name) {
  return png.decode(fs.readFileSync(path.join(FramesFolder, name)));
}

function script(name) {
  const found = scripts.find((s) => s.script === name);
  assert.ok(found, `the desktop's frames have no script ${name}`);
  return found;
}

// The canvas equals the desktop's frame; on a difference the page's picture is kept
// beside the frames for a look.
async function expectFrame(page, name, what) {
  const diff = differences(await canvasPixels(page), frame(name));
  if (diff.count === 0) return;
  fs.mkdirSync(FailureFolder, { recursive: true });
  const kept = path.join(FailureFolder, `page-${name}`);
  fs.writeFileSync(kept, await canvasPng(page));
  assert.fail(`${what}: ${diff.count} pixels differ from ${name} (the page's picture: ${kept}); ${diff.first.join(', ')}`);
}

// The desktop's frames were made with a clock that moves a second per key, which the
// closing prompt needs before it takes a key; a page on the fake clock moves so too.
const SecondPerKey = 1000;

async function press(page, key) {
  const before = await waits(page);
  if (hasFakeClock(page)) await page.clock.fastForward(SecondPerKey);
  await page.keyboard.press(key);
  await waitForRoutine(page, before);
}

async function playSteps(page, steps) {
  for (const step of steps) await press(page, step.key);
}

for (const played of scripts) {
  test(`the ${played.script} script shows the desktop's picture after every key`, async () => {
    const { context, page, errors } = await openPage(browser, PageFile, { fakeClock: true });
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    try {
      await expectFrame(page, played.first, 'before any key');
      for (const [i, step] of played.steps.entries()) {
        await press(page, step.key);
        await expectFrame(page, step.frame, `after key ${i + 1} (${JSON.stringify(step.key)})`);
      }
      assert.deepEqual(errors, []);
      assert.deepEqual(requests, [], 'the page asked for something after it loaded');
    } finally {
      await context.close();
    }
  });
}

test('keys pressed while a pass is drawn are dropped', async () => {
  // "x", "2", then the passes.
  const normal = script('normal');
  const { context, page } = await openPage(browser, PageFile);
  try {
    await playSteps(page, normal.steps.slice(0, 2));
    // Three presses at one moment: the first draws a pass, and the browser hands over the
    // other two, pressed while the pass was drawn, only after it.
    const cdp = await context.newCDPSession(page);
    const before = await waits(page);
    const pressedAt = Date.now() / 1000;
    const key = (type) => cdp.send('Input.dispatchKeyEvent', {
      type, key: 'PageDown', code: 'PageDown', windowsVirtualKeyCode: 34, timestamp: pressedAt,
    });
    await Promise.all([key('rawKeyDown'), key('keyUp'), key('rawKeyDown'), key('keyUp'), key('rawKeyDown'), key('keyUp')]);
    await waitForRoutine(page, before);
    await expectFrame(page, normal.steps[2].frame, 'after three keys at once');
  } finally {
    await context.close();
  }
});

// Keys pressed one after another, each once the routine waits again, with the page's
// clock stopped and moved on by `interval` between them.
async function pressQuickly(page, key, count, interval) {
  for (let i = 0; i < count; ++i) {
    const before = await waits(page);
    await page.keyboard.press(key);
    await waitForRoutine(page, before);
    await page.clock.runFor(interval);
  }
}

async function pauseClock(page) {
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
}

// Nine quick presses of 1 at the pass prompt: seven draw the passes, the two that reach
// the closing prompt "終了しますか。（Ｙ＝１，メニュー＝９）" at once are ignored.
const QuickIntervals = [2, 100, 250];

for (const interval of QuickIntervals) {
  test(`nine presses of 1 ${interval} ms apart draw the passes and stop at the closing prompt`, async () => {
    // "x", "2", the seven passes (the last shows the closing prompt), "5", "1".
    const normal = script('normal');
    const closingFrame = normal.steps[8].frame;
    const { context, page } = await openPage(browser, PageFile, { fakeClock: true });
    try {
      await playSteps(page, normal.steps.slice(0, 2));
      await pauseClock(page);
      await pressQuickly(page, '1', 9, interval);
      await expectFrame(page, closingFrame, 'after nine presses of 1');
      assert.equal(await page.evaluate(() => parastep.ended), false, 'the program ended on a key it had not shown for');
      // Once the prompt has been seen, 1 ends the program with the plot as it is.
      await page.clock.runFor(600);
      await page.keyboard.press('1');
      await page.waitForFunction(() => parastep.ended);
      await expectFrame(page, normal.steps[10].frame, 'after 1 at the closing prompt');
    } finally {
      await context.close();
    }
  });
}

// The closing prompt ignores a key that comes at once and takes one after its delay.
const ClosingKeys = [
  { name: 'right away', wait: 0, taken: false },
  { name: 'just before the delay', wait: 590, taken: false },
  { name: 'after the delay', wait: 600, taken: true },
];

for (const closing of ClosingKeys) {
  test(`the closing prompt ${closing.taken ? 'takes' : 'ignores'} 9 pressed ${closing.name}`, async () => {
    // "1", "a", "5", two Backspaces, "5", "0", Enter, seven passes, then 9 for the menu.
    const enlarged = script('enlarged-50');
    const closingFrame = enlarged.steps[14].frame;
    const menuFrame = enlarged.steps[15].frame;
    const { context, page } = await openPage(browser, PageFile, { fakeClock: true });
    try {
      await playSteps(page, enlarged.steps.slice(0, 14));
      // The clock stops before the last pass brings the prompt.
      await pauseClock(page);
      await pressQuickly(page, enlarged.steps[14].key, 1, 0);
      await expectFrame(page, closingFrame, 'at the closing prompt');
      await page.clock.runFor(closing.wait);
      const before = await waits(page);
      await page.keyboard.press('9');
      await waitForRoutine(page, before);
      await expectFrame(page, closing.taken ? menuFrame : closingFrame, `after 9 ${closing.name}`);
      assert.equal(await page.evaluate(() => parastep.ended), false);
    } finally {
      await context.close();
    }
  });
}

test('a tap on the plane draws the next pass at the pass prompt and only there', async () => {
  const normal = script('normal');
  const { context, page } = await openPage(browser, PageFile, { hasTouch: true });
  try {
    const box = await page.locator('#screen').boundingBox();
    const middle = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    // At the menu a tap brings the text input, for an on-screen keyboard, and no key.
    await page.touchscreen.tap(middle.x, middle.y);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
    await expectFrame(page, normal.first, 'after a tap at the menu');

    await playSteps(page, normal.steps.slice(0, 2));
    for (const step of normal.steps.slice(2, 4)) {
      const before = await waits(page);
      await page.touchscreen.tap(middle.x, middle.y);
      await waitForRoutine(page, before);
      await expectFrame(page, step.frame, 'after a tap at the pass prompt');
    }
    // A click of the mouse does it as well.
    const before = await waits(page);
    await page.mouse.click(middle.x, middle.y);
    await waitForRoutine(page, before);
    await expectFrame(page, normal.steps[4].frame, 'after a click at the pass prompt');
  } finally {
    await context.close();
  }
});

// An input method's text, committed at once (as an on-screen keyboard or a paste gives
// it) or after it was composed, reaches the program once.
const InputMethods = [
  { name: 'committed at once', composing: [] },
  { name: 'composed first', composing: ['５', '５０'] },
];

for (const method of InputMethods) {
  test(`the text input takes an input method's "５０", ${method.name}, as 50`, async () => {
    // "1", "a", "5", two Backspaces, "5", "0", Enter, then the passes.
    const enlarged = script('enlarged-50');
    const { context, page } = await openPage(browser, PageFile);
    try {
      await press(page, enlarged.steps[0].key);
      const cdp = await context.newCDPSession(page);
      await page.focus('#keys');
      const before = await waits(page);
      for (const text of method.composing) {
        await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
        assert.equal(await page.evaluate(() => document.getElementById('keys').classList.contains('composing')), true);
      }
      assert.equal(await waits(page), before, 'the program got keys while the input method composed');
      await cdp.send('Input.insertText', { text: '５０' });
      await waitForRoutine(page, before);
      await page.waitForFunction(() => document.getElementById('keys').value === '');
      await expectFrame(page, enlarged.steps[6].frame, 'after "５０"');
      await playSteps(page, enlarged.steps.slice(7, 9));
      await expectFrame(page, enlarged.steps[8].frame, 'after Enter and the first pass');
    } finally {
      await context.close();
    }
  });
}

test('after key 1 the page says it has ended and starts again', async () => {
  // The normal view to its end: the last key is 1 at the closing prompt.
  const normal = script('normal');
  const { context, page } = await openPage(browser, PageFile, { fakeClock: true });
  try {
    await playSteps(page, normal.steps.slice(0, -1));
    await page.clock.fastForward(SecondPerKey);
    await page.keyboard.press(normal.steps[normal.steps.length - 1].key);
    await page.waitForFunction(() => parastep.ended);
    assert.equal(await page.isVisible('#ended'), true);
    assert.match(await page.textContent('#ended'), /終了しました/);
    const before = await waits(page);
    await page.click('#restart');
    await waitForRoutine(page, before);
    assert.equal(await page.isVisible('#ended'), false);
    await expectFrame(page, normal.first, 'after starting again');
    await playSteps(page, normal.steps.slice(0, 2));
    await expectFrame(page, normal.steps[1].frame, 'after the first keys of the new run');
  } finally {
    await context.close();
  }
});

// Keys the page takes for the program must not scroll, move the focus or navigate.
const PageKeys = [
  { name: 'Space', key: ' ' },
  { name: 'ArrowDown', key: 'ArrowDown' },
  { name: 'PageDown', key: 'PageDown' },
  { name: 'End', key: 'End' },
  { name: 'Tab', key: 'Tab' },
  { name: 'Backspace', key: 'Backspace' },
  { name: 'Alt+ArrowLeft', key: 'Alt+ArrowLeft' },
  { name: 'F5', key: 'F5' },
];

test('the program\'s keys leave the page where it is', async () => {
  const { context, page } = await openPage(browser, PageFile);
  try {
    const address = page.url();
    await page.evaluate(() => {
      window.notPrevented = [];
      window.addEventListener('keydown', (event) => {
        if (!event.defaultPrevented) window.notPrevented.push(event.key);
      });
    });
    for (const { name, key } of PageKeys) {
      const focused = await page.evaluate(() => document.activeElement.id);
      await press(page, key);
      assert.equal(page.url(), address, `${name} navigated`);
      assert.equal(await page.evaluate(() => document.activeElement.id), focused, `${name} moved the focus`);
      assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0], `${name} scrolled`);
    }
    assert.deepEqual(await page.evaluate(() => window.notPrevented), ['Alt'], 'keys the browser still acted on');
  } finally {
    await context.close();
  }
});

test('a drag across the page selects nothing and moves nothing', async () => {
  const { context, page } = await openPage(browser, PageFile);
  try {
    const bar = await page.locator('#status').boundingBox();
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.move(bar.x, bar.y + 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width - 5, box.y + box.height - 5, { steps: 8 });
    await page.mouse.up();
    assert.equal(await page.evaluate(() => window.getSelection().toString()), '');
    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0]);
  } finally {
    await context.close();
  }
});

// The canvas takes the largest zoom step that fits under the bar, drawn at the zoom
// times the screen's pixel ratio.
const Layouts = [
  { name: 'small window', width: 720, height: 480, ratio: 1, zoom: 1 },
  { name: 'laptop', width: 1366, height: 768, ratio: 1, zoom: 1.75 },
  { name: 'projector', width: 1920, height: 1080, ratio: 1, zoom: 2.5 },
  { name: 'tablet at ratio 2', width: 1024, height: 768, ratio: 2, zoom: 1.5 },
  { name: 'large screen', width: 2560, height: 1440, ratio: 1, zoom: 3 },
  { name: 'phone', width: 390, height: 700, ratio: 3, zoom: 390 / 640 },
];

for (const layout of Layouts) {
  test(`the canvas fits a ${layout.name} at zoom ${layout.zoom}`, async () => {
    const { context, page } = await openPage(browser, PageFile, {
      viewport: { width: layout.width, height: layout.height },
      deviceScaleFactor: layout.ratio,
    });
    try {
      const shown = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const box = canvas.getBoundingClientRect();
        const page = document.scrollingElement;
        return { width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height,
          bottom: box.bottom, right: box.right, scrolls: page.scrollHeight > innerHeight || page.scrollWidth > innerWidth };
      });
      assert.ok(Math.abs(shown.cssWidth - 640 * layout.zoom) < 0.01, `shown ${shown.cssWidth} wide`);
      assert.ok(Math.abs(shown.cssHeight - 400 * layout.zoom) < 0.01, `shown ${shown.cssHeight} high`);
      assert.equal(shown.width, Math.round(640 * layout.zoom * layout.ratio));
      assert.equal(shown.height, Math.round(400 * layout.zoom * layout.ratio));
      assert.ok(shown.right <= layout.width && shown.bottom <= layout.height, 'the canvas leaves the page');
      assert.equal(shown.scrolls, false);
    } finally {
      await context.close();
    }
  });
}

test('the help button shows the desktop\'s help text and the credits', async () => {
  const help = fs.readFileSync(path.join(path.dirname(PageFile), '..', 'web-gen', 'parastep-help.html'), 'utf8');
  const { context, page } = await openPage(browser, PageFile);
  try {
    assert.equal(await page.title(), '放物線のグラフ');
    assert.equal(await page.isVisible('#helpDialog'), false);
    await page.click('#help');
    assert.equal(await page.isVisible('#helpDialog'), true);
    const shown = await page.evaluate((html) => {
      const desktop = document.createElement('div');
      desktop.innerHTML = html;
      return document.getElementById('helpText').textContent.includes(desktop.textContent);
    }, help);
    assert.ok(shown, 'the page does not show the desktop\'s help page');
    assert.match(await page.textContent('#helpText'), /IPAフォント/);
    await page.keyboard.press('Escape');
    assert.equal(await page.isVisible('#helpDialog'), false);
    // F1 opens it as on the desktop, and the program does not get the key.
    const before = await waits(page);
    await page.keyboard.press('F1');
    assert.equal(await page.isVisible('#helpDialog'), true);
    assert.equal(await waits(page), before);
  } finally {
    await context.close();
  }
});

test('the page is one file', () => {
  const text = fs.readFileSync(PageFile, 'utf8');
  assert.doesNotMatch(text, /<script[^>]+src=/);
  assert.doesNotMatch(text, /<link[^>]+href=/);
  assert.doesNotMatch(text, /\.wasm["']/);
  assert.ok(fs.statSync(PageFile).size <= 200 * 1024, `the page is ${fs.statSync(PageFile).size} bytes`);
  assert.ok(pageUrl(PageFile).startsWith('file://'));
});

// The copy button and Ctrl+C put the picture as shown on the clipboard, as a PNG.
for (const how of ['button', 'Control+c']) {
  test(`the copy ${how === 'button' ? 'button' : 'key'} puts the canvas on the clipboard as a PNG`, async () => {
    const { context, page } = await openPage(browser, PageFile, { viewport: { width: 1024, height: 700 } });
    try {
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      await press(page, script('normal').steps[0].key);
      if (how === 'button') await page.click('#copy');
      else await page.keyboard.press(how);
      await page.waitForFunction(() => document.getElementById('status').textContent !== '');
      assert.equal(await page.textContent('#status'), '絵をコピーしました。');
      const copied = await page.evaluate(async () => {
        const [item] = await navigator.clipboard.read();
        const bytes = new Uint8Array(await (await item.getType('image/png')).arrayBuffer());
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
      });
      const diff = differences(png.decode(Buffer.from(copied, 'base64')), await canvasPixels(page));
      assert.equal(diff.count, 0, `the copy differs from the canvas: ${diff.first.join(', ')}`);
    } finally {
      await context.close();
    }
  });
}

test('the full-screen button fills the screen and leaves it again', async () => {
  const { context, page } = await openPage(browser, PageFile);
  try {
    // The button's caption follows the change once the browser has made it.
    const caption = (text) => page.waitForFunction((t) => document.getElementById('fullscreen').textContent === t, text);
    await page.click('#fullscreen');
    await caption('全画面をやめる');
    assert.equal(await page.evaluate(() => document.fullscreenElement === document.documentElement), true);
    await page.click('#fullscreen');
    await caption('全画面');
    assert.equal(await page.evaluate(() => document.fullscreenElement), null);
  } finally {
    await context.close();
  }
});
