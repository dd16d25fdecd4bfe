'use strict';
// The page around parastep's routine: the canvas it draws on, the keys and the text it
// reads, the taps, and the buttons. The routine itself runs in the WebAssembly below;
// it waits for a key through Module.pageWait, and this script wakes it.

// What the page tells about itself, for the browser tests and the benchmark as well.
var parastep = { waits: 0, waiting: false, shown: 0, firstPicture: null, ended: false };

(function () {
  // What pageKeyDown answers (web::KeyUse).
  const KeyUse = { Program: 0, Help: 1, Copy: 2, Browser: 3 };
  const Modifiers = { Control: 1, Alt: 2, Meta: 4 };
  const KeyBufferSize = 256;

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const input = document.getElementById('keys');
  const stage = document.getElementById('stage');
  const bar = document.getElementById('bar');
  const helpDialog = document.getElementById('helpDialog');
  const ended = document.getElementById('ended');

  const { copyPicture, openHelp } = pageShell({ canvas, pictureName: () => 'parastep', layout });

  let ready = false;
  let wakeRoutine = null;
  let zoom = 1;

  function wake() {
    const resolve = wakeRoutine;
    wakeRoutine = null;
    if (!resolve) return;
    parastep.waiting = false;
    resolve();
  }

  // The plane in its own pixels; until the program runs, the canvas's size in the page.
  function planeSize() {
    return ready ? [Module._pagePlaneSize(0), Module._pagePlaneSize(1)] : [canvas.width, canvas.height];
  }

  // The desktop's zoom for the page below the bar (pageFittingZoom); until the program
  // runs, 100 %.
  function fittingZoom() {
    if (!ready) return 1;
    return Module._pageFittingZoom(window.innerWidth, window.innerHeight - bar.offsetHeight);
  }

  function scale() {
    return zoom * (window.devicePixelRatio || 1);
  }

  function layout() {
    zoom = fittingZoom();
    const [width, height] = planeSize();
    canvas.style.width = width * zoom + 'px';
    canvas.style.height = height * zoom + 'px';
    placeInput();
    if (ready) Module._pageSetScale(scale());
  }

  // The text input over the cell the program's cursor is in, so that an input method
  // shows what it composes where the text goes.
  function placeInput() {
    if (!ready) return;
    const box = canvas.getBoundingClientRect();
    const stageBox = stage.getBoundingClientRect();
    const cell = [0, 1, 2, 3].map((part) => Module._pageCursorCell(part) * zoom);
    input.style.left = box.left - stageBox.left + cell[0] + 'px';
    input.style.top = box.top - stageBox.top + cell[1] + 'px';
    input.style.height = cell[3] + 'px';
    input.style.fontSize = cell[3] + 'px';
  }

  // Writes text into the routine's key buffer, a piece at a time, and calls `use` with
  // the length of each piece.
  function withText(text, use) {
    let result;
    for (let start = 0; start < text.length; start += KeyBufferSize) {
      const piece = text.slice(start, start + KeyBufferSize);
      const units = new Uint16Array(HEAPU8.buffer, Module._pageKeyBuffer(), KeyBufferSize);
      for (let i = 0; i < piece.length; ++i) units[i] = piece.charCodeAt(i);
      result = use(piece.length);
    }
    return result;
  }

  function modifiersOf(event) {
    return (event.ctrlKey ? Modifiers.Control : 0) | (event.altKey ? Modifiers.Alt : 0) |
      (event.metaKey ? Modifiers.Meta : 0);
  }

  function onKeyDown(event) {
    if (!ready || parastep.ended || helpDialog.open) return;
    // An input method composing: its text arrives through the text input.
    if (event.isComposing || event.keyCode === 229) return;
    const use = withText(event.key, (length) => Module._pageKeyDown(length, modifiersOf(event), event.timeStamp));
    if (use === KeyUse.Browser) return;
    event.preventDefault();
    if (use === KeyUse.Program) wake();
    else if (use === KeyUse.Help) openHelp();
    else if (use === KeyUse.Copy) copyPicture();
  }

  function takeInput(timeStamp) {
    const text = input.value;
    input.value = '';
    if (!text || !ready || parastep.ended) return;
    withText(text, (length) => Module._pageText(length, timeStamp));
    wake();
  }

  function onInput(event) {
    if (event.isComposing) return;
    if (event.inputType === 'deleteContentBackward' && !input.value) {
      if (ready && !parastep.ended) {
        withText('\b', (length) => Module._pageText(length, event.timeStamp));
        wake();
      }
      return;
    }
    takeInput(event.timeStamp);
  }

  function onCompositionStart() {
    input.classList.add('composing');
  }

  function onCompositionEnd(event) {
    input.classList.remove('composing');
    const timeStamp = event.timeStamp;
    // Some browsers send the input event of the commit after compositionend: whichever
    // comes first takes the text.
    setTimeout(() => takeInput(timeStamp), 0);
  }

  function focusInput() {
    if (document.activeElement !== input) input.focus({ preventScroll: true });
  }

  // A tap or click on the plane at the pass prompt draws the next pass; anywhere else
  // it brings the text input (and a tablet's on-screen keyboard).
  function onPointerDown(event) {
    if (!ready || parastep.ended) return;
    event.preventDefault();
    if (event.target === canvas && Module._pageAtPassPrompt()) {
      Module._pageTap(event.timeStamp);
      wake();
      return;
    }
    focusInput();
  }

  // iOS brings up its keyboard only for a focus in a click's handler.
  function onClick(event) {
    if (!ready || parastep.ended || (event.target === canvas && Module._pageAtPassPrompt())) return;
    focusInput();
  }

  function restart() {
    ended.hidden = true;
    parastep.ended = false;
    Module._pageRestart();
    wake();
    focusInput();
  }

  window.Module = {
    pageWait() {
      parastep.waits += 1;
      parastep.waiting = true;
      placeInput();
      return new Promise((resolve) => { wakeRoutine = resolve; });
    },
    pageShow(rgba, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      context.putImageData(new ImageData(rgba, width, height), 0, 0);
      parastep.shown += 1;
      if (parastep.firstPicture === null) parastep.firstPicture = performance.now();
    },
    pageEnded() {
      parastep.ended = true;
      ended.hidden = false;
      document.getElementById('restart').focus();
    },
    pageScale() {
      layout();
      return scale();
    },
    onRuntimeInitialized() {
      ready = true;
    },
  };

  window.addEventListener('keydown', onKeyDown, true);
  input.addEventListener('input', onInput);
  input.addEventListener('compositionstart', onCompositionStart);
  input.addEventListener('compositionend', onCompositionEnd);
  stage.addEventListener('pointerdown', onPointerDown);
  stage.addEventListener('click', onClick);
  document.getElementById('restart').addEventListener('click', restart);
  helpDialog.addEventListener('close', focusInput);
  layout();
  focusInput();
})();
