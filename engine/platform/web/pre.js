// The page's side of the game, run before it starts: the command line from the page's address,
// the saved folder kept in the browser's storage, and a few calls for the page's own scripts.

// Options the address may give, as ?seed=3&board=boards/tower.txt&verbose. Those that name a
// file are fetched from the page's own site and handed to the game as a file of the page.
var pageOptions = ['seed', 'quick-play', 'board', 'match-script', 'dev', 'verbose', 'log-time', 'adverts'];
var pageFileOptions = ['board', 'match-script'];

Module['arguments'] = Module['arguments'] || [];
Module['preRun'] = Module['preRun'] || [];

Module['preRun'].push(function () {
  // The saved folder lives in IndexedDB: read it back before the game starts.
  FS.mkdir('/saved');
  FS.mount(IDBFS, {}, '/saved');
  addRunDependency('saved folder');
  FS.syncfs(true, function (err) {
    if (err) console.warn('chromafall: the saved progress could not be read back (' + err + '); starting afresh');
    removeRunDependency('saved folder');
  });

  var query = new URLSearchParams(window.location.search);
  FS.mkdir('/page-files');
  query.forEach(function (value, name) {
    if (pageOptions.indexOf(name) < 0) {
      console.warn('chromafall: the address option "' + name + '" is not one the page takes; ignored');
      return;
    }
    if (pageFileOptions.indexOf(name) < 0) {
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

// The game calls this after each finished write into /saved: one syncfs is one IndexedDB
// transaction, so the storage holds the files before the write or after it. Writes that come
// while a copy is under way are taken by one more copy after it.
var storing = false, storeAgain = false;
Module['storedCopies'] = 0;
Module['storeSavedFiles'] = function () {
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

// The game's state as JSON (score, gold, screen, ...), for the browser test.
Module['chromafallState'] = function () {
  return JSON.parse(UTF8ToString(Module['_chromafall_state']()));
};

// Leaving the page (reload, back, a closed tab) may give the game no further frame: what is not
// saved yet is written now.
window.addEventListener('pagehide', function () {
  if (Module['_chromafall_flush']) Module['_chromafall_flush']();
});
