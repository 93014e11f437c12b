// The page around the game: its command line from the address's query, the portrait view
// letterboxed into the window, the status line, the offline cache, and window.updraft for the
// player's tools and the tests.
(function () {
  'use strict';
  performance.mark('updraft:page');
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var query = new URLSearchParams(location.search);

  // The query's parameters that mean a flag of the desktop's command line.
  var args = ['--data', '/data', '--data-dir', '/save'];
  [['seed', '--seed'], ['screen', '--screen'], ['ads', '--ads'], ['fps', '--fps'], ['renderer', '--renderer']]
    .forEach(function (p) { if (query.has(p[0])) args.push(p[1], query.get(p[0])); });
  var on = function (name) { var v = query.get(name); return v !== null && v !== '0' && v !== 'false'; };
  if (on('autoplay')) args.push('--autoplay');
  if (query.has('script')) args.push('--script', '/script.txt');

  // The game's view is 9:16: as large as the window allows, centred, with bars where the shapes differ.
  function layout() {
    var w = window.innerWidth, h = window.innerHeight;
    var cw = Math.min(w, h * 9 / 16), ch = cw * 16 / 9;
    canvas.style.width = Math.floor(cw) + 'px';
    canvas.style.height = Math.floor(ch) + 'px';
  }
  layout();
  window.addEventListener('resize', layout, true);

  function fail(text) {
    status.textContent = text;
    status.className = 'error';
  }

  // The game's code is fetched and compiled from here on, while updraft.js (which would otherwise
  // ask for it only once it has itself been read) and the data download and are read. It is
  // compiled as it streams in, which also lets the browser keep the compiled code for the next
  // visit; a server that does not call the file application/wasm cannot have it streamed, and
  // the file is compiled once whole instead.
  var compiled = fetch('updraft.wasm', {credentials: 'same-origin'}).then(function (response) {
    if (!response.ok) throw new Error('updraft.wasm: ' + response.status + ' ' + response.statusText);
    var streams = WebAssembly.compileStreaming && /^application\/wasm\b/.test(response.headers.get('Content-Type') || '');
    return streams ? WebAssembly.compileStreaming(response)
                   : response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  });
  compiled.then(function () { performance.mark('updraft:compiled'); }, function () {});

  var firstFrame = null, firstFrameWaiters = [], frameTimes = [];
  var Module = window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [],
    print: function (text) { console.log(text); },
    // The game's log: its error lines are console errors, the rest is information.
    printErr: function (text) {
      if (/^\[(info|warn|warning)\]/.test(text)) console.log(text); else console.error(text);
    },
    setStatus: function (text) { if (text) status.textContent = text; },
    onAbort: function (what) { fail('The game stopped: ' + what); },
    // The module compiled above, instantiated with the imports updraft.js gives.
    instantiateWasm: function (imports, receiveInstance) {
      compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          performance.mark('updraft:instantiated');
          receiveInstance(instance, module);
        });
      }).catch(function (e) { fail('The game could not be loaded: ' + (e && e.message || e)); });
      return {};
    },
    onRuntimeInitialized: function () { performance.mark('updraft:runtime'); },
    quit: function (code) { if (code) fail('The game ended with status ' + code + ' (see the console)'); },
    // Milliseconds of each of the last frames the game ran (its step: input, game, drawing).
    onFrameTime: function (ms) {
      frameTimes.push(ms);
      if (frameTimes.length > 1200) frameTimes.splice(0, frameTimes.length - 1200);
    },
    // Called by the game after it showed its first picture.
    onFirstFrame: function () {
      status.style.display = 'none';
      performance.mark('updraft:first-frame');
      firstFrame = performance.now();  // from the start of the page's navigation
      firstFrameWaiters.forEach(function (f) { f(firstFrame); });
    },
  };

  // A script of the desktop's headless runs, given by address (?script=PATH), played as there.
  if (query.has('script')) {
    Module.preRun.push(function () {
      addRunDependency('updraft-script');
      fetch(query.get('script')).then(function (r) {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.text();
      }).then(function (text) {
        FS.writeFile('/script.txt', text);
      }).catch(function (e) {
        fail('The script ' + query.get('script') + ' could not be read: ' + e.message);
        FS.writeFile('/script.txt', '');
      }).finally(function () { removeRunDependency('updraft-script'); });
    });
  }

  window.updraft = {
    // The state dump, as the desktop's --dump writes it (a JSON string).
    dump: function () { return Module.ccall('updraft_dump', 'string', [], []); },
    // Where the named active object is, as a script's tap finds it: [x, y] in fractions of the
    // game's view, or null.
    find: function (name) {
      var at = Module.ccall('updraft_find', 'string', ['string'], [name]);
      return at ? at.split(' ').map(Number) : null;
    },
    // A file the game wrote (a script's dump), as text; null when absent.
    file: function (name) {
      try { return FS.readFile(name, {encoding: 'utf8'}); } catch (e) { return null; }
    },
    // The start's steps: milliseconds from the page's start to each updraft:NAME mark reached so
    // far (page, compiled, instantiated, runtime, main, platform, window, launched, first-frame).
    marks: function () {
      var out = {};
      performance.getEntriesByType('mark').forEach(function (m) {
        if (m.name.indexOf('updraft:') === 0) out[m.name.slice(8)] = m.startTime;
      });
      return out;
    },
    // Milliseconds from the page's start to the game's first picture (a promise).
    firstFrame: function () {
      return new Promise(function (resolve) { if (firstFrame !== null) resolve(firstFrame); else firstFrameWaiters.push(resolve); });
    },
    // The bytes of a file of the save directory ("levelData.dat"), as the desktop keeps it; null when absent.
    saveFile: function (name) {
      try { return FS.readFile('/save/' + name); } catch (e) { return null; }
    },
    saveFiles: function () {
      try { return FS.readdir('/save').filter(function (n) { return n[0] !== '.'; }); } catch (e) { return []; }
    },
    // Whether a write is still on its way to IndexedDB.
    savesPending: function () { return !!(Module.updraftSavesPending && Module.updraftSavesPending()); },
    storage: function () { return Module.updraftStorage; },
    // The game's recent frame times in milliseconds, oldest first, and the wasm heap in bytes.
    frameTimes: function () { return frameTimes.slice(); },
    heapBytes: function () { return Module.HEAP8 ? Module.HEAP8.buffer.byteLength : 0; },
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:' && !on('nosw')) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('updraft: no offline copy: ' + e); });
    });
  }
})();
