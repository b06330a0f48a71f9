// The page's side of the game, run before it starts: the command line from the page's address,
// the saved folder kept in the browser's storage, and a few calls for the page's own scripts.

// Options the address may give, as ?seed=3&board=boards/tower.txt&verbose. Those that name a
// file are fetched from the page's own site and handed to the game as a file of the page.
var pageOptions = ['seed', 'quick-play', 'board', 'match-script', 'dev', 'verbose', 'log-time', 'adverts',
                   'replay-best', 'bot', 'daily', 'date'];
var pageFileOptions = ['board', 'match-script'];
var bestRunFile = '/saved/best_run.txt';

Module['arguments'] = Module['arguments'] || [];

// The canvas is drawn at no more than one and a half device pixels a CSS pixel, and the browser
// scales it up. Measured in headless Chromium's software renderer on a phone of 844 × 390 at
// three device pixels a pixel, on a busy machine: 2532 × 1170 (three) drew 34 to 54 frames a
// second, 1688 × 780 (two) 47 to 60, 1266 × 585 (one and a half) 59 to 60, with the game's 60
// ticks each time. The game reads the ratio through devicePixelRatio, so that is what is capped;
// ?pixel-ratio=N sets another cap.
var pixelRatioCap = Number(new URLSearchParams(window.location.search).get('pixel-ratio')) || 1.5;
(function () {
  var own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
  var real = own && own.get ? function () { return own.get.call(window); } : (function (v) { return function () { return v; }; })(window.devicePixelRatio || 1);
  Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: function () { return Math.min(real(), pixelRatioCap); } });
})();
Module['preRun'] = Module['preRun'] || [];

Module['preRun'].push(function () {
  // The saved folder lives in IndexedDB: read it back before the game starts.
  FS.mkdir('/saved');
  FS.mount(IDBFS, {}, '/saved');
  addRunDependency('saved folder');
  FS.syncfs(true, function (err) {
    if (err) console.warn('chromafall: the saved progress could not be read back (' + err + '); starting afresh');
    restoreMirror();
    savedFolderReadDone();
    removeRunDependency('saved folder');
  });
  takeSavedFolder();

  var query = new URLSearchParams(window.location.search);
  FS.mkdir('/page-files');
  // ?best-run=FILE: a best run of this site (one recorded by the desktop game, say) taken into
  // the storage in place of the one kept, once the storage has been read back.
  var bestRunAsked = query.get('best-run');
  if (bestRunAsked !== null) {
    var bestUrl = new URL(bestRunAsked, window.location.href);
    if (bestUrl.origin !== window.location.origin) {
      console.warn('chromafall: best-run must be a file of this site, not ' + bestUrl.href + '; ignored');
    } else {
      addRunDependency('best run');
      var fetched = fetch(bestUrl.href).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.text();
      });
      savedFolderRead.then(function () { return fetched; }).then(function (text) {
        if (!takeBestRun(text, false)) console.warn('chromafall: ' + bestUrl.href + ' is not a best run; ignored');
      }).catch(function (e) {
        console.warn('chromafall: cannot fetch ' + bestUrl.href + ' for best-run: ' + e.message);
      }).finally(function () {
        removeRunDependency('best run');
      });
    }
  }
  query.forEach(function (value, name) {
    if (name === 'pixel-ratio' || name === 'best-run') return;  // the page's own (above)
    if (pageOptions.indexOf(name) < 0) {
      console.warn('chromafall: the address option "' + name + '" is not one the page takes; ignored');
      return;
    }
    // ?board=https://...: the leaderboard's server, which the game reaches through fetch.
    if (pageFileOptions.indexOf(name) < 0 || (name === 'board' && /^https?:\/\//.test(value))) {
      Module['arguments'].push('--' + name);
      if (value !== '') Module['arguments'].push(value);
      return;
    }
    var url = new URL(value, window.location.href);
    if (url.origin !== window.location.origin) {
      console.warn('chromafall: ' + name + ' must be a file of this site, not ' + url.href + '; ignored');
      return;
    }
    var local = '/page-files/' + name + '.txt';
    Module['arguments'].push('--' + name, local);
    addRunDependency(local);
    fetch(url.href).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function (data) {
      FS.writeFile(local, new Uint8Array(data));
    }).catch(function (e) {
      console.warn('chromafall: cannot fetch ' + url.href + ' for ' + name + ': ' + e.message);
    }).finally(function () {
      removeRunDependency(local);
    });
  });
});

