'use strict';
// ratetri's page under seeded random gestures, from file://: presses, moves and releases
// anywhere by mouse and by finger, points dragged along the curve, the boxes clicked,
// the hostile texts typed, keys. After each gesture the page answers, reports no error
// and keeps a sound view: finite, of the start's size in plane units, equal units on
// both axes. And each hostile text, typed into the real coefficient box, is kept as
// typed and leaves the picks, drags and pans sound, as on the desktop.
const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const { launch } = require('./page.js');
const {
  openForm, idle, formPixel, drag, dragOrClick, click, assertSamePictureAfter, assertBoxRedrawsAlike, zoomInAndBack,
} = require('./form_page.js');
const { seeds, playSeeded } = require('./seeded.js');
const HostileTexts = require('../ratetri/hostile_texts.json');

const PageFile = process.env.SUITE_WEB_RATETRI;
const StartSize = [750, 571];
const GesturesPerSeed = 100;
// How many gestures go between the checks that the same state is drawn again alike.
const RedrawEvery = 25;
const Keys = ['Tab', 'Shift+Tab', 'Enter', 'Space', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown'];
// Where the triangle's points stand at the start, on y = 0.5 x².
const StartPoints = [2, 4];

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
});

function coefficientBox(page) {
  return page.locator('#form input[type="text"]:not([readonly])').first();
}

// The view as the page maps it: where the plane's origin shows, and the form pixels of
// one plane unit across and up.
async function view(page) {
  const [x0, y0] = await formPixel(page, 0, 0);
  const [x1, y1] = await formPixel(page, 1, 1);
  return { origin: [x0, y0], unit: [x1 - x0, y0 - y1] };
}

async function typeText(page, text, leaveBy) {
  const box = coefficientBox(page);
  await box.fill(text);
  await box.press(leaveBy);
  await idle(page);
}

// A form point a pointer can be put on, or null for one beyond any screen.
function reachable([x, y]) {
  return Number.isFinite(x) && Number.isFinite(y) && Math.abs(x) < 1e5 && Math.abs(y) < 1e5 ? [x, y] : null;
}

async function gesture(session, random) {
  const { page, context } = session;
  const kind = random.pick(0, 9);
  const byTouch = random.chance(0.4);
  const how = byTouch ? 'by finger' : 'by mouse';
  if (kind <= 3) {
    // Mostly inside the form, now and then beyond its edge as the desktop's test presses.
    const wide = random.chance(0.15);
    const point = () => wide
      ? [random.pick(-200, 950), random.pick(-200, 770)]
      : [random.pick(-10, StartSize[0] + 9), random.pick(-10, StartSize[1] + 9)];
    const points = [point()];
    for (let i = random.pick(0, 4); i > 0; --i) points.push(point());
    const made = await dragOrClick(context, page, points, byTouch);
    return `${made} ${how} ${JSON.stringify(points)}`;
  }
  if (kind === 4) {
    // A point of the triangle, where it stood at the start, along the curve.
    const a = 0.5;
    const from = random.one(StartPoints);
    const to = from + random.pick(-30, 30) / 10;
    const points = [];
    for (let i = 0; i <= 6; ++i) {
      const x = from + ((to - from) * i) / 6;
      points.push(async () => {
        const at = reachable(await formPixel(page, x, a * x * x));
        return at ? at.map(Math.floor) : [0, 0];
      });
    }
    const made = await dragOrClick(context, page, points, byTouch);
    return `${made} ${how} along the curve from ${from} to ${to}`;
  }
  if (kind === 5) {
    const caption = random.one(['グラフを描く', '変化の割合', '補助線']);
    await click(page, caption);
    return `click ${caption}`;
  }
  if (kind === 6) {
    const text = random.one(HostileTexts);
    const leaveBy = random.chance(0.5) ? 'Enter' : 'Tab';
    await typeText(page, text, leaveBy);
    return `type "${text}" and ${leaveBy}`;
  }
  if (kind === 7) {
    await typeText(page, '0.5', 'Enter');
    return 'type "0.5"';
  }
  const key = random.one(Keys);
  await page.keyboard.press(key);
  await idle(page);
  return `key ${key}`;
}

async function checkPage(session, startView) {
  const { page, errors, dialogs } = session;
  assert.deepEqual(errors, [], 'no page error');
  assert.deepEqual(dialogs, [], 'no run-time error was reported');
  assert.equal(await page.locator('#ended').isHidden(), true, 'the program goes on');
  const { origin, unit } = await view(page);
  assert.ok(origin.every(Number.isFinite), `the view is finite: ${origin}`);
  for (const part of [0, 1])
    assert.ok(Math.abs(unit[part] - startView.unit[part]) <= 1e-9 * startView.unit[part], `the unit stays: ${unit}`);
}

async function start(options = {}) {
  const session = await openForm(browser, PageFile, StartSize, { hasTouch: true, ...options });
  await session.page.keyboard.press('Control+0');
  await idle(session.page);
  return session;
}

for (const seed of seeds([1, 2, 20261222])) {
  test(`seed ${seed}: random gestures keep the view sound`, async () => {
    const session = await start();
    try {
      const startView = await view(session.page);
      assert.ok(Math.abs(startView.unit[0] - startView.unit[1]) < 1e-9, 'equal units at the start');
      let pans = 0;
      let origin = startView.origin;
      await playSeeded(seed, GesturesPerSeed, (random) => gesture(session, random), async (_, index) => {
        await checkPage(session, startView);
        if (index % RedrawEvery === RedrawEvery - 1) {
          await assertSamePictureAfter(session.page, 'drawn again at 125 % and back', () => zoomInAndBack(session.page));
          await assertBoxRedrawsAlike(session.page, '補助線');
        }
        const now = (await view(session.page)).origin;
        if (now[0] !== origin[0] || now[1] !== origin[1]) ++pans;
        origin = now;
      });
      assert.ok(pans > GesturesPerSeed / 50, `the sequence pans (${pans} times)`);
    } finally {
      await session.context.close();
    }
  });
}

// With each text the program draws, picks, drags and pans as on the desktop: no error,
// the text kept as typed, the view sound, and a pan back to its start undone in whole.
test('the hostile coefficient texts are safe, typed into the real box', async () => {
  const session = await start();
  const { page, context } = session;
  try {
    const startView = await view(page);
    for (const text of HostileTexts) {
      await typeText(page, text, 'Enter');
      await click(page, '変化の割合');
      await click(page, '補助線');
      const a = 0.5;
      const x = StartPoints[0];
      const from = reachable(await formPixel(page, x, a * x * x));
      const to = reachable(await formPixel(page, x + 0.3, a * (x + 0.3) ** 2));
      if (from && to) await drag(context, page, [from.map(Math.floor), to.map(Math.floor)], false);
      // A pan that ends where it began leaves the view where it was.
      const before = await view(page);
      await drag(context, page, [[40, 500], [70, 520], [-150, -150], [700, 560], [40, 500]], false);
      assert.deepEqual((await view(page)).origin, before.origin, `${text}: the pan back to its start`);
      await click(page, '変化の割合');
      await click(page, '補助線');
      await checkPage(session, startView);
      assert.equal(await coefficientBox(page).inputValue(), text, 'the box holds the text as typed');
    }
  } finally {
    await context.close();
  }
});
