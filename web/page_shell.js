'use strict';
// What every page of the suite does around its program, whatever the program: the bar's
// buttons (full screen, copy the picture, help) and its status line, the layout again
// when the window, the full screen or the screen's pixel ratio changes, and no pinch
// zoom, page drag or text selection (but in the help, and where `selectable` says).
// pageShell({ canvas, pictureName, layout, selectable }) wires them and gives the page
// { copyPicture, openHelp, toggleFullscreen, showStatus }.
function pageShell(options) {
  const { canvas, pictureName, layout } = options;
  const selectable = options.selectable || (() => false);
  const status = document.getElementById('status');
  const helpDialog = document.getElementById('helpDialog');
  const fullscreenButton = document.getElementById('fullscreen');

  function showStatus(text) {
    status.textContent = text;
    clearTimeout(showStatus.timer);
    showStatus.timer = setTimeout(() => { status.textContent = ''; }, 4000);
  }

  function savePicture() {
    const link = document.createElement('a');
    link.href = canvas.toDataURL('image/png');
    link.download = pictureName() + '.png';
    link.click();
  }

  // The picture as shown, at the zoom and the screen's pixel ratio, as a PNG.
  function copyPicture() {
    if (!navigator.clipboard || !navigator.clipboard.write || typeof ClipboardItem === 'undefined') {
      savePicture();
      showStatus('このブラウザーではコピーできないので、画像として保存しました。');
      return;
    }
    const png = new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
    navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]).then(
      () => showStatus('絵をコピーしました。'),
      () => {
        savePicture();
        showStatus('コピーできなかったので、画像として保存しました。');
      });
  }

  function openHelp() {
    if (!helpDialog.open) helpDialog.showModal();
  }

  function isFullscreen() {
    return !!(document.fullscreenElement || document.webkitFullscreenElement);
  }

  function toggleFullscreen() {
    const page = document.documentElement;
    if (isFullscreen()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    const request = page.requestFullscreen || page.webkitRequestFullscreen;
    if (!request) return;
    const result = request.call(page);
    if (result && result.catch) result.catch(() => showStatus('全画面にできませんでした。'));
  }

  function onFullscreenChange() {
    fullscreenButton.textContent = isFullscreen() ? '全画面をやめる' : '全画面';
    layout();
  }

  // A browser zoom or a move to another screen changes the pixel ratio.
  function watchPixelRatio() {
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    const changed = () => {
      query.removeEventListener('change', changed);
      layout();
      watchPixelRatio();
    };
    query.addEventListener('change', changed);
  }


  document.getElementById('copy').addEventListener('click', copyPicture);
  document.getElementById('help').addEventListener('click', openHelp);
  fullscreenButton.addEventListener('click', toggleFullscreen);
  if (!document.documentElement.requestFullscreen && !document.documentElement.webkitRequestFullscreen)
    fullscreenButton.hidden = true;
  document.addEventListener('fullscreenchange', onFullscreenChange);
  document.addEventListener('webkitfullscreenchange', onFullscreenChange);
  window.addEventListener('resize', layout);
  window.addEventListener('wheel', (event) => { if (event.ctrlKey) event.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', (event) => event.preventDefault());
  document.addEventListener('touchmove', (event) => {
    if (!helpDialog.contains(event.target)) event.preventDefault();
  }, { passive: false });
  document.addEventListener('selectstart', (event) => {
    if (!helpDialog.contains(event.target) && !selectable(event.target)) event.preventDefault();
  });
  document.addEventListener('dragstart', (event) => event.preventDefault());
  watchPixelRatio();

  return { copyPicture, openHelp, toggleFullscreen, showStatus };
}
