'use strict';
// The page around a form of the forms layer (web/forms_bridge.h): the form's canvas, its
// windowed controls as HTML elements over it, the page's zoom, and the events of the
// pointer, the keys and the controls, queued into the program, which waits for them
// through Module.formsPage.wait (Asyncify).

// What the page tells about itself, for the browser tests and the benchmark as well.
var formsPage = {
  waits: 0, waiting: false, queued: 0, shown: 0, firstPicture: null, ended: false, zoom: 1,
  // The milliseconds the program last asked to wait for at most (null: none yet).
  lastPause: null,
  // The form's client in form pixels.
  size: [0, 0],
  // A resizable form's least and largest client ({ least, largest }), null for a fixed one.
  resizeLimits: null,
  // Whether the program waits with every event handled.
  idle() {
    return formsPage.waiting && Module._formsEventsPending() === 0;
  },
};

(function () {
  // web::bridge::EventType, ControlKind; web::WindowKey; web::Modifier.
  const EventType = {
    Click: 0, ValueChanged: 1, TextChanged: 2, Return: 3, FocusLost: 4, FocusGained: 5, KeyDown: 6,
    MouseDown: 7, MouseMove: 8, MouseUp: 9, Rescaled: 10, Resized: 11,
  };
  const ControlKind = { Button: 0, CheckBox: 1, ComboBox: 2, TextBox: 3 };
  // What the bridge's jsSetString and jsSetNumber set (forms_bridge.cpp).
  const StringPart = { Caption: 0, Text: 1, Item: 2, FontFace: 3 };
  const NumberPart = {
    Enabled: 0, Visible: 1, Value: 2, Alignment: 3, ReadOnly: 4, MaxLength: 5, FontSize: 6, Bold: 7, FaceColour: 8,
    TextColour: 9, Raise: 10, CursorPosition: 11, ClearItems: 12,
  };
  const WindowKey = { None: 0, Help: 1, FullScreen: 2, Copy: 3, ZoomIn: 4, ZoomOut: 5, ZoomReset: 6 };
  const Modifiers = { Control: 1, Alt: 2, Meta: 4, Shift: 8 };
  const FormCanvas = 0;
  // The page's zoom after Ctrl and 0, as on the desktop.
  const ResetZoom = 1;
  // A form's shift bits and mouse buttons.
  const Shift = { Shift: 1, Ctrl: 2, Alt: 4 };
  const ButtonOfDom = [1, 4, 2];
  const Alignments = ['left', 'right', 'center'];
  const Justify = ['flex-start', 'flex-end', 'center'];

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const form = document.getElementById('form');
  const bar = document.getElementById('bar');
  const helpDialog = document.getElementById('helpDialog');
  const ended = document.getElementById('ended');
  const edges = [...document.querySelectorAll('.edge')];
  // The thickness of a resizable form's edges and the side of its grip, in CSS pixels.
  const EdgeWidth = 6;
  const GripSide = 14;

  // Text is selected in the text boxes only.
  const { copyPicture, openHelp, toggleFullscreen } = pageShell({
    canvas, pictureName: () => document.title || 'form', layout: relayout, selectable: (target) => target instanceof HTMLInputElement,
  });

  let ready = false;
  let formSize = [0, 0];
  let zoom = 1;
  // The bar's height, measured only by relayout(): read in every layout, it would lay the
  // whole page out anew each time the program lays its form out or asks for the scale,
  // as it does twice on starting.
  let barHeight = 0;
  // Set by Ctrl and +, - or 0; until then the page fits the form to its window.
  let chosenZoom = null;
  let scaleShown = 0;
  let wakeProgram = null;
  let restartProgram = null;
  // The pointer of a drag on the canvas: a second finger is no second mouse.
  let dragPointer = null;
  const controls = new Map();
  // The z-index of the control raised last.
  let topLayer = 0;
  // A resizable form's least and largest client, in form pixels; null for a fixed form.
  let resizeLimits = null;
  // The drag of an edge or the grip under way: the form keeps its zoom and its corner
  // until it ends, so the edge stays under the pointer.
  let resizing = null;

  function wake() {
    const resolve = wakeProgram;
    wakeProgram = null;
    if (resolve) resolve();
  }

  function writeText(text) {
    const address = Module._formsEventText(text.length);
    const units = new Uint16Array(HEAPU8.buffer, address, text.length);
    for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
  }

  function queue(type, control, detail = {}) {
    if (!ready || formsPage.ended) return;
    const hasText = typeof detail.text === 'string';
    if (hasText) writeText(detail.text);
    Module._formsQueueEvent(type, control, detail.code || 0, detail.shift || 0, detail.x || 0, detail.y || 0,
      detail.value || 0, hasText ? 1 : 0);
    formsPage.queued += 1;
    wake();
  }

  function modifiersOf(event) {
    return (event.ctrlKey ? Modifiers.Control : 0) | (event.altKey ? Modifiers.Alt : 0) |
      (event.metaKey ? Modifiers.Meta : 0) | (event.shiftKey ? Modifiers.Shift : 0);
  }

  function shiftOf(event) {
    return (event.shiftKey ? Shift.Shift : 0) | (event.ctrlKey ? Shift.Ctrl : 0) | (event.altKey ? Shift.Alt : 0);
  }

  // --- The zoom ---------------------------------------------------------------------

  // The stage below the bar in CSS pixels, less the room a resizable form's grip takes
  // at its right and bottom, which the page keeps in sight.
  function stageArea() {
    const frame = resizeLimits === null ? 0 : GripSide;
    return [window.innerWidth - frame, window.innerHeight - barHeight - frame];
  }

  function fittingZoom() {
    if (!ready || !formSize[0] || !formSize[1]) return 1;
    const [width, height] = stageArea();
    return Module._formsPageZoom(formSize[0], formSize[1], width, height);
  }

  function deviceScale() {
    return zoom * (window.devicePixelRatio || 1);
  }

  function placeControl(control) {
    const [left, top, width, height] = control.place;
    const style = control.element.style;
    style.left = left * zoom + 'px';
    style.top = top * zoom + 'px';
    style.width = width * zoom + 'px';
    style.height = height * zoom + 'px';
    style.fontSize = control.fontSize * zoom + 'px';
  }

  // Measures the bar again, as the window, the full screen or the pixel ratio changes.
  function relayout() {
    barHeight = bar.offsetHeight;
    layout();
  }

  function layout() {
    if (resizing) zoom = resizing.zoom;
    else zoom = chosenZoom === null ? fittingZoom() : chosenZoom;
    formsPage.zoom = zoom;
    form.style.width = formSize[0] * zoom + 'px';
    form.style.height = formSize[1] * zoom + 'px';
    if (!resizing) placeForm();
    placeEdges();
    if (ready) form.style.setProperty('--focus-width', Module._formsFocusMarkWidth(zoom) + 'px');
    for (const control of controls.values()) placeControl(control);
    const scale = deviceScale();
    if (ready && scale !== scaleShown) {
      scaleShown = scale;
      queue(EventType.Rescaled, FormCanvas);
    }
  }

  // Centred below the bar, on whole device pixels, so the canvas's pixels are the screen's.
  function placeForm() {
    if (!ready) return;
    const ratio = window.devicePixelRatio || 1;
    const area = stageArea().map((side) => Math.round(side * ratio));
    const corner = [0, 1].map((part) =>
      Module._formsCentredCorner(formSize[0], formSize[1], zoom * ratio, area[0], area[1], part) / ratio);
    form.style.left = corner[0] + 'px';
    form.style.top = corner[1] + 'px';
  }

  // --- Resizing by the edges and the grip ---------------------------------------------

  function placeEdges() {
    const left = parseFloat(form.style.left) || 0;
    const top = parseFloat(form.style.top) || 0;
    const [width, height] = [formSize[0] * zoom, formSize[1] * zoom];
    const places = {
      rightEdge: [left + width, top, EdgeWidth, height],
      bottomEdge: [left, top + height, width, EdgeWidth],
      grip: [left + width, top + height, GripSide, GripSide],
    };
    for (const edge of edges) {
      edge.hidden = !ready || resizeLimits === null;
      const place = places[edge.id];
      ['left', 'top', 'width', 'height'].forEach((side, i) => { edge.style[side] = place[i] + 'px'; });
    }
  }

  function setResizable(resizable, least, largest) {
    resizeLimits = resizable ? { least, largest } : null;
    formsPage.resizeLimits = resizeLimits;
    resizing = null;
    layout();
  }

  function onEdgeDown(event) {
    event.preventDefault();
    event.stopPropagation();
    if (!ready || formsPage.ended || resizeLimits === null || resizing) return;
    try {
      event.currentTarget.setPointerCapture(event.pointerId);
    } catch {
      // a pointer already gone drags nothing
      return;
    }
    const axes = event.currentTarget.dataset.axes;
    resizing = {
      pointer: event.pointerId, zoom, from: [event.clientX, event.clientY], size: [...formSize], asked: [...formSize],
      axes: [axes.includes('x'), axes.includes('y')],
    };
  }

  function onEdgeMove(event) {
    if (!resizing || event.pointerId !== resizing.pointer || resizeLimits === null) return;
    const moved = [event.clientX - resizing.from[0], event.clientY - resizing.from[1]];
    const asked = [0, 1].map((axis) => {
      if (!resizing.axes[axis]) return resizing.size[axis];
      const wanted = Math.round(resizing.size[axis] + moved[axis] / resizing.zoom);
      return Math.min(resizeLimits.largest[axis], Math.max(resizeLimits.least[axis], wanted));
    });
    if (asked[0] === resizing.asked[0] && asked[1] === resizing.asked[1]) return;
    resizing.asked = asked;
    queue(EventType.Resized, FormCanvas, { x: asked[0], y: asked[1] });
  }

  // The page fits and centres the form at its new size once the drag ends.
  function endResize() {
    resizing = null;
    layout();
  }

  function onEdgeUp(event) {
    if (resizing && event.pointerId === resizing.pointer) endResize();
  }

  function stepZoom(direction) {
    chosenZoom = Module._formsZoomStep(zoom, direction);
    layout();
  }

  // --- The controls -------------------------------------------------------------------

  function makeElement(kind) {
    if (kind === ControlKind.Button) {
      const button = document.createElement('button');
      button.type = 'button';
      return { element: button, focus: button, edit: null, caption: button };
    }
    if (kind === ControlKind.CheckBox) {
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      const caption = document.createElement('span');
      label.append(box, caption);
      return { element: label, focus: box, edit: null, caption };
    }
    const edit = document.createElement('input');
    edit.type = 'text';
    edit.autocomplete = 'off';
    edit.spellcheck = false;
    if (kind === ControlKind.TextBox) return { element: edit, focus: edit, edit, caption: null };
    const box = document.createElement('div');
    box.className = 'combo';
    const list = document.createElement('select');
    list.tabIndex = -1;
    list.setAttribute('aria-label', '一覧');
    box.append(edit, list);
    return { element: box, focus: edit, edit, caption: null, list };
  }

  // The text as the user left it, reported when it differs from the one last reported
  // or set: an input method reports only what it commits.
  function reportText(id, control) {
    const text = control.edit.value;
    if (text === control.reported) return;
    control.reported = text;
    queue(EventType.TextChanged, id, { text });
  }

  function connect(id, control) {
    const { element, focus, edit, list } = control;
    element.addEventListener('focusin', (event) => {
      if (!element.contains(event.relatedTarget)) queue(EventType.FocusGained, id);
    });
    element.addEventListener('focusout', (event) => {
      if (!element.contains(event.relatedTarget)) queue(EventType.FocusLost, id);
    });
    if (control.kind === ControlKind.Button) focus.addEventListener('click', () => queue(EventType.Click, id));
    if (control.kind === ControlKind.CheckBox)
      focus.addEventListener('change', () => queue(EventType.ValueChanged, id, { value: focus.checked ? 1 : 0 }));
    if (!edit) return;
    edit.addEventListener('input', (event) => {
      if (!event.isComposing) reportText(id, control);
    });
    edit.addEventListener('compositionend', () => reportText(id, control));
    // The program handles Return before the browser goes on with the key: were its
    // keypress to follow, a button the program gave the focus to would take it too.
    edit.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.isComposing || event.keyCode === 229) return;
      event.preventDefault();
      queue(EventType.Return, id);
    });
    if (!list) return;
    list.addEventListener('change', () => {
      if (list.selectedIndex < 0) return;
      edit.value = list.value;
      list.selectedIndex = -1;
      reportText(id, control);
      edit.focus({ preventScroll: true });
    });
  }

  function createControl(id, kind, left, top, width, height) {
    const control = Object.assign(makeElement(kind), { kind, place: [left, top, width, height], fontSize: 12, reported: '' });
    control.element.classList.add('control');
    control.element.dataset.control = id;
    controls.set(id, control);
    connect(id, control);
    placeControl(control);
    form.append(control.element);
  }

  function destroyControl(id) {
    const control = controls.get(id);
    if (!control) return;
    controls.delete(id);
    control.element.remove();
  }

  function setString(id, what, text) {
    const control = controls.get(id);
    if (!control) return;
    if (what === StringPart.Caption && control.caption) control.caption.textContent = text;
    if ((what === StringPart.Caption || what === StringPart.Text) && control.edit) {
      control.edit.value = text;
      control.reported = control.edit.value;
    }
    if (what === StringPart.Item && control.list) {
      const option = document.createElement('option');
      option.textContent = text;
      control.list.append(option);
      control.list.selectedIndex = -1;
    }
    if (what === StringPart.FontFace) control.element.style.fontFamily = `"${text.replace(/["\\]/g, '')}", "IPAGothic", sans-serif`;
  }

  function cssColour(value) {
    return '#' + value.toString(16).padStart(6, '0');
  }

  function setNumber(id, what, value) {
    const control = controls.get(id);
    if (!control) return;
    const { element, focus, edit, list } = control;
    switch (what) {
      case NumberPart.Enabled:
        if (!value) passFocusOn(control);
        focus.disabled = !value;
        if (list) list.disabled = !value;
        element.classList.toggle('disabled', !value);
        break;
      case NumberPart.Visible:
        if (!value) passFocusOn(control);
        element.hidden = !value;
        break;
      case NumberPart.Value:
        if (control.kind === ControlKind.CheckBox) focus.checked = !!value;
        break;
      case NumberPart.Alignment:
        if (edit) edit.style.textAlign = Alignments[value];
        else element.style.justifyContent = Justify[value];
        break;
      case NumberPart.ReadOnly:
        if (edit) edit.readOnly = !!value;
        break;
      case NumberPart.MaxLength:
        if (!edit) break;
        if (value > 0) edit.maxLength = value;
        else edit.removeAttribute('maxlength');
        break;
      case NumberPart.FontSize:
        control.fontSize = value;
        placeControl(control);
        break;
      case NumberPart.Bold:
        element.style.fontWeight = value ? 'bold' : 'normal';
        break;
      case NumberPart.FaceColour:
        element.classList.toggle('face', value >= 0);
        element.style.setProperty('--face', value >= 0 ? cssColour(value) : '');
        if (control.kind !== ControlKind.Button) element.style.backgroundColor = value >= 0 ? cssColour(value) : '';
        break;
      case NumberPart.TextColour:
        element.style.color = cssColour(value);
        break;
      case NumberPart.Raise:
        // Stacking, not the elements' order, which is the order Tab goes in.
        element.style.zIndex = ++topLayer;
        break;
      case NumberPart.CursorPosition:
        if (edit) edit.setSelectionRange(value, value);
        break;
      case NumberPart.ClearItems:
        if (list) list.replaceChildren();
        break;
    }
  }

  function focusedControl() {
    for (const [id, control] of controls) {
      if (control.element.contains(document.activeElement)) return id;
    }
    return FormCanvas;
  }

  function canTakeFocus(control) {
    return !control.element.hidden && !control.focus.disabled;
  }

  // Gives the focus to the next control after `from` (from the first or the last where
  // `from` is none) that can take it, in the order the controls were made, round the
  // form. `leaving`: `from` is about to be disabled or hidden, so not it; with no other,
  // the form keeps no focus.
  function focusNext(from, backwards, leaving) {
    const all = [...controls.values()];
    const count = all.length;
    const at = all.indexOf(from);
    const start = at >= 0 ? at : (backwards ? 0 : -1);
    for (let step = 1; step <= count; ++step) {
      const candidate = all[(((start + (backwards ? -step : step)) % count) + count) % count];
      if (leaving && candidate === from) break;
      if (!canTakeFocus(candidate)) continue;
      candidate.focus.focus({ preventScroll: true });
      return;
    }
    if (leaving && document.activeElement) document.activeElement.blur();
  }

  // Tab and Shift+Tab go round the form's controls in the order they were made, past
  // the hidden and the disabled ones, as on the desktop; the page's bar is not in it.
  function moveFocus(backwards) {
    const id = focusedControl();
    focusNext(controls.get(id) || null, backwards, false);
  }

  // A control that is disabled or hidden with the focus passes it on first, as on the
  // desktop; a browser would leave it on the disabled element.
  function passFocusOn(control) {
    if (control.element.contains(document.activeElement)) focusNext(control, false, true);
  }

  // --- The picture --------------------------------------------------------------------

  function show(rgba, left, top, width, height, imageWidth, imageHeight) {
    if (canvas.width !== imageWidth || canvas.height !== imageHeight) {
      canvas.width = imageWidth;
      canvas.height = imageHeight;
    }
    context.putImageData(new ImageData(rgba, width, height), left, top);
    formsPage.shown += 1;
    if (formsPage.firstPicture === null) formsPage.firstPicture = performance.now();
  }

  // --- Pointer and keys ---------------------------------------------------------------

  function formPoint(event) {
    const box = canvas.getBoundingClientRect();
    return { x: (event.clientX - box.left) / zoom, y: (event.clientY - box.top) / zoom };
  }

  function onPointerDown(event) {
    event.preventDefault();
    if (dragPointer !== null && dragPointer !== event.pointerId) return;
    dragPointer = event.pointerId;
    // A pointer that is gone already (a tap ended before its press is handled, or a
    // script's) takes no capture; the press still reaches the program.
    try {
      canvas.setPointerCapture(event.pointerId);
    } catch {
      // nothing to capture
    }
    queue(EventType.MouseDown, FormCanvas, { code: ButtonOfDom[event.button] || 1, shift: shiftOf(event), ...formPoint(event) });
  }

  function onPointerMove(event) {
    if (dragPointer !== null && dragPointer !== event.pointerId) return;
    if (event.pointerType === 'touch' && dragPointer === null) return;
    queue(EventType.MouseMove, FormCanvas, { code: event.buttons & 7, shift: shiftOf(event), ...formPoint(event) });
  }

  function onPointerUp(event) {
    if (dragPointer !== event.pointerId) return;
    // A mouse with a second button still down goes on dragging.
    if (event.buttons === 0) dragPointer = null;
    queue(EventType.MouseUp, FormCanvas, { code: ButtonOfDom[event.button] || 1, shift: shiftOf(event), ...formPoint(event) });
  }

  function focusedEditHasSelection() {
    const element = document.activeElement;
    return element instanceof HTMLInputElement && element.type === 'text' && element.selectionStart !== element.selectionEnd;
  }

  function onKeyDown(event) {
    if (!ready || formsPage.ended || helpDialog.open) return;
    // An input method composing: its text arrives through the text input.
    if (event.isComposing || event.keyCode === 229) return;
    writeText(event.key);
    const windowKey = Module._formsKeyDown(focusedControl(), modifiersOf(event));
    wake();
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      moveFocus(event.shiftKey);
      return;
    }
    if (windowKey === WindowKey.None) return;
    if (windowKey === WindowKey.Copy && focusedEditHasSelection()) return;
    event.preventDefault();
    if (windowKey === WindowKey.Help) openHelp();
    else if (windowKey === WindowKey.FullScreen) toggleFullscreen();
    else if (windowKey === WindowKey.Copy) copyPicture();
    else if (windowKey === WindowKey.ZoomIn) stepZoom(1);
    else if (windowKey === WindowKey.ZoomOut) stepZoom(-1);
    else if (windowKey === WindowKey.ZoomReset) {
      chosenZoom = ResetZoom;
      layout();
    }
  }

  function restart() {
    const resolve = restartProgram;
    // A program that stopped on an error waits for nothing: the page starts afresh.
    if (!resolve) {
      location.reload();
      return;
    }
    ended.hidden = true;
    formsPage.ended = false;
    restartProgram = null;
    resolve();
  }

  // An error the program could not handle stops it: the page says it ended, as the
  // desktop's program ends after its error report, and offers to start again.
  function programStopped() {
    if (!ready || formsPage.ended) return;
    formsPage.ended = true;
    ended.hidden = false;
    document.getElementById('restart').focus();
  }

  // A turn for the browser that ends as soon as it has handled what it had queued.
  const turns = new MessageChannel();
  const turnsWaiting = [];
  turns.port1.onmessage = () => {
    const resolve = turnsWaiting.shift();
    if (resolve) resolve();
  };

  window.Module = {
    formsPage: {
      text(address, length) {
        let text = '';
        const units = new Uint16Array(HEAPU8.buffer, address, length);
        for (let start = 0; start < length; start += 0x2000)
          text += String.fromCharCode.apply(null, units.subarray(start, start + 0x2000));
        return text;
      },
      setForm(caption, width, height) {
        if (caption) document.title = caption;
        formSize = [width, height];
        formsPage.size = formSize;
        layout();
      },
      setResizable,
      deviceScale() {
        layout();
        scaleShown = deviceScale();
        return scaleShown;
      },
      show,
      create: createControl,
      destroy: destroyControl,
      place(id, left, top, width, height) {
        const control = controls.get(id);
        if (!control) return;
        control.place = [left, top, width, height];
        placeControl(control);
      },
      setString,
      setNumber,
      // The form's canvas for a control: the control with the focus loses it.
      focus(id) {
        const control = controls.get(id);
        if (control) control.focus.focus({ preventScroll: true });
        else if (id === FormCanvas && form.contains(document.activeElement)) document.activeElement.blur();
      },
      focused: focusedControl,
      wait(milliseconds) {
        formsPage.waits += 1;
        formsPage.waiting = true;
        if (Number.isFinite(milliseconds)) formsPage.lastPause = milliseconds;
        return new Promise((resolve) => {
          let timer = null;
          wakeProgram = () => {
            clearTimeout(timer);
            formsPage.waiting = false;
            resolve();
          };
          if (Number.isFinite(milliseconds)) timer = setTimeout(wake, Math.max(0, milliseconds));
        });
      },
      yieldTurn() {
        return new Promise((resolve) => {
          turnsWaiting.push(resolve);
          turns.port2.postMessage(0);
        });
      },
      ended() {
        formsPage.ended = true;
        ended.hidden = false;
        document.getElementById('restart').focus();
        return new Promise((resolve) => { restartProgram = resolve; });
      },
    },
    onRuntimeInitialized() {
      ready = true;
      form.style.setProperty('--focus-colour', cssColour(Module._formsFocusMarkColour()));
      relayout();
    },
  };

  window.addEventListener('error', programStopped);
  window.addEventListener('unhandledrejection', programStopped);
  window.addEventListener('keydown', onKeyDown, true);
  canvas.addEventListener('pointerdown', onPointerDown);
  canvas.addEventListener('pointermove', onPointerMove);
  canvas.addEventListener('pointerup', onPointerUp);
  canvas.addEventListener('pointercancel', onPointerUp);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  for (const edge of edges) {
    edge.addEventListener('pointerdown', onEdgeDown);
    edge.addEventListener('pointermove', onEdgeMove);
    edge.addEventListener('pointerup', onEdgeUp);
    edge.addEventListener('pointercancel', onEdgeUp);
    edge.addEventListener('contextmenu', (event) => event.preventDefault());
  }
  document.getElementById('restart').addEventListener('click', restart);
})();
