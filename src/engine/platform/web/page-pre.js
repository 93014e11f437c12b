// Runs in the page before the game's main: the save directory in IndexedDB, the video driver, and
// the first touch that lets the sound start. Loaded with emcc --pre-js.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preInit = Module.preInit || [];
if (typeof Module.preInit === 'function') Module.preInit = [Module.preInit];
Module.updraftStorage = 'starting';

// The save directory: IndexedDB through IDBFS, loaded before main and written back after every
// change (the engine replaces files by renaming a finished temporary over them, and removes some),
// so the bytes kept are the desktop's. Where the page may not keep anything (a private window, a
// browser without IndexedDB) the directory is made read-only: the game's trial write fails and it
// shows its notice that progress will not be kept. It is read as soon as the page's script has
// been read (preInit), while the game's code is still compiling, so that main waits for both at
// once rather than for one after the other.
Module.preInit.push(function () {
  ENV.SDL_VIDEODRIVER = 'emscripten';
  var dir = '/save';
  FS.mkdir(dir);
  function unavailable(why) {
    Module.updraftStorage = 'unavailable: ' + why;
    FS.chmod(dir, 365 /* 0555 */);
  }
  if (typeof indexedDB === 'undefined') { unavailable('no IndexedDB'); return; }
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (e) { unavailable(String(e)); return; }
  addRunDependency('updraft-save');
  FS.syncfs(true, function (err) {
    if (err) {
      try { FS.unmount(dir); } catch (e) {}
      unavailable(String(err));
    } else {
      Module.updraftStorage = 'indexeddb';
      watchWrites(dir);
    }
    removeRunDependency('updraft-save');
  });
});

function watchWrites(dir) {
  var syncing = false, again = false;
  function sync() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('updraft: saving to IndexedDB failed: ' + err);
      if (again) { again = false; sync(); }
      else if (Module.onSaved) Module.onSaved();
    });
  }
  function inside(path) { return path === dir || path.indexOf(dir + '/') === 0; }
  // Every change the engine makes ends in a rename (a finished write) or an unlink.
  var rename = FS.rename, unlink = FS.unlink;
  FS.rename = function (from, to) {
    var result = rename.apply(FS, arguments);
    if (inside(to)) sync();
    return result;
  };
  FS.unlink = function (path) {
    var result = unlink.apply(FS, arguments);
    if (inside(path)) sync();
    return result;
  };
  Module.updraftSavesPending = function () { return syncing || again; };
}

// Browsers start sound only after a gesture on the page: the first touch, click or key resumes
// the audio context SDL opened suspended.
(function () {
  function unlock() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'running') {
      ['touchend', 'mousedown', 'keydown'].forEach(function (t) { window.removeEventListener(t, unlock, true); });
    }
  }
  ['touchend', 'mousedown', 'keydown'].forEach(function (t) { window.addEventListener(t, unlock, true); });
})();
