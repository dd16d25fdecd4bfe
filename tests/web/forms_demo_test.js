'use strict';
// The forms layer's web host in headless chromium, on its demo form opened from file://:
// the controls at their places, colours and focus mark at 100 % and at a zoom, the
// events of clicks, typing, an input method, keys, and mouse and touch drags as they
// reach the program, the picture it draws read back, a waiting run stopped at once, and
// the end of the program with a start again.
const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const { launch, pageUrl } = require('./page.js');

const PageFile = process.env.SUITE_WEB_FORMS_DEMO;

// The demo's layout (web/demo/demo_main.cpp), in form pixels, by control id.
const FormSize = [480, 320];
const Start = 1;
const Stop = 2;
const End = 3;
const Grid = 4;
const Colour = 5;
const Pause = 6;
// Hidden until the first step.
const Count = 7;
const CountPlace = [360, 280, 110, 26];
const Places = {
  [Start]: [10, 240, 90, 30],
  [Stop]: [110, 240, 90, 30],
  [End]: [210, 240, 90, 30],
  [Grid]: [10, 280, 100, 26],
  [Colour]: [120, 280, 120, 26],
  [Pause]: [250, 280, 100, 26],
};
const Colours = {
  back: [255, 255, 224],
  grid: [192, 192, 192],
  trail: [0, 0, 128],
  step: [0, 128, 0],
  red: [255, 0, 0],
  blue: [0, 0, 255],
};
const DiscCentre = [240, 115];
const GridPitch = 20;

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
});

// The page's bar takes 36 CSS pixels above the stage.
const BarHeight = 36;

async function openDemo(options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport || { width: FormSize[0], height: FormSize[1] + BarHeight },
    deviceScaleFactor: options.deviceScaleFactor || 1,
    hasTouch: !!options.hasTouch,
  });
  const page = await context.newPage();
  const errors = [];
  const requests = [];
  page.on('pageerror', (error) => errors.push(error));
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(pageUrl(PageFile) + (options.query || ''));
  await waitUntilIdle(page);
  requests.length = 0;
  return { context, page, errors, requests };
}

// Until the program has handled everything the page queued and waits again.
async function waitUntilIdle(page) {
  await page.waitForFunction(() => window.formsDemo && formsPage.idle());
}

async function log(page) {
  return page.evaluate(() => formsDemo.log.slice());
}

async function state(page) {
  return page.evaluate(() => formsDemo.state);
}

// What the program got from `action`: the log lines it added.
async function eventsOf(page, action) {
  const before = (await log(page)).length;
  await action();
  await waitUntilIdle(page);
  return (await log(page)).slice(before);
}

// The KeyDown lines of keys with a code: a modifier pressed on its own comes as KeyNone.
function keysWithCodes(lines) {
  return lines.filter((line) => line.startsWith('KeyDown') && !/^KeyDown \d+ 0 /.test(line));
}

function control(page, id) {
  return page.locator(`[data-control="${id}"]`);
}

// The focusable element of a control: a check box's box, a combo box's text.
function focusable(page, id) {
  return page.locator(`[data-control="${id}"] input, button[data-control="${id}"], input[data-control="${id}"]`).first();
}

async function canvasBox(page) {
  return page.locator('#screen').boundingBox();
}

// A point of the form in the page's CSS pixels.
async function pagePoint(page, x, y) {
  const box = await canvasBox(page);
  const zoom = await page.evaluate(() => formsPage.zoom);
  return { x: box.x + x * zoom, y: box.y + y * zoom };
}

// The canvas pixel under a point of the form, as [R, G, B].
async function pixelAt(page, x, y) {
  return page.evaluate(([x, y]) => {
    const canvas = document.getElementById('screen');
    const scale = canvas.width / canvas.getBoundingClientRect().width * formsPage.zoom;
    const data = canvas.getContext('2d').getImageData(Math.floor(x * scale), Math.floor(y * scale), 1, 1).data;
    return [data[0], data[1], data[2]];
  }, [x, y]);
}

async function focusedControl(page) {
  return page.evaluate(() => {
    const element = document.activeElement && document.activeElement.closest('[data-control]');
    return element ? Number(element.dataset.control) : 0;
  });
}