// The saved files are kept twice. localStorage takes each one at once and whole, and a reload,
// the back button or a closed tab right after finds it (an IndexedDB transaction that the page's
// end cuts short is lost). IndexedDB takes the folder a moment later, in one transaction, and
// holds it where localStorage has no room or was cleared. On the way back a file's localStorage
// copy wins: it is never older than IndexedDB's.
var mirrorPrefix = 'chromafall:saved:';
var mirrored = {};  // path → the text last put into localStorage
var mirrorFailureTold = false;

function storage() {
  try { return window.localStorage; } catch (e) { return null; }
}

function restoreMirror() {
  var ls = storage();
  if (!ls) return;
  for (var i = 0; i < ls.length; i++) {
    var key = ls.key(i);
    if (key.indexOf(mirrorPrefix) !== 0) continue;
    var path = key.substring(mirrorPrefix.length);
    if (path.indexOf('/saved/') !== 0 || path.indexOf('..') >= 0) continue;
    var text = ls.getItem(key);
    var bytes = new Uint8Array(text.length);
    for (var j = 0; j < text.length; j++) bytes[j] = text.charCodeAt(j) & 0xff;
    var parts = path.split('/'), dir = '';
    for (var k = 1; k < parts.length - 1; k++) {
      dir += '/' + parts[k];
      try { FS.mkdir(dir); } catch (e) {}
    }
    FS.writeFile(path, bytes);
    mirrored[path] = text;
  }
}

function fileText(path) {
  var bytes = FS.readFile(path), text = '';
  for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return text;
}

// Every file of the folder that changed goes into localStorage now (synchronously), and the
// copies of files gone are removed.
function mirrorSavedFiles() {
  var ls = storage();
  if (!ls) return;
  var seen = {};
  (function walk(dir) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) return walk(path);
      seen[path] = true;
      var text = fileText(path);
      if (mirrored[path] === text) return;
      try {
        ls.setItem(mirrorPrefix + path, text);
        mirrored[path] = text;
      } catch (e) {
        // No room: IndexedDB's copy must win for this file, so the old one goes.
        try { ls.removeItem(mirrorPrefix + path); } catch (e2) {}
        delete mirrored[path];
        if (!mirrorFailureTold) console.warn('chromafall: ' + path + ' could not be kept in localStorage (' + e + '); IndexedDB keeps it');
        mirrorFailureTold = true;
      }
    });
  })('/saved');
  Object.keys(mirrored).forEach(function (path) {
    if (seen[path]) return;
    try { ls.removeItem(mirrorPrefix + path); } catch (e) {}
    delete mirrored[path];
  });
}

// The game calls this after each finished write into /saved: localStorage has it when this
// returns; one syncfs is one IndexedDB transaction, so that storage holds the files before the
// write or after it. Writes that come while a copy is under way are taken by one more copy.
var storing = false, storeAgain = false;
Module['storedCopies'] = 0;
Module['storeSavedFiles'] = function () {
  mirrorSavedFiles();
  Module['mirroredCopies'] = (Module['mirroredCopies'] || 0) + 1;
  if (storing) {
    storeAgain = true;
    return;
  }
  storing = true;
  FS.syncfs(false, function (err) {
    storing = false;
    if (err) console.warn('chromafall: saving into the browser storage failed (' + err + ')');
    else Module['storedCopies']++;
    if (storeAgain) {
      storeAgain = false;
      Module['storeSavedFiles']();
    }
  });
};

// One game per browser storage, as one game per save folder on a desktop: the first tab holds a
// Web Lock for as long as it lives. Another tab plays but saves nothing, says so, and waits for
// the lock; when the first tab is gone it takes over by starting afresh from the storage, as
// soon as it is not in a match.
Module['savedFolderHeld'] = true;
function takeSavedFolder() {
  if (!navigator.locks || !navigator.locks.request) return;  // no locks here: the storage is shared
  var keep = function () { return new Promise(function () {}); };  // held until the page ends
  addRunDependency('saved folder lock');
  navigator.locks.request('chromafall-saved', { ifAvailable: true }, function (lock) {
    if (lock) {
      removeRunDependency('saved folder lock');
      return keep();
    }
    Module['savedFolderHeld'] = false;
    if (Module['onSavedElsewhere']) Module['onSavedElsewhere'](true);
    removeRunDependency('saved folder lock');
    navigator.locks.request('chromafall-saved', function () {
      if (Module['onSavedElsewhere']) Module['onSavedElsewhere'](false);
      var inMatch = function () {
        try {
          var s = Module['chromafallState']().front_end;
          return s && ['playing', 'paused', 'dying', 'offer', 'game over', 'restarting'].indexOf(s.screen) >= 0;
        } catch (e) { return false; }
      };
      (function reloadWhenFree() {
        if (inMatch()) return setTimeout(reloadWhenFree, 250);
        window.location.reload();
      })();
      return keep();
    });
  });
}

