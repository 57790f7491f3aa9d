// Loads the game: checks what the browser can do, downloads and compiles the WebAssembly with a
// progress bar, hands the address's options over as arguments, and registers the offline cache.
(function () {
  'use strict';
  var build = self.CANNON_BUILD || { version: 'dev', sizes: {} };
  var query = new URLSearchParams(location.search);

  // The page speaks as the game does: the address's ?lang=, else the player's choice in the game's
  // settings, else the browser's language (Spanish for es-*, English otherwise).
  function storedLanguage() {
    try {
      var settings = JSON.parse(window.localStorage.getItem('cannon-run.settings') || '{}');
      return settings && typeof settings.language === 'string' ? settings.language : null;
    } catch (e) {
      return null;
    }
  }
  var allTexts = self.CANNON_TEXTS || {};
  var lang = query.get('lang') || storedLanguage() || (/^es(\b|[-_])/i.test(navigator.language || '') ? 'es' : 'en');
  if (!allTexts[lang]) lang = 'en';
  var texts = allTexts[lang] || {};
  function t(key) { return texts[key] || key; }
  document.documentElement.lang = lang;
  if (lang === 'es') document.getElementById('manifest').href = 'manifest-es.webmanifest';
  Array.prototype.forEach.call(document.querySelectorAll('[data-text]'), function (e) {
    e.textContent = t(e.getAttribute('data-text'));
  });
  Array.prototype.forEach.call(document.querySelectorAll('[data-text-content]'), function (e) {
    e.setAttribute('content', t(e.getAttribute('data-text-content')));
  });
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var loadingText = document.getElementById('loading-text');

  function showMessage(text, action) {
    loading.hidden = true;
    loading.style.display = 'none';
    document.getElementById('message-text').textContent = text;
    var button = document.getElementById('message-action');
    button.hidden = !action;
    if (action) button.onclick = action;
    document.getElementById('message').hidden = false;
    // A player on the keyboard presses it with Return or space.
    if (action) button.focus();
  }

  var page = {
    firstFrameAt: null,
    firstFrame: function () {
      page.firstFrameAt = performance.now();
      loading.style.display = 'none';
    },
    fatal: function (text) {
      showMessage(text);
    },
    quit: function () {
      showMessage(t('page.thanks'), function () { location.reload(); });
    },
    state: function () {
      return window.Module && Module.calledRun ? JSON.parse(Module.ccall('cannon_state', 'string', [], [])) : null;
    },
    // A replay file out as a download, and one in from the player's files, played in the game.
    exportReplay: function (base64, name) {
      var text = atob(base64);
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    },
    pickReplay: function () {
      var input = document.createElement('input');
      input.type = 'file';
      input.accept = '.replay,application/octet-stream';
      input.hidden = true;
      input.addEventListener('change', function () {
        var file = input.files && input.files[0];
        input.remove();
        if (!file) return;
        // One byte past the game's limit is enough for it to say the file is too large.
        file.slice(0, 4 * 1024 * 1024 + 1).arrayBuffer().then(function (buffer) {
          page.importReplay(new Uint8Array(buffer));
        }, function () {
          page.importReplay(null);
        });
      });
      document.body.appendChild(input);
      input.click();
    },
    /// Plays `bytes` (a Uint8Array) back in the game; '' when it plays, else why not (shown too).
    importReplay: function (bytes) {
      if (!window.Module || !Module.calledRun) return 'the game is not running';
      var text = '';
      if (bytes) {
        for (var i = 0; i < bytes.length; i += 32768) {
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
        }
      }
      // Not base64 at all when the file could not be read: the game says so.
      return Module.ccall('cannon_import_replay', 'string', ['string'], [bytes ? btoa(text) : '!']);
    },
    control: function (name) {
      if (!window.Module || !Module.calledRun) return null;
      var spot = JSON.parse(Module.ccall('cannon_control', 'string', ['string'], [name]));
      if (!spot) return null;
      var r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left + spot.x, y: r.top + spot.y };
    },
  };
  window.cannonPage = page;

  function webgl2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showMessage(t('page.noWasm'));
    return;
  }
  if (!webgl2()) {
    showMessage(t('page.noWebgl2'));
    return;
  }

  // ?seed=7&autoplay&fps&scene=Taller&nosound&scores=http://127.0.0.1:8090
  var args = [];
  if (query.has('seed')) args.push('--seed', query.get('seed'));
  if (query.has('scene')) args.push('--scene', query.get('scene'));
  if (query.has('autoplay')) args.push('--autoplay');
  if (query.has('fps')) args.push('--show-fps');
  if (query.has('nosound')) args.push('--no-sound');
  // The score service: ?scores=URL, else the page's own setting (empty in a release: none).
  var scoresSetting = document.querySelector('meta[name="cannon-scores"]');
  var scores = query.get('scores') || (scoresSetting && scoresSetting.content) || '';
  if (scores) args.push('--scores', scores);
  args.push('--language', lang);
  args.push('--locale', navigator.language || '');

  function setProgress(fraction, text) {
    progress.style.width = Math.round(Math.min(1, fraction) * 100) + '%';
    if (text) loadingText.textContent = text;
  }

  // The download with a progress bar; the raw size comes from the build, since a compressed response's
  // length says nothing about the bytes it unpacks to.
  function download(url) {
    return fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      var total = build.sizes[url] || Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !total) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [];
      var received = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(received);
            var at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all.buffer;
          }
          chunks.push(step.value);
          received += step.value.length;
          setProgress(0.9 * received / total);
          return pump();
        });
      }
      return pump();
    });
  }

  var wasm = download('cannon.wasm');
  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    instantiateWasm: function (imports, done) {
      wasm.then(function (bytes) {
        setProgress(0.95, t('page.preparing'));
        return WebAssembly.instantiate(bytes, imports);
      }).then(function (result) {
        done(result.instance, result.module);
      }).catch(function (e) {
        console.error('cannon.wasm: ' + e.message);
        showMessage(t('page.loadFailed'), function () { location.reload(); });
      });
      return {};
    },
    onAbort: function (what) {
      console.error('abort: ' + what);
      showMessage(t('page.crashed'), function () { location.reload(); });
    },
  };
  var script = document.createElement('script');
  script.src = 'cannon.js';
  script.onerror = function () { showMessage(t('page.loadFailed'), function () { location.reload(); }); };
  document.body.appendChild(script);

  // Leaving the page (closing the tab, switching apps on some phones) saves and pauses like hiding it.
  window.addEventListener('pagehide', function () {
    if (window.Module && Module.calledRun) Module._cannon_page_hidden();
  });
  // No long-press menu, no double-tap zoom, no pinch, anywhere on the page.
  ['contextmenu', 'gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  if ('serviceWorker' in navigator && !query.has('nosw') && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.log('offline cache not available: ' + e.message);
    });
  }
})();