const Layouts = [
  { name: 'at 100 %', viewport: { width: 480, height: 356 }, deviceScaleFactor: 1, zoom: 1 },
  { name: 'at 100 % off centre by half a pixel', viewport: { width: 481, height: 357 }, deviceScaleFactor: 1, zoom: 1 },
  { name: 'at 125 % on a screen of pixel ratio 1.5', viewport: { width: 701, height: 451 }, deviceScaleFactor: 1.5, zoom: 1.25 },
  { name: 'at 125 % on a wider window', viewport: { width: 720, height: 480 }, deviceScaleFactor: 1, zoom: 1.25 },
  { name: 'at 200 % on a screen of pixel ratio 2', viewport: { width: 1000, height: 700 }, deviceScaleFactor: 2, zoom: 2 },
  { name: 'below 100 % on a small window', viewport: { width: 240, height: 196 }, deviceScaleFactor: 1, zoom: 0.5 },
];

for (const layout of Layouts) {
  test(`the form ${layout.name}: the canvas, the controls' places, colours and focus mark`, async () => {
    const { context, page, errors, requests } = await openDemo(layout);
    try {
      assert.equal(await page.evaluate(() => formsPage.zoom), layout.zoom);
      const box = await canvasBox(page);
      assert.deepEqual([box.width, box.height], FormSize.map((side) => side * layout.zoom));
      // Centred below the bar within a device pixel, on whole device pixels (as far as
      // the page's layout units of 1/64 pixel go), so that the picture stays sharp.
      const ratio = layout.deviceScaleFactor;
      const area = [layout.viewport.width, layout.viewport.height - BarHeight];
      const corner = [box.x, box.y - BarHeight];
      for (const i of [0, 1]) {
        const centred = (area[i] - FormSize[i] * layout.zoom) / 2;
        assert.ok(Math.abs(corner[i] - centred) <= 1 / ratio, `corner ${corner} is not centred at ${centred}`);
        const devicePixels = corner[i] * ratio;
        assert.ok(Math.abs(devicePixels - Math.round(devicePixels)) <= ratio / 64, `corner ${corner} between device pixels`);
      }
      const canvasSize = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        return [canvas.width, canvas.height];
      });
      assert.deepEqual(canvasSize, FormSize.map((side) => Math.round(side * layout.zoom * layout.deviceScaleFactor)),
        'the picture is drawn in device pixels');
      for (const [id, place] of Object.entries(Places)) {
        const rect = await control(page, id).boundingBox();
        const expected = [box.x + place[0] * layout.zoom, box.y + place[1] * layout.zoom, place[2] * layout.zoom, place[3] * layout.zoom];
        const got = [rect.x, rect.y, rect.width, rect.height];
        got.forEach((value, i) => assert.ok(Math.abs(value - expected[i]) < 0.01, `control ${id}: ${got} != ${expected}`));
      }
      const start = await control(page, Start).evaluate((element) => {
        const style = getComputedStyle(element);
        return { face: style.backgroundColor, text: style.color, outline: style.outlineWidth, outlineColour: style.outlineColor,
          outlineStyle: style.outlineStyle, focused: document.activeElement === element, caption: element.textContent,
          fontSize: style.fontSize, bold: style.fontWeight };
      });
      assert.equal(start.caption, 'スタート');
      assert.equal(start.face, 'rgb(192, 255, 192)');
      assert.equal(start.text, 'rgb(0, 64, 0)');
      assert.equal(start.fontSize, `${14 * layout.zoom}px`);
      assert.equal(start.bold, '700');
      assert.ok(start.focused, 'the start button has the focus');
      assert.equal(start.outlineStyle, 'solid');
      assert.equal(start.outlineColour, 'rgb(0, 0, 0)');
      const markWidth = Math.max(2, Math.round(2 * layout.zoom));
      assert.equal(start.outline, `${markWidth}px`);
      assert.deepEqual(await control(page, Stop).evaluate((element) => element.disabled), true);
      assert.deepEqual(await pixelAt(page, DiscCentre[0], DiscCentre[1]), Colours.red);
      assert.deepEqual(await pixelAt(page, 5, 5), Colours.back);
      assert.equal(await page.title(), 'フォームの試験');
      assert.deepEqual(errors, []);
      assert.deepEqual(requests, [], 'the page asked for something after it loaded');
    } finally {
      await context.close();
    }
  });
}

