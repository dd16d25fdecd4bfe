'use strict';
// What the browser tests of the form programs' pages share: a page opened from file://
// at a size where it shows the form at 100 % on a screen of ratio 1, the program let
// handle everything before a look, gestures in form pixels, and the canvas held against
// a golden picture of the desktop everywhere but under the page's controls, which are
// elements of their own.
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { canvasPixels, differences, pageUrl } = require('./page.js');
const png = require('./png.js');

const GoldenDir = path.resolve(__dirname, '..', 'golden');
// The page's bar takes 36 CSS pixels above the stage.
const BarHeight = 36;
// How far from a finger's press, in CSS pixels, the browser looks for a control to give
// it to (more than chromium's touch adjustment reaches).
const TouchReach = 24;

async function openForm(browser, file, size, options = {}) {
  const context = await browser.newContext({
    // Room for the form at 100 %, not for the next step.
    viewport: options.viewport || { width: size[0] + 40, height: size[1] + BarHeight + 20 },
    deviceScaleFactor: options.deviceScaleFactor || 1,
    hasTouch: !!options.hasTouch,
  });
  const page = await context.newPage();
  // As in a browser without its own decompression: the page's inflate unpacks the program.
  if (options.withoutDecompression) await page.addInitScript(() => delete window.DecompressionStream);
  // On playwright's clock the page loads in real time; the test stops it (clock.pauseAt).
  if (options.fakeClock) await page.clock.install();
  const errors = [];
  const dialogs = [];
  page.on('pageerror', (error) => errors.push(error));
  page.on('requestfailed', (request) => errors.push(new Error(`request failed: ${request.url()}`)));
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    dialog.dismiss().catch(() => {});
  });
  await page.goto(pageUrl(file));
  await idle(page);
  return { context, page, errors, dialogs };
}

// Until the program has handled everything the page queued and waits again.
async function idle(page) {
  await page.waitForFunction(() => window.formsPage && formsPage.idle());
}

// How many events the page has queued for the program so far.
async function queued(page) {
  return page.evaluate(() => formsPage.queued);
}

// Until the page has queued an event since it had queued `before` (the browser hands a
// pointer's move to the page with its next frame) and the program has handled it.
async function handled(page, before) {
  await page.waitForFunction((n) => formsPage.queued > n && formsPage.idle(), before);
}

// A point of the form in the page's CSS pixels.
async function pagePoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  const zoom = await page.evaluate(() => formsPage.zoom);
  return { x: box.x + x * zoom, y: box.y + y * zoom };
}

// The form pixel that shows a point in the form's own scale.
async function formPixel(page, x, y) {
  return page.evaluate(([x, y]) => [Module._formsFormPixel(x, y, 0), Module._formsFormPixel(x, y, 1)], [x, y]);
}

// The canvas's pointer event of `type` at a form point, sent to it straight as the
// desktop's tests send a press to a window anywhere, its edge or beyond included.
async function pointerEvent(page, type, formPoint, byTouch) {
  const point = await pagePoint(page, ...formPoint);
  await page.evaluate(([type, x, y, touch]) => {
    const held = type !== 'pointerup';
    document.getElementById('screen').dispatchEvent(new PointerEvent(type, {
      clientX: x, clientY: y, pointerId: 7, pointerType: touch ? 'touch' : 'mouse', isPrimary: true, button: 0,
      buttons: held ? 1 : 0, bubbles: true, cancelable: true,
    }));
  }, [type, point.x, point.y, byTouch]);
}

// A drag through form points, each one handled before the next: `points` holds form
// points, or functions that give the next one once the program handled the last. A press
// beyond the form's edge, where no pointer reaches the canvas, is sent to it straight.
async function drag(context, page, points, byTouch) {
  const first = typeof points[0] === 'function' ? await points[0]() : points[0];
  const size = await page.evaluate(() => formsPage.size);
  if (first[0] < 0 || first[1] < 0 || first[0] >= size[0] || first[1] >= size[1]) {
    let last = first;
    for (let i = 0; i < points.length; ++i) {
      const point = i === 0 ? first : typeof points[i] === 'function' ? await points[i]() : points[i];
      const before = await queued(page);
      await pointerEvent(page, i === 0 ? 'pointerdown' : 'pointermove', point, byTouch);
      await handled(page, before);
      last = point;
    }
    const before = await queued(page);
    await pointerEvent(page, 'pointerup', last, byTouch);
    await handled(page, before);
    return;
  }
  points = [first, ...points.slice(1)];
  const cdp = byTouch ? await context.newCDPSession(page) : null;
  let last = null;
  for (let i = 0; i < points.length; ++i) {
    const formPoint = typeof points[i] === 'function' ? await points[i]() : points[i];
    const point = await pagePoint(page, ...formPoint);
    // The browser reports no move to where the pointer is.
    if (i > 0 && point.x === last.x && point.y === last.y) continue;
    last = point;
    const before = await queued(page);
    if (cdp) {
      await cdp.send('Input.dispatchTouchEvent', { type: i === 0 ? 'touchStart' : 'touchMove', touchPoints: [point] });
    } else {
      await page.mouse.move(point.x, point.y);
      if (i === 0) await page.mouse.down();
    }
    await handled(page, before);
  }
  const before = await queued(page);
  if (cdp) await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  else await page.mouse.up();
  await handled(page, before);
}