// The best run, carried between the page and the desktop game: the same file in both, which
// plays the same match in both. Export gives it as a download; import takes a file's text in
// place of the one kept (saved, unless another tab has the storage) and starts the page afresh
// with it.
var savedFolderReadDone;
var savedFolderRead = new Promise(function (done) { savedFolderReadDone = done; });

function takeBestRun(text, andStore) {
  if (typeof text !== 'string' || text.indexOf('chromafall run ') !== 0) return false;
  FS.writeFile(bestRunFile, text);
  if (andStore && Module['savedFolderHeld']) Module['storeSavedFiles']();
  else if (Module['savedFolderHeld']) mirrorSavedFiles();
  return true;
}

Module['exportBestRun'] = function () {
  var text;
  try { text = FS.readFile(bestRunFile, { encoding: 'utf8' }); } catch (e) { return false; }
  var link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  link.download = 'chromafall-best-run.txt';
  document.body.appendChild(link);
  link.click();
  link.remove();
  return true;
};

Module['importBestRun'] = function (text) {
  if (!takeBestRun(text, true)) {
    console.warn('chromafall: that file is not a best run; nothing was taken');
    return false;
  }
  // The game reads its best run when it starts: start again once the storage has it.
  setTimeout(function () { window.location.reload(); }, 0);
  return true;
};

Module['hasBestRun'] = function () {
  try { return FS.stat(bestRunFile).size > 0; } catch (e) { return false; }
};

// The game's state as JSON (score, gold, screen, ...), for the browser test.
Module['chromafallState'] = function () {
  return JSON.parse(UTF8ToString(Module['_chromafall_state']()));
};

// For the browser test's measures, in CSS pixels: the widget a press at a point of the page
// reaches (its path, '' for none), and the UI texts of the last frame with their heights.
function cssPerCanvasPixel() {
  var c = Module['canvas'];
  return c.width > 0 ? c.clientWidth / c.width : 1;
}
Module['chromafallWidgetAt'] = function (x, y) {
  var k = cssPerCanvasPixel();
  return UTF8ToString(Module['_chromafall_widget_at'](x / k, y / k));
};
Module['chromafallTexts'] = function () {
  var k = cssPerCanvasPixel();
  return JSON.parse(UTF8ToString(Module['_chromafall_texts']())).map(function (t) {
    return { text: t.text, px: t.px * k };
  });
};

// Leaving the page (reload, back, a closed tab), hiding it or its freezing may give the game no
// further frame: what is not saved yet is written now.
function saveNow() {
  if (Module['_chromafall_flush']) Module['_chromafall_flush']();
}
window.addEventListener('pagehide', saveNow);  // also on a reload or a closed tab
document.addEventListener('freeze', saveNow);
// Hidden, the page gets no frame until it is shown again, when the hide and the return reach the
// game together: the game is told now, and its match waits in the pause window on return.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState !== 'hidden') return;
  if (Module['_chromafall_page_hidden']) Module['_chromafall_page_hidden']();
  saveNow();
});

// A phone held upright is asked to turn sideways (the page's own notice): the game stands as if
// hidden until it is turned back.
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(function () {
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  var tell = function () { Module['_chromafall_set_upright'](upright.matches ? 1 : 0); };
  upright.addEventListener('change', tell);
  tell();

  // The safe area (notches, rounded corners) in the canvas's own pixels: the touch controls keep
  // inside it.
  var probe = document.createElement('div');
  probe.style.cssText = 'position:fixed;inset:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(probe);
  var insets = function () {
    var c = Module['canvas'], st = getComputedStyle(probe);
    var k = c.clientWidth > 0 ? c.width / c.clientWidth : 1;
    Module['_chromafall_set_safe_insets'](parseFloat(st.paddingLeft) * k, parseFloat(st.paddingTop) * k,
                                          parseFloat(st.paddingRight) * k, parseFloat(st.paddingBottom) * k);
  };
  window.addEventListener('resize', function () { setTimeout(insets, 0); });
  insets();
});