test('a click on each control reaches the program and changes what it draws', async () => {
  const { context, page } = await openDemo();
  try {
    assert.deepEqual(await eventsOf(page, () => control(page, Grid).click()),
      [`FocusLost ${Start}`, `FocusGained ${Grid}`, `ValueChanged ${Grid} 1`]);
    assert.equal((await state(page)).grid, true);
    assert.deepEqual(await pixelAt(page, GridPitch, 50), Colours.grid);
    assert.deepEqual(await pixelAt(page, GridPitch + 5, 50), Colours.back);

    const chosen = await eventsOf(page, () => page.locator(`[data-control="${Colour}"] select`).selectOption('青'));
    assert.ok(chosen.includes(`TextChanged ${Colour} 青`), chosen.join(', '));
    assert.equal(await page.locator(`[data-control="${Colour}"] input`).inputValue(), '青');
    assert.deepEqual(await pixelAt(page, DiscCentre[0], DiscCentre[1]), Colours.blue);
  } finally {
    await context.close();
  }
});

test('typed text reaches the program as the whole text, and Return as its own event', async () => {
  const { context, page } = await openDemo();
  try {
    await focusable(page, Pause).click();
    await page.keyboard.press('Control+A');
    const typed = await eventsOf(page, () => page.keyboard.type('250'));
    assert.deepEqual(typed.filter((line) => line.startsWith('TextChanged')),
      [`TextChanged ${Pause} 2`, `TextChanged ${Pause} 25`, `TextChanged ${Pause} 250`]);
    assert.equal((await state(page)).pause, 250);
    const entered = await eventsOf(page, () => page.keyboard.press('Enter'));
    assert.ok(entered.includes(`Return ${Pause}`), entered.join(', '));
    assert.equal(await focusedControl(page), Start, 'the program moved the focus on Return');
  } finally {
    await context.close();
  }
});

test('an input method composing "５０" delivers the text once, when it commits', async () => {
  const { context, page } = await openDemo();
  try {
    await focusable(page, Pause).click();
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Backspace');
    await waitUntilIdle(page);
    const cdp = await context.newCDPSession(page);
    const composed = await eventsOf(page, async () => {
      await cdp.send('Input.imeSetComposition', { text: '５', selectionStart: 1, selectionEnd: 1 });
      await cdp.send('Input.imeSetComposition', { text: '５０', selectionStart: 2, selectionEnd: 2 });
    });
    assert.deepEqual(composed.filter((line) => line.startsWith('TextChanged')), [], 'no text while composing');
    const committed = await eventsOf(page, () => cdp.send('Input.insertText', { text: '５０' }));
    assert.deepEqual(committed.filter((line) => line.startsWith('TextChanged')), [`TextChanged ${Pause} ５０`]);
    assert.equal((await state(page)).pause, 50, 'full-width digits read as their number');
  } finally {
    await context.close();
  }
});

// Form key codes with their shift bits, as the program gets them with the focus on the
// start button; Tab moves the focus past the disabled stop button and round.
test('keys reach the program as the layer\'s key codes, and Tab keeps the controls\' order', async () => {
  const { context, page } = await openDemo();
  try {
    // A modifier's own press comes first, as KeyNone with its bit.
    const KeyCases = [
      ['ArrowLeft', [[37, 0]]], ['ArrowUp', [[38, 0]]], ['ArrowRight', [[39, 0]]], ['ArrowDown', [[40, 0]]],
      ['PageUp', [[33, 0]]], ['PageDown', [[34, 0]]], ['Escape', [[27, 0]]], ['Home', [[36, 0]]], ['F5', [[116, 0]]],
      ['Shift+ArrowRight', [[0, 1], [39, 1]]], ['Alt+ArrowDown', [[0, 4], [40, 4]]], ['Shift+KeyQ', [[0, 1], [81, 1]]],
    ];
    for (const [key, expected] of KeyCases) {
      const got = await eventsOf(page, () => page.keyboard.press(key));
      assert.deepEqual(got.filter((line) => line.startsWith('KeyDown')),
        expected.map(([code, shift]) => `KeyDown ${Start} ${code} ${shift}`), key);
    }
    const Order = [[End, 'Tab'], [Grid, 'Tab'], [Colour, 'Tab'], [Pause, 'Tab'], [Start, 'Tab'], [Pause, 'Shift+Tab'],
      [Colour, 'Shift+Tab']];
    for (const [expected, key] of Order) {
      await eventsOf(page, () => page.keyboard.press(key));
      assert.equal(await focusedControl(page), expected, `after ${key}`);
    }
  } finally {
    await context.close();
  }
});

