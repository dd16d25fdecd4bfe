'use strict';
// funcboard's page in headless chromium, opened from file://: the golden scenes played
// as a pupil plays them (pieces dragged from the palette onto the card by mouse and by
// finger, the buttons and boxes clicked, the presenter keys), the canvas against the
// desktop's pictures at 100 % outside the controls, and χ read from its box.
const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const { launch } = require('./page.js');
const { openForm, idle, mouseDrag, touchDrag, byCaption, click, assertGolden } = require('./form_page.js');

const PageFile = process.env.SUITE_WEB_FUNCBOARD;

// The window's client at the start, and with both panels shown.
const StartSize = [631, 560];
const PanelsSize = [1031, 693];
// The board's corner on the form, in form pixels; the board's mouse works in its pixels.
const Board = [16, 64];
// The pieces' codes, and where each is taken from the palette (funcboard's layout).
const Square = 1;
const Rect4 = 2;
const Rect6 = 3;
const Triangle = 4;
const Palette = { [Square]: [320, 100], [Rect4]: [370, 100], [Rect6]: [420, 60], [Triangle]: [500, 60] };
const MixedCard = [Square, Rect4, Triangle, Triangle + 1, Triangle + 2];
const TallCard = [Rect6, Square, 0, Rect4, Rect6];

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
});

function onBoard([x, y]) {
  return [Board[0] + x, Board[1] + y];
}

// A piece dropped from the palette onto the middle of a band (for the triangle, the
// first of its three), by mouse or by finger.
async function dropFromPalette(session, code, band, byTouch) {
  const to = [320 + 40 * (band + (code === Triangle ? 1 : 0)), 250];
  const points = [onBoard(Palette[code]), onBoard(to)];
  if (byTouch) await touchDrag(session.context, session.page, points);
  else await mouseDrag(session.page, points);
}

// The card put together from an empty one, then 最初に.
async function setCard(session, card, byTouch = false) {
  for (let band = 0; band < 5; ++band) {
    const code = card[band];
    if (code >= Square && code <= Triangle) await dropFromPalette(session, code, band, byTouch);
  }
  await click(session.page, '最初に');
}

async function clickTimes(page, caption, times) {
  for (let i = 0; i < times; ++i) await click(page, caption);
}

async function chi(page) {
  const box = page.locator('#form input[type="text"][readonly]').first();
  return (await box.inputValue()).trim();
}

// Each scene, from the start; the page held at 100 % by Ctrl and 0 whatever the window.
const Scenes = [
  { name: 'start', size: StartSize, play: async () => {} },
  { name: 'card-mixed', size: StartSize, play: async (s) => setCard(s, MixedCard) },
  { name: 'card-tall', size: StartSize, touch: true, play: async (s) => setCard(s, TallCard, true) },
  {
    name: 'steps-3', size: StartSize, chi: '1.5',
    play: async (s) => {
      await setCard(s, MixedCard);
      await clickTimes(s.page, '出す', 3);
    },
  },
  {
    name: 'steps-12-back-4', size: StartSize, chi: '4.0',
    play: async (s) => {
      await setCard(s, MixedCard);
      await clickTimes(s.page, '出す', 12);
      await clickTimes(s.page, '戻す', 4);
    },
  },
  {
    name: 'steps-3-grid', size: StartSize,
    play: async (s) => {
      await setCard(s, MixedCard);
      await clickTimes(s.page, '出す', 3);
      await click(s.page, '方眼');
    },
  },
  {
    name: 'panels-steps-20', size: PanelsSize, chi: '10.0',
    play: async (s) => {
      await setCard(s, MixedCard);
      await click(s.page, '表');
      await click(s.page, 'グラフ');
      await clickTimes(s.page, '出す', 20);
    },
  },
  {
    // The presenter's keys step the board as the buttons do.
    name: 'panels-tall-steps-9', size: PanelsSize,
    play: async (s) => {
      await setCard(s, TallCard);
      await byCaption(s.page, '出す').focus();
      for (let i = 0; i < 9; ++i) {
        await s.page.keyboard.press('PageDown');
        await idle(s.page);
      }
      await click(s.page, '表');
      await click(s.page, 'グラフ');
    },
  },
  {
    name: 'cover', size: PanelsSize,
    play: async (s) => {
      await setCard(s, MixedCard);
      await click(s.page, '表');
      await click(s.page, 'グラフ');
      await clickTimes(s.page, '出す', 6);
      await click(s.page, '封筒をかくす');
    },
  },
  {
    name: 'chi-bar-off', size: StartSize,
    play: async (s) => {
      await setCard(s, MixedCard);
      await clickTimes(s.page, '出す', 5);
      // The χ bar's box on the board has no caption of its own.
      await s.page.locator('#form label.control input[type="checkbox"]').last().click();
      await idle(s.page);
    },
  },
];

// The start once more where the browser cannot decompress: the page unpacks its program
// itself.
Scenes.push({ name: 'start', size: StartSize, withoutDecompression: true, play: async () => {} });

