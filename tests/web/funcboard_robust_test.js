'use strict';
// funcboard's page under seeded random gestures, from file:// on a stopped clock (a run
// steps only when the test lets time pass, so a seed replays): clicks anywhere and on
// every control, drags by mouse and by finger from the palette and the bands, keys and
// typing. After each gesture the page answers, reports no error, shows P's χ on one of
// its 21 places and the buttons of a run or of none; at the end the board set up anew
// gives the desktop's pictures, the table and the graph too. And the speed box's texts
// give the desktop's pauses.
const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const { launch } = require('./page.js');
const { openForm, idle, pagePoint, drag, dragOrClick, byCaption, click, assertGolden, assertSamePictureAfter, assertBoxRedrawsAlike, zoomInAndBack,
} = require('./form_page.js');
const { seeds, playSeeded } = require('./seeded.js');
const SpeedTexts = require('../funcboard/speed_texts.json');

const PageFile = process.env.SUITE_WEB_FUNCBOARD;
const PanelsSize = [1031, 693];
const Board = [16, 64];
const GesturesPerSeed = 150;
// How many gestures go between the checks that the same state is drawn again alike.
const RedrawEvery = 25;
const Keys = ['Tab', 'Shift+Tab', 'Enter', 'Space', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown'];
// The buttons a run disables, and the one it enables.
const RunDisables = ['出す', '戻す', '初期画面', '自    動'];
// Beyond the reach of the browser's touch adjustment, in CSS pixels.
const TouchReach = 24;

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
});

// What funcboard's random test takes: mostly whole pixels of the board, sometimes the
// edge of a hit area or a half.
function coordinate(random, low, high, edges) {
  if (random.chance(0.2)) return random.one(edges);
  return random.pick(low, high) + (random.chance(0.1) ? 0.5 : 0);
}
const anyX = (r) => coordinate(r, -20, 620, [300, 340, 350, 380, 390, 400, 420, 440, 450, 460, 500, 570]);
const anyY = (r) => coordinate(r, -20, 420, [150, 180, 300]);
const paletteY = (r) => coordinate(r, 0, 149, [150]);
const bandY = (r) => coordinate(r, 181, 299, [180, 300]);
const onBoard = ([x, y]) => [Board[0] + x, Board[1] + y];

async function focusedCaption(page) {
  return page.evaluate(() => (document.activeElement ? document.activeElement.textContent.trim() : ''));
}

