'use strict';
// ratetri's page in headless chromium, opened from file://: the golden scenes played as
// a pupil plays them (the boxes clicked, a point of the triangle dragged along the
// parabola and the plane panned, by mouse and by finger, the coefficient typed), the
// canvas against the desktop's pictures at 100 % outside the controls, and the
// coefficient typed through an input method as typed on a keyboard.
const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const { launch, canvasPixels, differences } = require('./page.js');
const { openForm, idle, formPixel, drag, dragEdge, click, assertGolden } = require('./form_page.js');

const PageFile = process.env.SUITE_WEB_RATETRI;
const StartSize = [750, 571];

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
});

// Room for the form at 100 % and for a resize to twice its height below it.
const RoomToResize = { width: 1000, height: 1900 };

// The form pixel a pointer lands on for a point of the plane, as the desktop's tests
// point: the logical pixel that shows it.
async function at(page, x, y) {
  const [px, py] = await formPixel(page, x, y);
  return [Math.floor(px), Math.floor(py)];
}

// A press at the first plane point, moves to the others, a release at the last, by mouse
// or by finger. Each point is looked up as the pointer gets there, after what the moves
// before it panned, as the desktop's tests do.
async function dragThrough(session, planePoints) {
  const points = planePoints.map(([x, y]) => () => at(session.page, x, y));
  await drag(session.context, session.page, points, session.byTouch);
}

// A press at one plane point, `moves` even steps to the other, a release there.
async function dragOnPlane(session, from, to, moves) {
  const points = [];
  for (let i = 0; i <= moves; ++i)
    points.push([from[0] + ((to[0] - from[0]) * i) / moves, from[1] + ((to[1] - from[1]) * i) / moves]);
  await dragThrough(session, points);
}

// A point of the triangle dragged along the curve y = a x² from x `from` to x `to`.
async function dragPointAlongCurve(session, a, from, to) {
  const points = [];
  const moves = 12;
  for (let i = 0; i <= moves; ++i) {
    const x = from + ((to - from) * i) / moves;
    points.push([x, a * x * x]);
  }
  await dragThrough(session, points);
}

function coefficientBox(page) {
  return page.locator('#form input[type="text"]:not([readonly])').first();
}

async function typeCoefficient(page, text) {
  const box = coefficientBox(page);
  await box.fill('');
  await box.pressSequentially(text);
  await box.press('Enter');
  await idle(page);
}

const DragsAndPans = async (s) => {
  await click(s.page, '変化の割合');
  await click(s.page, '補助線');
  await dragPointAlongCurve(s, 0.5, 2, -1.5);
  await dragPointAlongCurve(s, 0.5, 4, 3);
  await dragOnPlane(s, [-6, -6], [-4, -7], 6);
  await dragOnPlane(s, [6, -3], [5, -2.5], 4);
};

const Scenes = [
  { name: 'start', play: async () => {} },
  { name: 'parabola', play: async (s) => click(s.page, 'グラフを描く') },
  { name: 'triangle', play: async (s) => click(s.page, '変化の割合') },
  {
    name: 'secant',
    play: async (s) => {
      await click(s.page, '変化の割合');
      await click(s.page, '補助線');
    },
  },
  { name: 'drags-and-pans', play: DragsAndPans },
  { name: 'drags-and-pans', byTouch: true, play: DragsAndPans },
  {
    name: 'negative-a',
    play: async (s) => {
      await click(s.page, '変化の割合');
      await click(s.page, '補助線');
      await typeCoefficient(s.page, '-0.25');
    },
  },
];

for (const scene of Scenes) {
  test(`${scene.name}${scene.byTouch ? ' (by finger)' : ''} shows the desktop's picture at 100 %`, async () => {
    const session = await openForm(browser, PageFile, StartSize, { hasTouch: !!scene.byTouch });
    session.byTouch = !!scene.byTouch;
    const { context, page, errors, dialogs } = session;
    try {
      await page.keyboard.press('Control+0');
      await idle(page);
      await scene.play(session);
      assert.equal(await page.evaluate(() => formsPage.zoom), 1);
      await assertGolden(page, `ratetri/${scene.name}@100`);
      assert.deepEqual(errors, []);
      assert.deepEqual(dialogs, [], 'no run-time error was reported');
    } finally {
      await context.close();
    }
  });
}

// What the plane shows after the coefficient was given one way.
async function pictureAfter(give) {
  const session = await openForm(browser, PageFile, StartSize);
  try {
    await session.page.keyboard.press('Control+0');
    await click(session.page, '変化の割合');
    await give(session);
    await idle(session.page);
    return { picture: await canvasPixels(session.page), text: await coefficientBox(session.page).inputValue(),
      errors: session.errors };
  } finally {
    await session.context.close();
  }
}

