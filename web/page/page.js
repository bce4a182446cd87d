// The page around the game: its arguments, the loading line, one tab playing
// at a time, and the worker that keeps the files for a visit without a network.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var progress = document.getElementById('progress');
  var busy = document.getElementById('busy');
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
  // A developer's harness driving the browser (the frame benchmark) may name
  // more arguments before the page runs; nothing a visit brings (its address
  // least of all) reaches the command line.
  if (Array.isArray(window.presidiumExtraArguments)) {
    Module.arguments = Module.arguments.concat(window.presidiumExtraArguments.map(String));
  }
  window.addEventListener('error', function (e) {
    if (!window.presidiumStarted) fail('The game could not start: ' + e.message);
  });
  if (typeof WebAssembly !== 'object') {
    fail('This browser cannot run the game (no WebAssembly).');
    return;
  }

  // The program itself: loaded only once this tab is the one that plays.
  var started = false;
  function start() {
    if (started) return;
    started = true;
    busy.hidden = true;
    status.style.display = '';
    var script = document.createElement('script');
    script.src = 'presidium.js';
    script.async = true;
    document.body.appendChild(script);
  }
  // Another tab (or the installed app) of this site is playing: this one
  // loads nothing of the game and so writes nothing over the other's saves.
  // It starts by itself once the other one is closed.
  function refuse() {
    status.style.display = 'none';
    busy.hidden = false;
    window.presidiumRefused = true;
  }

  // One tab at a time: the browser's lock on the game, held as long as the
  // page lives and let go when it is closed. Where there are no locks (a page
  // that is not a secure one), the tabs ask each other over a channel: a
  // playing tab answers, and says when it goes.
  var LOCK = 'presidium-game';
  if (navigator.locks && navigator.locks.request) {
    var forever = function () { return new Promise(function () {}); };
    navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
      if (lock) {
        start();
        return forever();
      }
      refuse();
      return navigator.locks.request(LOCK, function () {
        start();
        return forever();
      });
    }).catch(function (e) {
      console.warn('Presidium: no lock between tabs (' + e + ')');
      start();
    });
  } else if (typeof BroadcastChannel === 'function') {
    var channel = new BroadcastChannel(LOCK);
    var playing = false;
    var waiting = true;
    channel.onmessage = function (e) {
      var what = e.data && e.data.what;
      if (what === 'who plays?' && playing) channel.postMessage({ what: 'playing' });
      if (what === 'playing' && waiting) {
        waiting = false;
        refuse();
      }
      if (what === 'closed' && !playing && !started) {
        playing = true;
        start();
      }
    };
    channel.postMessage({ what: 'who plays?' });
    setTimeout(function () {
      if (!waiting) return;
      waiting = false;
      playing = true;
      start();
    }, 300);
    window.addEventListener('pagehide', function () {
      if (playing) channel.postMessage({ what: 'closed' });
    });
  } else {
    start();
  }

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('Presidium: no offline copy: ' + e);
      });
    });
  }
})();