// The visible controls' rectangles and captions in CSS pixels; 終了 would end the lesson.
async function controlsToClick(page) {
  return page.evaluate(() => [...document.querySelectorAll('#form .control')]
    .filter((element) => !element.hidden && element.textContent.trim() !== '終了')
    .map((element) => {
      const r = element.getBoundingClientRect();
      return { caption: element.textContent.trim() || element.tagName, x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }));
}

// Whether a press at a CSS point could end up on 終了: on it, or for a finger near it.
async function nearEndButton(page, x, y, reach = 0) {
  const r = await byCaption(page, '終了').boundingBox();
  return x >= r.x - reach && x <= r.x + r.width + reach && y >= r.y - reach && y <= r.y + r.height + reach;
}

async function gesture(session, random) {
  const { page, context } = session;
  const kind = random.pick(0, 9);
  if (kind <= 2) {
    const controls = await controlsToClick(page);
    const control = random.one(controls);
    await page.mouse.click(control.x, control.y);
    await idle(page);
    return `click ${control.caption}`;
  }
  if (kind === 3) {
    const box = await page.locator('#screen').boundingBox();
    const x = box.x + random.pick(0, PanelsSize[0] - 1);
    const y = box.y + random.pick(0, PanelsSize[1] - 1);
    if (await nearEndButton(page, x, y)) return 'no click on 終了';
    await page.mouse.click(x, y);
    await idle(page);
    return `click at (${x}, ${y})`;
  }
  if (kind <= 6) {
    const byTouch = random.chance(0.4);
    const points = [[anyX(random), random.chance(0.5) ? paletteY(random) : bandY(random)]];
    for (let i = random.pick(0, 3); i > 0; --i) points.push([anyX(random), anyY(random)]);
    points.push([anyX(random), random.chance(0.3) ? anyY(random) : random.chance(0.5) ? bandY(random) : paletteY(random)]);
    const press = await pagePoint(page, ...onBoard(points[0]));
    if (await nearEndButton(page, press.x, press.y, 2 * TouchReach)) return 'no press near 終了';
    const made = await dragOrClick(context, page, points.map(onBoard), byTouch);
    return `${made} ${byTouch ? 'by finger' : 'by mouse'} ${JSON.stringify(points)}`;
  }
  if (kind === 7) {
    const key = random.one(Keys);
    if ((key === 'Enter' || key === 'Space') && (await focusedCaption(page)) === '終了') return `no ${key} on 終了`;
    await page.keyboard.press(key);
    await idle(page);
    return `key ${key}`;
  }
  if (kind === 8) {
    const speed = page.locator('#form .combo input');
    const text = random.one(SpeedTexts).speed;
    await speed.click();
    await speed.fill('');
    await speed.pressSequentially(text);
    await page.keyboard.press(random.chance(0.5) ? 'Tab' : 'Enter');
    await idle(page);
    return `speed "${text}"`;
  }
  const milliseconds = random.pick(0, 600);
  await page.clock.runFor(milliseconds);
  await idle(page);
  return `${milliseconds} ms pass`;
}

async function enabled(page, caption) {
  return byCaption(page, caption).isEnabled();
}

// What χ's box reads.
async function chi(page) {
  return page.locator('#form input[type="text"][readonly]').first().inputValue();
}

async function checkPage(session) {
  const { page, errors, dialogs } = session;
  assert.deepEqual(errors, [], 'no page error');
  assert.deepEqual(dialogs, [], 'no run-time error was reported');
  assert.equal(await page.locator('#ended').isHidden(), true, 'the program goes on');
  const shown = await chi(page);
  const match = /^ (\d+)\.(\d)$/.exec(shown);
  assert.ok(match, `χ reads "${shown}"`);
  const halves = Number(match[1]) * 2 + Number(match[2]) / 5;
  assert.ok(Number.isInteger(halves) && halves >= 0 && halves <= 20, `χ ${shown} is one of P's places`);
  const running = await enabled(page, 'ストップ');
  for (const caption of RunDisables)
    assert.equal(await enabled(page, caption), !running, `${caption} ${running ? 'off in a run' : 'on outside a run'}`);
}

// The check boxes' states, in the order the page made them.
async function boxes(page) {
  return page.evaluate(() => [...document.querySelectorAll('#form input[type="checkbox"]')].map((box) => box.checked));
}

// Back to the boxes of the start, the last made first (the cover box goes with the panels).
async function restoreBoxes(page, start) {
  for (let pass = 0; pass < 3; ++pass) {
    const now = await boxes(page);
    for (let i = now.length - 1; i >= 0; --i) {
      const box = page.locator('#form input[type="checkbox"]').nth(i);
      if (now[i] === start[i] || !(await box.isVisible())) continue;
      await box.click();
      await idle(page);
    }
  }
  assert.deepEqual(await boxes(page), start, 'the boxes as at the start');
}

for (const seed of seeds([1, 2, 20261222])) {
  test(`seed ${seed}: random gestures keep χ, the buttons and the board sound`, async () => {
    const session = await openForm(browser, PageFile, PanelsSize, { hasTouch: true, fakeClock: true });
    const { context, page } = session;
    try {
      await page.keyboard.press('Control+0');
      await idle(page);
      await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
      const startBoxes = await boxes(page);
      await playSeeded(seed, GesturesPerSeed, (random) => gesture(session, random), async (_, index) => {
        await checkPage(session);
        if (index % RedrawEvery !== RedrawEvery - 1) return;
        await assertBoxRedrawsAlike(page, '方眼');
      });
      // A fresh card after all that: the desktop's picture after its three steps.
      if (await enabled(page, 'ストップ')) await click(page, 'ストップ');
      await click(page, '初期画面');
      await restoreBoxes(page, startBoxes);
      for (const [from, to] of [[[320, 100], [320, 250]], [[370, 100], [360, 250]], [[500, 60], [440, 250]]])
        await drag(context, page, [onBoard(from), onBoard(to)], false);
      await click(page, '最初に');
      for (let i = 0; i < 3; ++i) await click(page, '出す');
      await assertGolden(page, 'funcboard/steps-3@100');
      await checkPage(session);
      // And from the start once more with the table and the graph: both as the desktop's.
      await click(page, '最初に');
      await click(page, '表');
      await click(page, 'グラフ');
      for (let i = 0; i < 20; ++i) await click(page, '出す');
      await assertGolden(page, 'funcboard/panels-steps-20@100');
      assert.equal(await chi(page), ' 10.0', 'χ at the end');
      await checkPage(session);
    } finally {
      await context.close();
    }
  });
}

// The board drawn again at another scale and back at 100 % is the picture it was: each
// step draws the grid over the card, and so does the drawing again.
test('a card on the grid, drawn again at 125 % and back, is the picture it was', async () => {
  const session = await openForm(browser, PageFile, PanelsSize);
  const { context, page } = session;
  try {
    await page.keyboard.press('Control+0');
    await idle(page);
    await click(page, '方眼');
    await drag(context, page, [onBoard([370, 100]), onBoard([320, 250])], false);
    await click(page, '最初に');
    for (let i = 0; i < 3; ++i) await click(page, '出す');
    await assertSamePictureAfter(page, 'drawn again at 125 % and back', () => zoomInAndBack(page));
  } finally {
    await context.close();
  }
});

// Each text typed into the real speed box, on a stopped clock: the run pauses as long as
// on the desktop, or without a pause makes every step at once; the box keeps the text.
test('the speed box\'s texts give the desktop\'s pauses', async () => {
  const session = await openForm(browser, PageFile, PanelsSize, { fakeClock: true });
  const { context, page } = session;
  try {
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
    const speed = page.locator('#form .combo input');
    for (const { name, speed: text, pause } of SpeedTexts) {
      await speed.fill('');
      await speed.pressSequentially(text);
      await page.keyboard.press('Tab');
      await idle(page);
      await page.evaluate(() => { formsPage.lastPause = null; });
      await click(page, '自    動');
      if (pause > 0) {
        assert.equal(await page.evaluate(() => formsPage.lastPause), pause, `${name}: the pause`);
        assert.equal(await enabled(page, 'ストップ'), true, `${name}: the run waits`);
        await click(page, 'ストップ');
      } else {
        assert.equal(await page.evaluate(() => formsPage.lastPause), null, `${name}: no pause`);
        assert.equal(await chi(page), ' 10.0', `${name}: every step at once`);
      }
      assert.equal(await speed.inputValue(), text, `${name}: the box keeps the text`);
      await checkPage(session);
    }
  } finally {
    await context.close();
  }
});