test('the window keys are the page\'s: help, and the zoom steps', async () => {
  const { context, page } = await openDemo({ viewport: { width: 720, height: 480 } });
  try {
    const help = await eventsOf(page, () => page.keyboard.press('F1'));
    assert.deepEqual(help.filter((line) => line.startsWith('KeyDown')), [], 'F1 is the page\'s');
    assert.equal(await page.evaluate(() => document.getElementById('helpDialog').open), true);
    await page.keyboard.press('Escape');
    await waitUntilIdle(page);
    const ZoomCases = [['Control+=', 1.5], ['Control+-', 1.25], ['Control+-', 1], ['Control+-', 1], ['Control+=', 1.25],
      ['Control+0', 1]];
    for (const [key, zoom] of ZoomCases) {
      const got = await eventsOf(page, () => page.keyboard.press(key));
      assert.deepEqual(keysWithCodes(got), [], key);
      assert.equal(await page.evaluate(() => formsPage.zoom), zoom, key);
      const canvasWidth = await page.evaluate(() => document.getElementById('screen').width);
      assert.equal(canvasWidth, FormSize[0] * zoom, `the picture redrawn at ${zoom} after ${key}`);
      const rect = await control(page, Stop).boundingBox();
      assert.equal(rect.width, Places[Stop][2] * zoom);
    }
  } finally {
    await context.close();
  }
});

// The form's button and shift bits: left 1, right 2; Shift 1, Ctrl 2.
const Drags = [
  { name: 'mouse', hasTouch: false, shift: 0, button: 1 },
  { name: 'mouse with Shift held', hasTouch: false, shift: 1, button: 1 },
  { name: 'mouse with Control held', hasTouch: false, shift: 2, button: 1 },
  { name: 'right mouse button', hasTouch: false, shift: 0, button: 2 },
  { name: 'touch', hasTouch: true, shift: 0, button: 1 },
];
const ShiftKeys = [[1, 'Shift'], [2, 'Control']];
const MouseButtons = { 1: 'left', 2: 'right' };

async function mouseDrag(page, points, shift, button = 1) {
  const held = ShiftKeys.filter(([bit]) => shift & bit).map(([, key]) => key);
  for (const key of held) await page.keyboard.down(key);
  const [first, ...rest] = points;
  await page.mouse.move(first.x, first.y);
  await page.mouse.down({ button: MouseButtons[button] });
  for (const point of rest) await page.mouse.move(point.x, point.y);
  await page.mouse.up({ button: MouseButtons[button] });
  for (const key of held) await page.keyboard.up(key);
}

async function touchDrag(context, page, points) {
  const cdp = await context.newCDPSession(page);
  const [first, ...rest] = points;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first] });
  for (const point of rest) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