test('an input method typing "５０" into the coefficient box gives the plane of 50', async () => {
  const typed = await pictureAfter(async (s) => typeCoefficient(s.page, '50'));
  const composed = await pictureAfter(async (s) => {
    const box = coefficientBox(s.page);
    await box.fill('');
    const cdp = await s.context.newCDPSession(s.page);
    await cdp.send('Input.imeSetComposition', { text: '５', selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.imeSetComposition', { text: '５０', selectionStart: 2, selectionEnd: 2 });
    await cdp.send('Input.insertText', { text: '５０' });
    await idle(s.page);
    await box.press('Enter');
  });
  const start = await pictureAfter(async () => {});
  assert.equal(composed.text, '５０');
  assert.equal(differences(composed.picture, typed.picture).count, 0, 'the same plane as 50 typed');
  assert.notEqual(differences(composed.picture, start.picture).count, 0, 'not the plane of 0.5');
  assert.deepEqual([...typed.errors, ...composed.errors], []);
});

test('at 125 % the plane is drawn at 100 %, the scale below that its glyph sets hold, and scaled by the browser', async () => {
  const { context, page, errors } = await openForm(browser, PageFile, StartSize, { viewport: { width: 1280, height: 800 } });
  try {
    assert.equal(await page.evaluate(() => formsPage.zoom), 1.25);
    const sizes = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      return [canvas.width, canvas.height, box.width, box.height];
    });
    assert.deepEqual(sizes, [...StartSize, ...StartSize.map((side) => side * 1.25)]);
    assert.match(await page.title(), /変化の割合/);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// The form's client, the canvas's pixels and the canvas's CSS box as the page shows them.
async function shownSizes(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return { size: [...formsPage.size], canvas: [canvas.width, canvas.height], box: [box.width, box.height] };
  });
}

for (const byTouch of [false, true]) {
  test(`resized by the grip (${byTouch ? 'by finger' : 'by mouse'}) shows the desktop's picture at 100 %`, async () => {
    const session = await openForm(browser, PageFile, StartSize, { viewport: RoomToResize, hasTouch: byTouch });
    session.byTouch = byTouch;
    const { context, page, errors, dialogs } = session;
    try {
      await page.keyboard.press('Control+0');
      await idle(page);
      await click(page, '変化の割合');
      await dragEdge(session, 'grip', [560 - StartSize[0], 640 - StartSize[1]]);
      assert.deepEqual(await shownSizes(page), { size: [560, 640], canvas: [560, 640], box: [560, 640] });
      assert.equal(await page.evaluate(() => formsPage.zoom), 1);
      await assertGolden(page, 'ratetri/resized@100');
      assert.deepEqual(errors, []);
      assert.deepEqual(dialogs, [], 'no run-time error was reported');
    } finally {
      await context.close();
    }
  });
}

test('a drag of an edge or the grip past the limits stops at them', async () => {
  const session = await openForm(browser, PageFile, StartSize, { viewport: RoomToResize });
  const { context, page, errors } = session;
  try {
    await page.keyboard.press('Control+0');
    await idle(page);
    const { least, largest } = await page.evaluate(() => formsPage.resizeLimits);
    assert.equal(largest[0], StartSize[0], 'never wider than the width it started at');
    assert.ok(least[0] > 0 && least[1] > 0 && largest[1] >= StartSize[1]);
    // Each row drags from where the one before left the form.
    const rows = [
      { name: 'the right edge past the widest', edge: 'rightEdge', by: [300, 0], size: [largest[0], StartSize[1]] },
      { name: 'the bottom edge past the tallest', edge: 'bottomEdge', by: [40, largest[1]], size: largest },
      { name: 'the grip within the limits', edge: 'grip', by: [-150, -400], size: [600, largest[1] - 400] },
      { name: 'the grip past the least', edge: 'grip', by: [-590, -largest[1]], size: least },
      { name: 'the right edge back within', edge: 'rightEdge', by: [100, 30], size: [least[0] + 100, least[1]] },
    ];
    for (const row of rows) {
      await dragEdge(session, row.edge, row.by);
      assert.deepEqual(await shownSizes(page), { size: row.size, canvas: row.size, box: row.size }, row.name);
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('after a resize the page fits the form anew at the largest zoom step, its grip at its corner', async () => {
  const session = await openForm(browser, PageFile, StartSize, { viewport: { width: 1280, height: 800 } });
  const { context, page, errors } = session;
  try {
    assert.equal(await page.evaluate(() => formsPage.zoom), 1.25);
    await dragEdge(session, 'grip', [-300 * 1.25, -200 * 1.25]);
    const size = [StartSize[0] - 300, StartSize[1] - 200];
    const { zoom, fitting } = await page.evaluate(([width, height]) => {
      const grip = document.getElementById('grip').getBoundingClientRect();
      return {
        zoom: formsPage.zoom,
        fitting: Module._formsPageZoom(width, height, window.innerWidth - grip.width,
          window.innerHeight - document.getElementById('bar').offsetHeight - grip.height),
      };
    }, size);
    assert.ok(zoom > 1.25, `a larger zoom for a smaller form: ${zoom}`);
    assert.equal(zoom, fitting);
    const { box } = await shownSizes(page);
    assert.deepEqual(box, size.map((side) => side * zoom));
    const corner = await page.evaluate(() => {
      const form = document.getElementById('screen').getBoundingClientRect();
      const grip = document.getElementById('grip').getBoundingClientRect();
      return [grip.left - form.right, grip.top - form.bottom];
    });
    assert.deepEqual(corner, [0, 0]);
    const inSight = await page.evaluate(() => {
      const grip = document.getElementById('grip').getBoundingClientRect();
      return grip.right <= window.innerWidth && grip.bottom <= window.innerHeight;
    });
    assert.ok(inSight, 'the grip in sight');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// On a screen of pixel ratio 2 the plane is drawn at 150 %, the largest scale its glyph
// sets hold below 200 %, and the browser scales the canvas by the rest: the canvas holds
// the page's own picture at 150 % on a screen of ratio 1 (Ctrl and + twice from 100 %),
// in a CSS box of the form's size.
const AtRatio2 = [
  { name: 'start', play: async () => {} },
  {
    name: 'secant',
    play: async (s) => {
      await click(s.page, '変化の割合');
      await click(s.page, '補助線');
    },
  },
  {
    name: 'resized',
    play: async (s) => {
      await click(s.page, '変化の割合');
      await dragEdge(s, 'grip', [(560 - StartSize[0]) * s.zoom, (640 - StartSize[1]) * s.zoom]);
    },
  },
];

async function pictureAt(scene, way) {
  const session = await openForm(browser, PageFile, StartSize, way.options);
  const { context, page, errors, dialogs } = session;
  try {
    await page.keyboard.press('Control+0');
    await idle(page);
    for (let i = 0; i < (way.zoomIns || 0); ++i) {
      await page.keyboard.press('Control+Equal');
      await idle(page);
    }
    session.zoom = await page.evaluate(() => formsPage.zoom);
    await scene.play(session);
    const shown = await shownSizes(page);
    assert.deepEqual([...errors, ...dialogs], []);
    return { zoom: session.zoom, ...shown, picture: await canvasPixels(page) };
  } finally {
    await context.close();
  }
}

for (const scene of AtRatio2) {
  test(`${scene.name} at a pixel ratio of 2 is the page's picture at 150 %, scaled by the browser`, async () => {
    const atRatio2 = await pictureAt(scene, { options: { viewport: { width: 1000, height: 900 }, deviceScaleFactor: 2 } });
    const at150 = await pictureAt(scene, { options: { viewport: { width: 1300, height: 1150 } }, zoomIns: 2 });
    assert.equal(atRatio2.zoom, 1);
    assert.equal(at150.zoom, 1.5);
    assert.deepEqual(atRatio2.size, at150.size);
    const size = atRatio2.size;
    assert.deepEqual(atRatio2.box, size, 'a CSS box of the form at 100 %');
    assert.deepEqual(atRatio2.canvas, size.map((side) => Math.round(side * 1.5)), 'drawn at 150 %');
    const found = differences(atRatio2.picture, at150.picture);
    assert.equal(found.count, 0, `${found.count} pixels differ: ${found.first.join(', ')}`);
  });
}

test('while its grip is dragged the form keeps its corner and the grip stays under the pointer', async () => {
  const { context, page, errors } = await openForm(browser, PageFile, StartSize, { viewport: RoomToResize });
  const boxes = () => page.evaluate(() => [document.getElementById('screen'), document.getElementById('grip')]
    .map((element) => { const r = element.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; }));
  try {
    await page.keyboard.press('Control+0');
    await idle(page);
    const [form, grip] = await boxes();
    const from = [grip[0] + grip[2] / 2, grip[1] + grip[3] / 2];
    const to = [from[0] - 100, from[1] - 50];
    await page.mouse.move(...from);
    await page.mouse.down();
    await page.mouse.move(...to);
    await page.waitForFunction(() => formsPage.size[0] === 650 && formsPage.idle());
    const [held, gripHeld] = await boxes();
    assert.deepEqual(held, [form[0], form[1], 650, 521], 'the corner held');
    assert.deepEqual([gripHeld[0] + gripHeld[2] / 2, gripHeld[1] + gripHeld[3] / 2], to, 'the grip under the pointer');
    await page.mouse.up();
    await idle(page);
    const [centred] = await boxes();
    assert.deepEqual(centred.slice(2), [650, 521]);
    assert.ok(centred[0] > form[0] && centred[1] > form[1], 'centred again once the drag ended');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
