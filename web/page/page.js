// The page around the game: its arguments, the loading line, and the worker
// that keeps the files for a visit without a network.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var progress = document.getElementById('progress');
  var box = canvas.getBoundingClientRect();
  var size = Math.max(1, Math.round(box.width)) + 'x' + Math.max(1, Math.round(box.height));

  function fail(text) {
    status.className = 'failed';
    status.textContent = text;
    status.style.display = '';
  }

  window.Module = {
    canvas: canvas,
    arguments: ['--data-dir', '/save', '--size', size],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress.style.width = Math.round(100 * Number(m[1]) / Number(m[3])) + '%';
    },
    onRuntimeInitialized: function () {
      window.presidiumStarted = true;
      progress.style.width = '100%';
    },
    onFirstFrame: function () {
      window.presidiumFirstFrameMs = performance.now();
      status.style.display = 'none';
    },
    onAbort: function (what) { fail('The game stopped: ' + what + '. Reload the page to play on.'); },
  };
  window.addEventListener('error', function (e) {
    if (!window.presidiumStarted) fail('The game could not start: ' + e.message);
  });
  if (typeof WebAssembly !== 'object') fail('This browser cannot run the game (no WebAssembly).');

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('Presidium: no offline copy: ' + e);
      });
    });
  }
})();