for (const drag of Drags) {
  test(`a drag with the ${drag.name} reaches the program in form pixels and draws its trail`, async () => {
    const { context, page } = await openDemo({ viewport: { width: 720, height: 480 }, hasTouch: drag.hasTouch });
    try {
      const formPoints = [[100, 40], [140, 60], [180, 80]];
      const points = [];
      for (const [x, y] of formPoints) points.push(await pagePoint(page, x, y));
      const got = await eventsOf(page, () =>
        drag.hasTouch ? touchDrag(context, page, points) : mouseDrag(page, points, drag.shift, drag.button));
      const mouse = got.filter((line) => /^Mouse(Down|Up)/.test(line) || /^MouseMove 0 [1-7] /.test(line));
      const [s, b] = [drag.shift, drag.button];
      assert.deepEqual(mouse, [`MouseDown 0 ${b} ${s} 100 40`, `MouseMove 0 ${b} ${s} 140 60`, `MouseMove 0 ${b} ${s} 180 80`,
        `MouseUp 0 ${b} ${s} 180 80`]);
      // The demo draws a trail for the left button only.
      const trail = b === 1 ? Colours.trail : Colours.back;
      assert.deepEqual(await pixelAt(page, 120, 50), trail, 'between the first two points');
      assert.deepEqual(await pixelAt(page, 180, 80), Colours.red, 'the disc where the drag ended');
      assert.equal(await focusedControl(page), Start, 'a press on the form leaves the focus where it was');
      const scrolled = await page.evaluate(() => [window.scrollX, window.scrollY, document.getSelection().toString()]);
      assert.deepEqual(scrolled, [0, 0, '']);
    } finally {
      await context.close();
    }
  });
}

// Where the program's text exists at some scales only (the demo takes them from its
// query), the picture is drawn at the covered scale nearest below the zoom times the
// pixel ratio, and the browser scales the canvas to the form's size at the zoom.
const DrawnScales = [
  { name: '125 % at ratio 1.5 drawn at 1.5', viewport: { width: 701, height: 451 }, deviceScaleFactor: 1.5,
    zoom: 1.25, covered: '1,1.25,1.5,2', drawn: 1.5 },
  { name: '200 % at ratio 2 where only full size is covered', viewport: { width: 1000, height: 700 },
    deviceScaleFactor: 2, zoom: 2, covered: '1', drawn: 1 },
  { name: 'below 100 % drawn at the smallest covered', viewport: { width: 240, height: 196 }, deviceScaleFactor: 1,
    zoom: 0.5, covered: '2,1', drawn: 1 },
];

