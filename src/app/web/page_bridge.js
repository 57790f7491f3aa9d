// The page's side of WebPageBridge.h, linked in with --js-library.
mergeInto(LibraryManager.library, {
  cannon_storage_get: function (key, valueOut) {
    var text;
    try {
      text = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
      return -1;
    }
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    HEAP32[valueOut >> 2] = buffer;
    return 1;
  },
  cannon_fetch: function (id, method, url, body) {
    var init = { method: UTF8ToString(method), headers: { Accept: 'application/json' }, cache: 'no-store' };
    if (init.method === 'POST') {
      init.body = UTF8ToString(body);
      init.headers['Content-Type'] = 'application/json';
    }
    var finished = false;
    var done = function (status, bytes) {
      if (finished) return;
      finished = true;
      var size = bytes ? bytes.length : 0;
      var buffer = size > 0 ? _malloc(size) : 0;
      if (size > 0) HEAPU8.set(bytes, buffer);
      _cannon_fetch_done(id, status, buffer, size);
    };
    // Bounded in time like the desktop's requests; a hung service is a failed try.
    if (typeof AbortController !== 'undefined') {
      var controller = new AbortController();
      init.signal = controller.signal;
      setTimeout(function () { controller.abort(); }, 20000);
    }
    fetch(UTF8ToString(url), init)
      .then(function (res) {
        return res.arrayBuffer().then(function (data) {
          // A replay is at most 4 MiB: anything far larger is no answer of the service's.
          if (data.byteLength > 8 * 1024 * 1024) return done(0, null);
          done(res.status, new Uint8Array(data));
        });
      })
      .catch(function () { done(0, null); });
  },
  cannon_text_entry: function (on, text) {
    var field = document.getElementById('name-entry');
    if (!field) {
      // Off the frame and see-through: it is there only to bring up a phone's keyboard; the game draws
      // the name itself.
      field = document.createElement('input');
      field.id = 'name-entry';
      field.type = 'text';
      field.setAttribute('autocomplete', 'off');
      field.setAttribute('autocapitalize', 'words');
      field.setAttribute('aria-label', 'name');
      field.style.cssText = 'position:fixed;left:-200px;top:0;width:100px;height:20px;opacity:0;' +
        'font-size:16px;border:0;padding:0;pointer-events:none';
      document.body.appendChild(field);
      field.addEventListener('input', function () {
        Module.ccall('cannon_name_typed', null, ['string'], [field.value]);
      });
      var canvas = document.getElementById('canvas');
      var focus = function () { if (field.dataset.on === '1') field.focus({ preventScroll: true }); };
      // Inside the tap itself, or a phone will not show its keyboard.
      if (canvas) {
        canvas.addEventListener('touchend', focus);
        canvas.addEventListener('mouseup', focus);
      }
    }
    var value = UTF8ToString(text);
    field.dataset.on = on ? '1' : '0';
    if (on && field.value !== value) field.value = value;
    if (!on && document.activeElement === field) field.blur();
  },
  cannon_storage_set: function (key, value) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      // Quota errors differ by browser in name and code; all of them mean "full", which may pass.
      var full = e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22);
      return full ? -2 : 0;
    }
  },
  $cannonSaveLock: {
    state: 0,
    kind: 0,
    started: false,
    // One lock per origin: every tab of the game asks for the same name.
    name: 'cannon-run.save',
    // The heartbeat: the holder's id and when it last said it was alive.
    key: 'cannon-run.save-lock',
    beat: 1000,
    stale: 4000,
    id: '',
    start: function () {
      var L = cannonSaveLock;
      L.started = true;
      var hold = function () {
        L.state = 1;
        // Held until the page goes: the browser lets the lock go with it, even when the tab crashes.
        return new Promise(function () {});
      };
      if (navigator.locks && navigator.locks.request) {
        L.kind = 1;
        navigator.locks
          .request(L.name, { ifAvailable: true }, function (lock) {
            if (lock) return hold();
            L.state = 2;
            // Queued: granted as soon as the holding tab closes.
            navigator.locks.request(L.name, hold).catch(function () {});
            return undefined;
          })
          .catch(function () {
            L.startHeartbeat();
          });
      } else {
        L.startHeartbeat();
      }
    },
    read: function () {
      try {
        var v = JSON.parse(window.localStorage.getItem(cannonSaveLock.key));
        return v && typeof v.id === 'string' && typeof v.t === 'number' ? v : null;
      } catch (e) {
        return null;
      }
    },
    startHeartbeat: function () {
      var L = cannonSaveLock;
      L.kind = 2;
      L.id = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
      var claim = function () {
        try {
          window.localStorage.setItem(L.key, JSON.stringify({ id: L.id, t: Date.now() }));
          return true;
        } catch (e) {
          return false;
        }
      };
      var tick = function () {
        var now = Date.now();
        var cur = L.read();
        if (L.state === 1) {
          if (cur && cur.id !== L.id && now - cur.t < L.stale) {
            // This tab stalled past the heartbeat and another took over: that one saves now.
            L.state = 2;
          } else {
            claim();
          }
          return;
        }
        if (!cur || cur.id === L.id || now - cur.t >= L.stale) {
          if (!claim()) {
            // No storage at all: there is nothing to share, so nobody to race.
            if (L.read() === null) L.state = 1;
            return;
          }
          // Two tabs may claim in the same moment: whichever id is there a beat later holds it.
          setTimeout(function () {
            var again = L.read();
            L.state = again && again.id === L.id ? 1 : 2;
          }, 150);
        } else {
          L.state = 2;
        }
      };
      tick();
      setInterval(tick, L.beat);
      window.addEventListener('pagehide', function () {
        var cur = L.read();
        if (L.state === 1 && cur && cur.id === L.id) {
          try {
            window.localStorage.removeItem(L.key);
          } catch (e) {
            // Nothing to remove.
          }
        }
      });
    },
  },
  cannon_save_lock_state__deps: ['$cannonSaveLock'],
  cannon_save_lock_state: function () {
    var L = cannonSaveLock;
    if (!L.started) L.start();
    if (L.kind === 2 && L.state === 1) {
      // Checked at each save, not only at each beat: a tab that lost the lock must not write once more.
      var cur = L.read();
      if (cur && cur.id !== L.id && Date.now() - cur.t < L.stale) L.state = 2;
    }
    return L.state;
  },
  cannon_save_lock_kind__deps: ['$cannonSaveLock'],
  cannon_save_lock_kind: function () {
    return cannonSaveLock.kind;
  },
  cannon_storage_remove: function (key) {
    try {
      window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
      // Nothing stored, nothing to remove.
    }
  },
  cannon_storage_persist: function () {
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  },
  cannon_console_log: function (line) {
    console.log(UTF8ToString(line));
  },
  cannon_first_frame: function () {
    if (window.cannonPage) window.cannonPage.firstFrame();
  },
  cannon_place_canvas: function (left, top, width, height) {
    var canvas = document.getElementById('canvas');
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
  },
  cannon_canvas_origin: function (xy) {
    var r = document.getElementById('canvas').getBoundingClientRect();
    HEAPF64[xy >> 3] = r.left;
    HEAPF64[(xy >> 3) + 1] = r.top;
  },
  cannon_quit: function () {
    if (window.cannonPage) window.cannonPage.quit();
  },
  cannon_export_replay: function (base64, name) {
    if (window.cannonPage) window.cannonPage.exportReplay(UTF8ToString(base64), UTF8ToString(name));
  },
  cannon_pick_replay: function () {
    if (window.cannonPage) window.cannonPage.pickReplay();
  },
  cannon_storage_get__deps: ['malloc'],
  cannon_fatal: function (text) {
    if (window.cannonPage) window.cannonPage.fatal(UTF8ToString(text));
  },
});
