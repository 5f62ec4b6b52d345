// The page around Korvel's canvas: it chooses the game (the demo, a zip the
// page links to with ?game=NAME.zip on the same site, or one the player
// opens or drops), keeps the saved games in the browser's storage, starts
// the sound on the player's first key or click, and says on the page what
// went wrong when something does.
'use strict';

(function () {
  var HOME = '/home/web_user';        // emscripten's home folder: ~/.korvel and ~/.config/korvel below it
  var OPENED = HOME + '/.korvel-opened';  // the zip the player opened last, kept for the reload that plays it
  var GAMES = '/games';
  var LARGEST_ZIP = 64 * 1024 * 1024; // no AGI game comes near; the zip reader bounds each member as well

  var messageBox = document.getElementById('message');
  var canvas = document.getElementById('canvas');
  var errorLines = [];
  var storageWorks = true;

  function say(text, isError) {
    messageBox.textContent = text;
    messageBox.className = isError ? 'error' : '';
    if (isError) window.korvelPage.error = text;
  }

  // What the tests read: the state of the run, its first frame, the errors.
  window.korvelPage = { state: 'loading', error: '', firstFrameMs: 0, exitStatus: null };

  // The largest whole scale that fits, with square pixels, or the one
  // chosen on the settings screen (Scale= in the settings) as far as it
  // fits; full screen takes the largest. The black stage around it is the
  // letterbox.
  var stage = document.getElementById('stage');
  var chosenScale = 0;
  function fitCanvas() {
    var fits = Math.max(1, Math.floor(Math.min(stage.clientWidth / 320, stage.clientHeight / 200)));
    var scale = chosenScale && !document.fullscreenElement ? Math.min(chosenScale, fits) : fits;
    canvas.style.width = 320 * scale + 'px';
    canvas.style.height = 200 * scale + 'px';
  }
  window.addEventListener('resize', fitCanvas);
  document.addEventListener('fullscreenchange', fitCanvas);
  fitCanvas();

  // The settings screen asks on the player's key, which the browser still
  // counts as a gesture; should it refuse, the next key or click asks again.
  var fullscreenAsked = null;
  function setFullscreen(on) {
    fullscreenAsked = null;
    if (on === !!document.fullscreenElement) return;
    var asked = on ? stage.requestFullscreen() : document.exitFullscreen();
    if (asked && asked.catch) asked.catch(function () { fullscreenAsked = on; });
  }
  ['keydown', 'mousedown'].forEach(function (type) {
    document.addEventListener(type, function () {
      if (fullscreenAsked !== null) setFullscreen(fullscreenAsked);
    }, { capture: true });
  });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // Browsers let a page play sound only after a gesture.
  function startSound() {
    if (Module.korvelAudio) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      Module.korvelAudio = new Context({ sampleRate: 22050 });
    } catch (e) {
      Module.korvelAudio = new Context();
    }
    Module.korvelAudio.resume().then(function () {
      document.getElementById('sound-note').hidden = true;
    });
  }
  ['keydown', 'mousedown', 'touchstart'].forEach(function (type) {
    document.addEventListener(type, startSound, { capture: true });
  });

  // Saved games and settings are written to a temporary file renamed over
  // the old one: the rename of a finished file is when storage is synced.
  var syncing = false, syncAgain = false;
  function syncStorage() {
    if (!storageWorks) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) say('Saved games cannot be kept in this browser (its storage is full or refused): ' + error, true);
      if (syncAgain) { syncAgain = false; syncStorage(); }
    });
  }
  function watchRenames() {
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      if (String(to).indexOf(HOME + '/') === 0) syncStorage();
      return result;
    };
  }

  function fileName(path) { return String(path).replace(/^.*[\/\\]/, ''); }
  // A name that stays a name in the file system: no folders, no dot files.
  function safeName(name) {
    var plain = fileName(name).replace(/[^A-Za-z0-9._ -]/g, '_').replace(/^\.+/, '');
    return plain || 'game.zip';
  }

  function writeGame(name, bytes) {
    if (bytes.length > LARGEST_ZIP) throw new Error(name + ' is ' + Math.round(bytes.length / 1048576) +
                                                    ' MB, larger than any game Korvel plays (64 MB at most)');
    try { FS.mkdir(GAMES); } catch (e) {}
    var path = GAMES + '/' + safeName(name);
    FS.writeFile(path, bytes);
    return path;
  }

  function play(path, what) {
    window.korvelPage.state = 'running';
    window.korvelPage.game = what;
    say(what === 'the demo' ? 'Playing Lantern Hill, the demo game' : 'Playing ' + what, false);
    errorLines = [];
    Module.callMain([path]);
  }

  // ?game= names a zip on this same site; anything else is refused.
  function linkedGame(value) {
    var url;
    try { url = new URL(value, location.href); } catch (e) { return Promise.reject(new Error('?game= is not a URL: ' + value)); }
    if (url.origin !== location.origin) {
      return Promise.reject(new Error('?game= must name a file on this site (' + location.origin + '), not ' + url.origin));
    }
    say('Fetching ' + fileName(url.pathname) + '...', false);
    return fetch(url.href, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('Could not fetch ' + fileName(url.pathname) + ': ' + response.status + ' ' + response.statusText);
      var length = Number(response.headers.get('Content-Length') || 0);
      if (length > LARGEST_ZIP) throw new Error(fileName(url.pathname) + ' is larger than any game Korvel plays (64 MB at most)');
      return response.arrayBuffer();
    }, function (error) {
      throw new Error('Could not fetch ' + fileName(url.pathname) + ': ' + error.message);
    }).then(function (buffer) {
      return writeGame(fileName(url.pathname), new Uint8Array(buffer));
    });
  }

  function chooseGame() {
    var params = new URLSearchParams(location.search);
    if (params.get('game')) {
      var name = fileName(params.get('game'));
      linkedGame(params.get('game')).then(function (path) { play(path, name); }, function (error) {
        window.korvelPage.state = 'failed';
        say(error.message, true);
      });
      return;
    }
    if (params.get('opened')) {
      var opened = OPENED + '/' + safeName(params.get('opened'));
      if (FS.analyzePath(opened).exists) { play(opened, fileName(opened)); return; }
      say(safeName(params.get('opened')) + ' is no longer in this browser\'s storage: open it again', true);
      window.korvelPage.state = 'failed';
      return;
    }
    play('/korvel/demo', 'the demo');
  }

  function removeAll(path) {
    FS.readdir(path).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var full = path + '/' + name;
      if (FS.isDir(FS.stat(full).mode)) {
        removeAll(full);
        FS.rmdir(full);
      } else {
        FS.unlink(full);
      }
    });
  }

  function tooLarge(name, size) {
    say(name + ' is ' + Math.round(size / 1048576) + ' MB, larger than any game Korvel plays (64 MB at most)', true);
  }

  // A game opened by the player (a zip, or a folder's files with their
  // paths below it) is kept in storage and played after a reload, so every
  // game starts in a fresh interpreter.
  function keepOpened(name, files) {
    if (!storageWorks) { say('This browser keeps nothing for the page: ' + name + ' cannot be opened here', true); return; }
    Promise.all(files.map(function (file) { return file.data.arrayBuffer(); })).then(function (buffers) {
      try { FS.mkdir(OPENED); } catch (e) {}
      removeAll(OPENED);
      files.forEach(function (file, i) {
        var path = OPENED, parts = file.path.split('/').map(safeName);
        parts.slice(0, -1).forEach(function (part) {
          path += '/' + part;
          try { FS.mkdir(path); } catch (e) {}
        });
        FS.writeFile(path + '/' + parts[parts.length - 1], new Uint8Array(buffers[i]));
      });
      syncing = false;
      FS.syncfs(false, function (error) {
        if (error) { say('This browser refused to keep ' + name + ': ' + error, true); return; }
        location.href = location.pathname + '?opened=' + encodeURIComponent(name);
      });
    }, function (error) { say('Could not read ' + name + ': ' + error.message, true); });
  }

  function openZip(file) {
    if (!file) return;
    if (file.size > LARGEST_ZIP) { tooLarge(file.name, file.size); return; }
    keepOpened(safeName(file.name), [{ path: safeName(file.name), data: file }]);
  }

  // A folder comes as its files, each with its path from the folder's name.
  function openFolder(list) {
    var files = Array.prototype.slice.call(list);
    if (!files.length) return;
    var name = safeName(files[0].webkitRelativePath.split('/')[0]);
    var size = files.reduce(function (sum, file) { return sum + file.size; }, 0);
    if (size > LARGEST_ZIP) { tooLarge(name, size); return; }
    keepOpened(name, files.map(function (file) { return { path: file.webkitRelativePath, data: file }; }));
  }
  document.getElementById('open-folder').addEventListener('change', function (event) {
    openFolder(event.target.files);
  });
  document.getElementById('open-game').addEventListener('change', function (event) {
    openZip(event.target.files[0]);
  });
  document.addEventListener('dragover', function (event) {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', function () { document.body.classList.remove('dropping'); });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    document.body.classList.remove('dropping');
    if (event.dataTransfer.files.length) openZip(event.dataTransfer.files[0]);
  });

  // The saved games of every game, to download, and an upload into the
  // folder of the game playing now (the folder its last save went to).
  function saveFiles() {
    var root = HOME + '/.korvel', found = [];
    if (!FS.analyzePath(root).exists) return found;
    FS.readdir(root).forEach(function (game) {
      if (game === '.' || game === '..') return;
      var folder = root + '/' + game;
      if (!FS.isDir(FS.stat(folder).mode)) return;
      FS.readdir(folder).forEach(function (file) {
        if (/\.sav$/.test(file)) found.push({ game: game, file: file, path: folder + '/' + file,
                                               time: FS.stat(folder + '/' + file).mtime });
      });
    });
    return found;
  }
  function showSaves() {
    var list = document.getElementById('save-list');
    list.textContent = '';
    var files = saveFiles();
    if (!files.length) list.textContent = 'No saved games yet.';
    files.forEach(function (save) {
      var item = document.createElement('li');
      var link = document.createElement('a');
      link.textContent = save.game + '/' + save.file;
      link.href = URL.createObjectURL(new Blob([FS.readFile(save.path)], { type: 'application/octet-stream' }));
      link.download = save.file;
      item.appendChild(link);
      list.appendChild(item);
    });
    document.getElementById('saves').hidden = false;
  }
  document.getElementById('saves-button').addEventListener('click', showSaves);
  document.getElementById('saves-close').addEventListener('click', function () {
    document.getElementById('saves').hidden = true;
    canvas.focus();
  });
  document.getElementById('upload-save').addEventListener('change', function (event) {
    var file = event.target.files[0];
    if (!file) return;
    if (!/^\d{8}\.sav$|^autosave\.sav$/.test(file.name)) {
      say(file.name + ' is not a saved game\'s name (such as 00000001.sav)', true);
      return;
    }
    var files = saveFiles();
    if (!files.length) { say('Save once in this game first, so Korvel knows its folder', true); return; }
    files.sort(function (a, b) { return b.time - a.time; });
    file.arrayBuffer().then(function (buffer) {
      var temporary = HOME + '/.korvel/' + files[0].game + '/.upload.tmp';
      FS.writeFile(temporary, new Uint8Array(buffer));
      FS.rename(temporary, HOME + '/.korvel/' + files[0].game + '/' + file.name);
      say(file.name + ' is now a saved game of ' + files[0].game, false);
      showSaves();
    });
  });

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); errorLines.push(text); },
    korvelSetScale: function (scale) {
      chosenScale = scale;
      fitCanvas();
    },
    korvelSetFullscreen: setFullscreen,
    onFrameShown: function () {
      if (!window.korvelPage.firstFrameMs) window.korvelPage.firstFrameMs = performance.now();
    },
    preRun: [function () {
      try { FS.mkdir(HOME); } catch (e) {}  // emscripten makes it; an older one did not
      FS.mount(IDBFS, {}, HOME);
      watchRenames();
      addRunDependency('korvel-storage');
      FS.syncfs(true, function (error) {
        if (error) {
          storageWorks = false;
          say('This browser keeps nothing for the page (private browsing?): saved games last until it closes', true);
        }
        removeRunDependency('korvel-storage');
      });
    }],
    onRuntimeInitialized: chooseGame,
    onExit: function (status) {
      window.korvelPage.state = 'ended';
      window.korvelPage.exitStatus = status;
      var last = errorLines.filter(function (line) { return /^korvel: /.test(line); }).pop();
      if (status !== 0 && last) say(last.replace(/^korvel: \/games\//, ''), true);
      else say('The game has ended: reload the page to play again', false);
    },
    onAbort: function (what) {
      window.korvelPage.state = 'failed';
      say('Korvel stopped: ' + what + ' (reload the page to try again)', true);
    },
  };
  window.addEventListener('error', function (event) {
    if (window.korvelPage.state === 'loading') say('Korvel could not be loaded: ' + event.message, true);
  });
})();
