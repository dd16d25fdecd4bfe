'use strict';
// node page_steps.js: what a step of funcboard's board and a pan step of ratetri's plane
// cost in their pages (build/web/funcboard.html, ratetri.html), opened from file:// in
// headless chromium at 100 %: from the user's action queued to the program waiting
// again with the new picture on the canvas, timed inside the page; the median of 5 runs
// of 100 steps each, after one run to warm up, at full speed and with the CPU throttled
// 4 times. The desktop's figures for the same work are bench/funcboard's and
// bench/ratetri's (step and repaint, pan and repaint).
const path = require('path');
const Module = require('module');

const root = path.resolve(__dirname, '..', '..');
process.env.NODE_PATH = [path.join(root, 'build', 'web-test', 'node_modules'), process.env.NODE_PATH]
  .filter(Boolean).join(path.delimiter);
Module._initPaths();
const { launch, pageUrl } = require(path.join(root, 'tests', 'web', 'page.js'));

const Runs = 5;
const Steps = 100;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Inside the page: runs `action.step(i)` `steps` times, each time until the program waits
// again with everything handled, between `action.begin` and `action.end` (not timed), and
// returns the microseconds a step took.
async function timeInPage(page, steps, action) {
  return page.evaluate(async ([steps, action]) => {
    const channel = new MessageChannel();
    const turn = () => new Promise((resolve) => {
      channel.port1.onmessage = resolve;
      channel.port2.postMessage(0);
    });
    const settle = async (act) => {
      const waits = formsPage.waits;
      act();
      while (formsPage.waits === waits || !formsPage.idle()) await turn();
    };
    if (action.begin) await settle(new Function(action.begin));
    const step = new Function('i', action.step);
    const start = performance.now();
    for (let i = 0; i < steps; ++i) await settle(() => step(i));
    const time = ((performance.now() - start) * 1000) / steps;
    if (action.end) await settle(new Function(action.end));
    return time;
  }, [steps, action]);
}

async function open(browser, file, throttle) {
  const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.goto(pageUrl(file));
  await page.waitForFunction(() => window.formsPage && formsPage.idle());
  await page.keyboard.press('Control+0');
  await page.waitForFunction(() => formsPage.idle());
  return { context, page };
}

// A step forward, by the 出す button; after the board's last step, 最初に.
const FuncboardStep = {
  step: `
    const buttons = [...document.querySelectorAll('#form button.control')];
    const forward = buttons.find((b) => b.textContent.trim() === '出す');
    const first = buttons.find((b) => b.textContent.trim() === '最初に');
    (forward.disabled ? first : forward).click();`,
};

// A pan of the plane by a few pixels and back, as the moves of a held press on the
// plane, away from the triangle and the numbers.
const pointer = (type, dx, dy, buttons) => `
  const canvas = document.getElementById('screen');
  const box = canvas.getBoundingClientRect();
  canvas.dispatchEvent(new PointerEvent('${type}', { clientX: box.left + 600 + ${dx}, clientY: box.top + 450 + ${dy},
    pointerId: 1, pointerType: 'mouse', button: 0, buttons: ${buttons}, isPrimary: true, bubbles: true }));`;
const RatetriPan = {
  begin: pointer('pointerdown', 0, 0, 1),
  step: `const odd = i % 2 === 1;` + pointer('pointermove', '(odd ? 6 : 0)', '(odd ? 4 : 0)', 1),
  end: pointer('pointerup', 0, 0, 0),
};

async function measure(browser, file, action, throttle) {
  const { context, page } = await open(browser, file, throttle);
  try {
    await timeInPage(page, Steps, action);
    const times = [];
    for (let run = 0; run < Runs; ++run) times.push(await timeInPage(page, Steps, action));
    return times;
  } finally {
    await context.close();
  }
}

async function main() {
  const folder = path.join(root, 'build', 'web');
  const browser = await launch();
  try {
    for (const [name, file, action] of [
      ['funcboard step', path.join(folder, 'funcboard.html'), FuncboardStep],
      ['ratetri pan step', path.join(folder, 'ratetri.html'), RatetriPan],
    ]) {
      for (const throttle of [1, 4]) {
        const times = await measure(browser, file, action, throttle);
        const shown = times.map((t) => t.toFixed(0)).join(' ');
        console.log(`${name}, CPU x${throttle}: median ${median(times).toFixed(0)} us of ${Runs} runs of ${Steps} (${shown})`);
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