for (const layout of DrawnScales) {
  test(`the form at ${layout.name}: its canvas, its pixels and a drag`, async () => {
    const { context, page, errors } = await openDemo({ ...layout, query: `?covered=${layout.covered}` });
    try {
      assert.equal(await page.evaluate(() => formsPage.zoom), layout.zoom);
      const box = await canvasBox(page);
      assert.deepEqual([box.width, box.height], FormSize.map((side) => side * layout.zoom));
      const canvasSize = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        return [canvas.width, canvas.height];
      });
      assert.deepEqual(canvasSize, FormSize.map((side) => Math.round(side * layout.drawn)));
      assert.deepEqual(await pixelAt(page, DiscCentre[0], DiscCentre[1]), Colours.red);
      assert.deepEqual(await pixelAt(page, 5, 5), Colours.back);
      const formPoints = [[100, 40], [140, 60], [180, 80]];
      const points = [];
      for (const [x, y] of formPoints) points.push(await pagePoint(page, x, y));
      const got = await eventsOf(page, () => mouseDrag(page, points, 0));
      const mouse = got.filter((line) => /^Mouse(Down|Up)/.test(line) || /^MouseMove 0 [1-7] /.test(line));
      assert.deepEqual(mouse, ['MouseDown 0 1 0 100 40', 'MouseMove 0 1 0 140 60', 'MouseMove 0 1 0 180 80',
        'MouseUp 0 1 0 180 80']);
      assert.deepEqual(await pixelAt(page, 120, 50), Colours.trail, 'between the first two points');
      assert.deepEqual(await pixelAt(page, 180, 80), Colours.red, 'the disc where the drag ended');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

test('a run waiting between its steps leaves the page live and stops at once', async () => {
  const { context, page } = await openDemo();
  try {
    // A pause of ten minutes: the run can only stop within the test's time by the stop.
    await focusable(page, Pause).fill('600000');
    await waitUntilIdle(page);
    assert.equal((await state(page)).pause, 600000);
    await control(page, Start).click();
    await page.waitForFunction(() => formsDemo.state.running && formsDemo.state.steps === 1);
    await waitUntilIdle(page);
    const during = await eventsOf(page, () => control(page, Grid).click());
    assert.ok(during.includes(`ValueChanged ${Grid} 1`), 'the check box works while the run waits');
    assert.deepEqual(await pixelAt(page, GridPitch, 50), Colours.grid);
    assert.equal((await state(page)).running, true);
    await control(page, Stop).click();
    await page.waitForFunction(() => !formsDemo.state.running);
    assert.equal((await state(page)).steps, 1);
    assert.equal(await control(page, Count).inputValue(), '1');
    assert.equal(await control(page, Start).evaluate((element) => element.disabled), false);
    assert.deepEqual(await pixelAt(page, 12, 12), Colours.step);
  } finally {
    await context.close();
  }
});

test('the end of the program: the page says so and starts it again', async () => {
  const { context, page } = await openDemo();
  try {
    await control(page, Grid).click();
    await waitUntilIdle(page);
    await control(page, End).click();
    await page.waitForFunction(() => formsPage.ended);
    assert.equal(await page.locator('#ended').isVisible(), true);
    assert.match(await page.locator('#ended').textContent(), /プログラムは終了しました/);
    assert.equal(await page.locator('[data-control]').count(), 0, 'the form\'s controls are gone');
    await page.locator('#restart').click();
    await page.waitForFunction(() => !formsPage.ended && document.querySelectorAll('[data-control]').length === 7);
    await waitUntilIdle(page);
    assert.equal(await page.locator('#ended').isVisible(), false);
    assert.deepEqual(await state(page), { running: false, steps: 0, pause: 500, colour: 0xff0000, grid: false });
    assert.deepEqual(await pixelAt(page, GridPitch, 50), Colours.back, 'a new form, without the grid');
    // The new form's controls are new ones, made in the same order.
    const ids = await page.evaluate(() => [...document.querySelectorAll('[data-control]')].map((e) => Number(e.dataset.control)));
    assert.ok(!ids.includes(Grid), `new ids ${ids}`);
    await control(page, ids[Grid - 1]).click();
    await waitUntilIdle(page);
    assert.equal((await state(page)).grid, true, 'the new form takes clicks');
  } finally {
    await context.close();
  }
});

// The clipboard's picture: its size and the pixel under a point of the form.
async function clipboardPicture(page, x, y) {
  return page.evaluate(async ([x, y]) => {
    const items = await navigator.clipboard.read();
    const png = items.find((item) => item.types.includes('image/png'));
    if (!png) return null;
    const bitmap = await createImageBitmap(await png.getType('image/png'));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const scale = bitmap.width / 480;
    const data = context.getImageData(Math.floor(x * scale), Math.floor(y * scale), 1, 1).data;
    return { width: bitmap.width, height: bitmap.height, pixel: [data[0], data[1], data[2]] };
  }, [x, y]);
}

async function clearClipboard(page) {
  await page.evaluate(() => navigator.clipboard.writeText(''));
}

const CopyCases = [
  { name: 'the copy button', copy: (page) => page.click('#copy') },
  { name: 'Ctrl+C', copy: (page) => page.keyboard.press('Control+C') },
];

for (const c of CopyCases) {
  test(`${c.name} copies the picture as shown`, async () => {
    const { context, page } = await openDemo({ viewport: { width: 720, height: 480 } });
    try {
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      await clearClipboard(page);
      const got = await eventsOf(page, () => c.copy(page));
      assert.deepEqual(keysWithCodes(got), []);
      await page.waitForFunction(() => document.getElementById('status').textContent !== '');
      assert.equal(await page.textContent('#status'), '絵をコピーしました。');
      assert.deepEqual(await clipboardPicture(page, DiscCentre[0], DiscCentre[1]),
        { width: 600, height: 400, pixel: Colours.red });
    } finally {
      await context.close();
    }
  });
}

test('Ctrl+C in a text box with text selected copies the text, not the picture', async () => {
  const { context, page } = await openDemo();
  try {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await clearClipboard(page);
    await focusable(page, Pause).click();
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Control+C');
    await waitUntilIdle(page);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '500');
    assert.equal(await page.textContent('#status'), '');
  } finally {
    await context.close();
  }
});

test('the help button shows the program\'s help', async () => {
  const { context, page } = await openDemo();
  try {
    assert.equal(await page.isVisible('#helpDialog'), false);
    await page.click('#help');
    assert.equal(await page.isVisible('#helpDialog'), true);
    assert.match(await page.textContent('#helpText'), /［ストップ］/);
    await page.click('#closeHelp');
    assert.equal(await page.isVisible('#helpDialog'), false);
  } finally {
    await context.close();
  }
});

test('a text box keeps to its max length and alignment; a read-only one takes no typing', async () => {
  const { context, page } = await openDemo();
  try {
    await focusable(page, Pause).click();
    await page.keyboard.press('Control+A');
    await page.keyboard.type('123456789012');
    await waitUntilIdle(page);
    assert.equal(await control(page, Pause).inputValue(), '12345678');
    assert.equal((await state(page)).pause, 12345678);
    assert.equal(await control(page, Pause).evaluate((element) => getComputedStyle(element).textAlign), 'right');

    assert.equal(await control(page, Count).isVisible(), false, 'no count before the first step');
    await focusable(page, Pause).fill('600000');
    await control(page, Start).click();
    await page.waitForFunction(() => formsDemo.state.steps === 1);
    await waitUntilIdle(page);
    const rect = await control(page, Count).boundingBox();
    const box = await canvasBox(page);
    assert.deepEqual([rect.x - box.x, rect.y - box.y, rect.width, rect.height], CountPlace);
    assert.equal(await control(page, Count).inputValue(), '1');
    assert.equal(await control(page, Count).evaluate((element) => getComputedStyle(element).textAlign), 'center');
    const typed = await eventsOf(page, async () => {
      await control(page, Count).click();
      await page.keyboard.type('99');
    });
    assert.deepEqual(typed.filter((line) => line.startsWith('TextChanged')), []);
    assert.equal(await control(page, Count).inputValue(), '1');
    await control(page, Stop).click();
    await page.waitForFunction(() => !formsDemo.state.running);
  } finally {
    await context.close();
  }
});

test('a move without a button shows only the disc\'s old and new places again', async () => {
  const { context, page } = await openDemo();
  try {
    await control(page, Grid).click();
    await waitUntilIdle(page);
    const shownBefore = await page.evaluate(() => formsPage.shown);
    const to = await pagePoint(page, 300, 150);
    const got = await eventsOf(page, () => page.mouse.move(to.x, to.y));
    assert.deepEqual(got.filter((line) => line.startsWith('MouseMove')), ['MouseMove 0 0 0 300 150']);
    assert.equal(await page.evaluate(() => formsPage.shown) - shownBefore, 2, 'two rectangles shown');
    assert.deepEqual(await pixelAt(page, 300, 150), Colours.red, 'the disc at its new place');
    assert.deepEqual(await pixelAt(page, DiscCentre[0] + 3, DiscCentre[1]), Colours.back, 'and gone from the old one');
    assert.deepEqual(await pixelAt(page, GridPitch, 50), Colours.grid, 'the rest of the picture as it was');
  } finally {
    await context.close();
  }
});

test('a drag goes on reaching the form over its controls and outside it', async () => {
  const { context, page } = await openDemo();
  try {
    const points = [];
    for (const [x, y] of [[100, 40], [50, 255], [-20, 400]]) points.push(await pagePoint(page, x, y));
    const got = await eventsOf(page, () => mouseDrag(page, points, 0));
    const mouse = got.filter((line) => /^Mouse(Down|Up)/.test(line) || /^MouseMove 0 1 /.test(line));
    assert.deepEqual(mouse, ['MouseDown 0 1 0 100 40', 'MouseMove 0 1 0 50 255', 'MouseMove 0 1 0 -20 400',
      'MouseUp 0 1 0 -20 400']);
    assert.ok(!got.includes(`Click ${Start}`), 'the button under the drag took no click');
  } finally {
    await context.close();
  }
});

test('the page has the program\'s title and icon', async () => {
  const { context, page } = await openDemo();
  try {
    assert.equal(await page.title(), 'フォームの試験');
    const icon = await page.evaluate(() => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve([image.naturalWidth, image.naturalHeight]);
      image.onerror = () => resolve(null);
      image.src = document.querySelector('link[rel="icon"]').href;
    }));
    assert.deepEqual(icon, [64, 64]);
  } finally {
    await context.close();
  }
});

