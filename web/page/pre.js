// Runs inside the game's script, before the program: the saved data folder in
// the browser's storage, its writing back, and sound that starts on the first
// touch (browsers keep audio silent until the player does something).

// The data folder /save is kept in IndexedDB. It is read in before the
// program starts; if it cannot be read, nothing is written back to it either,
// so a passing failure never replaces the saved game with a fresh one.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('presidium-saved-data');
  FS.syncfs(true, function (err) {
    if (err) {
      Module.presidiumSaveBroken = true;
      console.error('Presidium: the saved game could not be read from this browser\'s storage (' + err +
                    '); this visit plays without saving.');
    }
    removeRunDependency('presidium-saved-data');
  });
});

// Writes the folder back: one write at a time, and requests made while one
// runs are joined into a single write after it.
Module.presidiumKeepSaved = (function () {
  var running = false;
  var again = false;
  function keep() {
    // While the page goes, presidiumWriteNow writes: a full write begun then
    // would only hold the browser's storage, and the page's last write would
    // wait behind it and go with the page.
    if (Module.presidiumSaveBroken || Module.presidiumLeaving) return;
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('Presidium: the game could not be saved in this browser\'s storage: ' + err);
      if (again) {
        again = false;
        keep();
      }
    });
  }
  return keep;
})();

// The files of the folder's top level (the store and its log among them),
// put into the browser's storage in one transaction issued at once: a page
// being left gets no second turn of its event loop, which the full write
// above needs before it writes anything.
Module.presidiumWriteNow = function () {
  var db = IDBFS.dbs && IDBFS.dbs['/save'];
  if (Module.presidiumSaveBroken || !db) return false;
  try {
    var store = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite').objectStore(IDBFS.DB_STORE_NAME);
    FS.readdir('/save').forEach(function (name) {
      var path = '/save/' + name;
      var stat = FS.stat(path);
      if (!FS.isFile(stat.mode)) return;
      var node = FS.lookupPath(path).node;
      store.put({ 'timestamp': stat.mtime, 'mode': stat.mode, 'contents': MEMFS.getFileDataAsTypedArray(node) }, path);
    });
    return true;
  } catch (e) {
    console.error('Presidium: the game could not be saved in this browser\'s storage: ' + e);
    return false;
  }
};

// Hidden or left: the game saves at once (no frame may follow), and the
// folder goes back at once too.
(function () {
  function hidden() {
    Module.presidiumLeaving = true;
    try {
      if (Module.calledRun && Module._presidium_page_hidden) Module._presidium_page_hidden();
    } finally {
      Module.presidiumLeaving = false;
    }
    if (!Module.presidiumWriteNow()) Module.presidiumKeepSaved();
  }
  function shown() {
    if (Module.calledRun && Module._presidium_page_shown) Module._presidium_page_shown();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      hidden();
    } else {
      shown();
    }
  });
  window.addEventListener('pagehide', hidden);
  // A reload or a link followed: the browser drops a write begun in pagehide
  // with the old page, but keeps one begun here, while the page still lives.
  // Should the page stay after all, the game plays on.
  window.addEventListener('beforeunload', function () {
    hidden();
    setTimeout(function () {
      if (document.visibilityState === 'visible') shown();
    }, 2000);
  });
})();

// SDL asks for this when it opens audio: the context is resumed on the first
// touch, click or key, as browsers allow.
function autoResumeAudioContext(ctx) {
  var events = ['touchstart', 'touchend', 'mousedown', 'pointerdown', 'keydown'];
  function resume() {
    if (ctx.state === 'suspended') ctx.resume();
    if (ctx.state === 'running' || ctx.state === 'closed') {
      events.forEach(function (e) { document.removeEventListener(e, resume, true); });
    }
  }
  events.forEach(function (e) { document.addEventListener(e, resume, true); });
}