for (const scene of Scenes) {
  const variant = scene.touch ? ' (by finger)' : scene.withoutDecompression ? ' (unpacked by the page)' : '';
  test(`${scene.name}${variant} shows the desktop's picture at 100 %`, async () => {
    const session = await openForm(browser, PageFile, scene.size,
      { hasTouch: !!scene.touch, withoutDecompression: !!scene.withoutDecompression });
    const { context, page, errors, dialogs } = session;
    try {
      await page.keyboard.press('Control+0');
      await idle(page);
      await scene.play(session);
      assert.equal(await page.evaluate(() => formsPage.zoom), 1);
      await assertGolden(page, `funcboard/${scene.name}@100`);
      if (scene.chi) assert.equal(await chi(page), scene.chi, 'χ in its box');
      assert.deepEqual(errors, []);
      assert.deepEqual(dialogs, [], 'no run-time error was reported');
    } finally {
      await context.close();
    }
  });
}

// As sharp as the desktop at 200 %: on a screen of pixel ratio 2 at the page's 100 %, and
// on a screen of ratio 1 zoomed to 200 % by Ctrl and + from 100 %, the canvas holds the
// desktop's pictures at 200 %.
const BarHeight = 36;
const Sharp = [
  { name: 'at a pixel ratio of 2', zoom: 1, options: () => ({ deviceScaleFactor: 2 }) },
  {
    name: 'zoomed to 200 % by Ctrl and +', zoom: 2, zoomIns: 4,
    options: (size) => ({ viewport: { width: size[0] * 2 + 40, height: size[1] * 2 + BarHeight + 20 } }),
  },
];

for (const way of Sharp) {
  for (const scene of Scenes.filter((s) => !s.withoutDecompression)) {
    test(`${scene.name}${scene.touch ? ' (by finger)' : ''} ${way.name} shows the desktop's picture at 200 %`, async () => {
      const session = await openForm(browser, PageFile, scene.size, { hasTouch: !!scene.touch, ...way.options(scene.size) });
      const { context, page, errors, dialogs } = session;
      try {
        await page.keyboard.press('Control+0');
        await idle(page);
        for (let i = 0; i < (way.zoomIns || 0); ++i) {
          await page.keyboard.press('Control+Equal');
          await idle(page);
        }
        assert.equal(await page.evaluate(() => formsPage.zoom), way.zoom);
        await scene.play(session);
        await assertGolden(page, `funcboard/${scene.name}@200`);
        if (scene.chi) assert.equal(await chi(page), scene.chi, 'χ in its box');
        assert.deepEqual(errors, []);
        assert.deepEqual(dialogs, [], 'no run-time error was reported');
      } finally {
        await context.close();
      }
    });
  }
}

test('the page fits the window at the largest zoom step, titled and sized as the window', async () => {
  const { context, page, errors } = await openForm(browser, PageFile, StartSize, { viewport: { width: 1280, height: 800 } });
  try {
    assert.equal(await page.evaluate(() => formsPage.zoom), 1.25);
    const canvas = await page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);
    assert.deepEqual(canvas, StartSize.map((side) => Math.round(side * 1.25)), 'drawn at 125 %, a scale of its glyph sets');
    assert.match(await page.title(), /関数/);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the board, of a fixed size, has no edges or grip to resize it by', async () => {
  const { context, page, errors } = await openForm(browser, PageFile, StartSize);
  try {
    assert.equal(await page.evaluate(() => formsPage.resizeLimits), null);
    for (const edge of ['rightEdge', 'bottomEdge', 'grip']) assert.equal(await page.locator(`#${edge}`).isHidden(), true, edge);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('an input method typing "５０" into 速度 sets a pause of 50 units', async () => {
  const { context, page, errors } = await openForm(browser, PageFile, StartSize);
  try {
    const speed = page.locator('#form .combo input');
    await speed.click();
    await speed.fill('');
    await idle(page);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.imeSetComposition', { text: '５', selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.imeSetComposition', { text: '５０', selectionStart: 2, selectionEnd: 2 });
    await cdp.send('Input.insertText', { text: '５０' });
    await idle(page);
    assert.equal(await speed.inputValue(), '５０');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('ストップ ends an automatic run at once, and 終了 ends the program with a start again', async () => {
  const { context, page, errors } = await openForm(browser, PageFile, StartSize);
  try {
    await page.keyboard.press('Control+0');
    const speed = page.locator('#form .combo input');
    // A pause of 5000 x 5 ms between steps: only the stop ends the run within the test.
    await speed.fill('5000');
    await idle(page);
    await click(page, '自    動');
    assert.equal(await byCaption(page, 'ストップ').isEnabled(), true, 'the run is under way');
    await click(page, 'ストップ');
    assert.equal(await byCaption(page, 'ストップ').isEnabled(), false, 'the run ended');
    assert.equal(await byCaption(page, '出す').isEnabled(), true);
    await byCaption(page, '終了').click();
    await page.waitForSelector('#ended:not([hidden])');
    assert.match(await page.locator('#ended').innerText(), /終了しました/);
    await Promise.all([page.waitForEvent('load'), page.locator('#restart').click()]);
    await idle(page);
    assert.equal(await page.locator('#ended').isHidden(), true, 'the program started again');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