test('a run with no pause still leaves the page live and stops at once', async () => {
  const { context, page } = await openDemo();
  try {
    await focusable(page, Pause).fill('0');
    await waitUntilIdle(page);
    assert.equal((await state(page)).pause, 0);
    await control(page, Start).click();
    await page.waitForFunction(() => formsDemo.state.running && formsDemo.state.steps > 10);
    const earlier = (await state(page)).steps;
    await control(page, Grid).click();
    await page.waitForFunction(() => formsDemo.state.grid);
    const later = (await state(page)).steps;
    assert.ok(later > earlier, `the run went on (${earlier}, then ${later} steps) while the page took a click`);
    assert.equal((await state(page)).running, true);
    await control(page, Stop).click();
    await page.waitForFunction(() => !formsDemo.state.running);
    await waitUntilIdle(page);
    const stopped = (await state(page)).steps;
    assert.equal(await control(page, Count).inputValue(), String(stopped));
    assert.equal((await state(page)).steps, stopped, 'no step after the stop');
  } finally {
    await context.close();
  }
});

async function colourItems(page) {
  return page.locator(`[data-control="${Colour}"] option`).allTextContents();
}

test('the program empties and fills a combo box\'s list, places the cursor, raises a control', async () => {
  const { context, page } = await openDemo();
  try {
    assert.deepEqual(await colourItems(page), ['赤', '青', '緑']);
    await control(page, Grid).click();
    await waitUntilIdle(page);
    assert.deepEqual(await colourItems(page), ['赤', '青', '緑', '黒']);
    await control(page, Grid).click();
    await waitUntilIdle(page);
    assert.deepEqual(await colourItems(page), ['赤', '青', '緑']);

    await focusable(page, Pause).click();
    await page.keyboard.press('End');
    await page.keyboard.type('9');
    await waitUntilIdle(page);
    assert.equal((await state(page)).pause, 5009);
    await page.keyboard.press('Escape');
    await waitUntilIdle(page);
    assert.equal(await control(page, Pause).inputValue(), '500');
    assert.equal((await state(page)).pause, 500);
    assert.deepEqual(await control(page, Pause).evaluate((element) => [element.selectionStart, element.selectionEnd]), [0, 0]);

    const layers = await page.evaluate(() => [...document.querySelectorAll('[data-control]')].map((element) =>
      [Number(element.dataset.control), Number(getComputedStyle(element).zIndex) || 0]));
    assert.deepEqual(layers.map(([id]) => id), [Start, Stop, End, Grid, Colour, Pause, Count], 'the order Tab goes in');
    const top = Math.max(...layers.map(([, z]) => z));
    assert.deepEqual(layers.filter(([, z]) => z === top).map(([id]) => id), [End]);
  } finally {
    await context.close();
  }
});

// The start button disables itself with the focus on it, then gives the focus to the stop
// button: on the way the focus passes to the next control that can take it (the end
// button, the stop button being still disabled then), as the desktop passes it on.
test('a control disabled with the focus passes it on to the next one', async () => {
  const { context, page } = await openDemo();
  try {
    await focusable(page, Pause).fill('600000');
    await focusable(page, Start).focus();
    await waitUntilIdle(page);
    const got = await eventsOf(page, () => page.keyboard.press('Space'));
    const focus = got.filter((line) => /^(Click|Focus)/.test(line));
    assert.deepEqual(focus, [`Click ${Start}`, `FocusLost ${Start}`, `FocusGained ${End}`, `FocusLost ${End}`,
      `FocusGained ${Stop}`]);
    assert.equal(await focusedControl(page), Stop);
    await page.keyboard.press('Space');
    await page.waitForFunction(() => !formsDemo.state.running);
    await waitUntilIdle(page);
    assert.equal(await focusedControl(page), Start, 'the program gave the focus back to the start button');
  } finally {
    await context.close();
  }
});