// Whether a press at a form point reaches the canvas: beyond the form's edge drag() sends
// it there straight; inside, a control over the canvas takes it. The browser gives a
// finger's press to a control near it, so a finger needs the canvas all round.
async function reachesCanvas(page, formPoint, byTouch) {
  const size = await page.evaluate(() => formsPage.size);
  if (formPoint[0] < 0 || formPoint[1] < 0 || formPoint[0] >= size[0] || formPoint[1] >= size[1]) return true;
  const point = await pagePoint(page, ...formPoint);
  const reach = byTouch ? TouchReach : 0;
  return page.evaluate(([x, y, reach]) => {
    const canvas = document.getElementById('screen');
    for (const dx of [-reach, 0, reach]) {
      for (const dy of [-reach, 0, reach]) {
        const hit = document.elementFromPoint(x + dx, y + dy);
        if (hit !== canvas && hit && hit.closest('#form')) return false;
      }
    }
    return document.elementFromPoint(x, y) === canvas;
  }, [point.x, point.y, reach]);
}

// A drag as drag() makes it where its press reaches the canvas; where a control takes
// the press, a click on that control, as a pupil's press there is. Says which it made.
async function dragOrClick(context, page, points, byTouch) {
  const first = typeof points[0] === 'function' ? await points[0]() : points[0];
  if (await reachesCanvas(page, first, byTouch)) {
    await drag(context, page, [first, ...points.slice(1)], byTouch);
    return 'drag';
  }
  const point = await pagePoint(page, ...first);
  if (byTouch) await page.touchscreen.tap(point.x, point.y);
  else await page.mouse.click(point.x, point.y);
  await idle(page);
  return 'click on a control';
}

async function mouseDrag(page, points) {
  await drag(null, page, points, false);
}

async function touchDrag(context, page, points) {
  await drag(context, page, points, true);
}

// A resizable form's edge or grip (`edge`: rightEdge, bottomEdge, grip) dragged from its
// middle by `by` CSS pixels in `moves` even steps, by mouse or by finger; the moves are
// handled by the time the release is, and the program has handled their resizes after.
async function dragEdge(session, edge, by, moves = 4) {
  const { context, page, byTouch } = session;
  const box = await page.locator(`#${edge}`).boundingBox();
  assert.ok(box, `the form has its ${edge}`);
  const from = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const points = [];
  for (let i = 0; i <= moves; ++i) points.push({ x: from.x + (by[0] * i) / moves, y: from.y + (by[1] * i) / moves });
  if (byTouch) {
    const cdp = await context.newCDPSession(page);
    for (let i = 0; i < points.length; ++i)
      await cdp.send('Input.dispatchTouchEvent', { type: i === 0 ? 'touchStart' : 'touchMove', touchPoints: [points[i]] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  } else {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (const point of points.slice(1)) await page.mouse.move(point.x, point.y);
    await page.mouse.up();
  }
  await idle(page);
}

// A windowed control by its caption (a button's, a check box's).
function byCaption(page, caption) {
  return page.locator('#form .control').filter({ hasText: new RegExp(`^\\s*${caption}\\s*$`) }).first();
}

async function click(page, caption) {
  await byCaption(page, caption).click();
  await idle(page);
}

// The rectangles of the controls the page shows, in canvas pixels.
async function controlRects(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen').getBoundingClientRect();
    const scale = document.getElementById('screen').width / canvas.width;
    const rects = [];
    for (const element of document.querySelectorAll('#form .control')) {
      if (element.hidden) continue;
      const r = element.getBoundingClientRect();
      rects.push([(r.left - canvas.left) * scale, (r.top - canvas.top) * scale, r.width * scale, r.height * scale]);
    }
    return rects;
  });
}

// Paints the rectangles over an RGBA picture in one colour.
function blankOut(picture, rects) {
  for (const [left, top, width, height] of rects) {
    for (let y = Math.max(0, Math.floor(top)); y < Math.min(picture.height, Math.ceil(top + height)); ++y) {
      for (let x = Math.max(0, Math.floor(left)); x < Math.min(picture.width, Math.ceil(left + width)); ++x)
        picture.data.writeUInt32BE(0xff00ffff, (y * picture.width + x) * 4);
    }
  }
  return picture;
}

// The canvas against tests/golden/`name`.png outside the controls.
async function assertGolden(page, name) {
  const rects = await controlRects(page);
  const golden = png.decode(fs.readFileSync(path.join(GoldenDir, `${name}.png`)));
  const actual = await canvasPixels(page);
  const found = differences(blankOut(actual, rects), blankOut(golden, rects));
  assert.equal(found.count, 0, `${name}: ${found.count} pixels differ: ${found.first.join(', ')}`);
}

// The canvas before and after `change`, which must leave the state as it was: the same
// picture, drawn anew.
async function assertSamePictureAfter(page, what, change) {
  const before = await canvasPixels(page);
  await change();
  await idle(page);
  const found = differences(await canvasPixels(page), before);
  assert.equal(found.count, 0, `${what}: ${found.count} pixels differ: ${found.first.join(', ')}`);
}

// A box clicked twice has its handler draw from the program's state; the picture that
// gives may differ from the one before (the program draws over what is there), but the
// same clicks once more must give it again.
async function assertBoxRedrawsAlike(page, caption) {
  const twice = async () => {
    await click(page, caption);
    await click(page, caption);
  };
  await twice();
  await assertSamePictureAfter(page, `${caption} clicked twice, and twice again`, twice);
}

// A zoom step in and back to 100 %, which has the program draw at another scale and again.
async function zoomInAndBack(page) {
  await page.keyboard.press('Control+=');
  await idle(page);
  await page.keyboard.press('Control+0');
}

module.exports = {
  openForm, idle, pagePoint, formPixel, drag, reachesCanvas, dragOrClick, mouseDrag, touchDrag, dragEdge, byCaption,
  click, controlRects, assertGolden, assertSamePictureAfter, assertBoxRedrawsAlike, zoomInAndBack,
};
