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
  cannon_storage_set: function (key, value) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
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
  cannon_show_notice: function (text) {
    if (window.cannonPage) window.cannonPage.notice(UTF8ToString(text));
  },
  cannon_first_frame: function () {
    if (window.cannonPage) window.cannonPage.firstFrame();
  },
  cannon_show_muted: function (muted) {
    if (window.cannonPage) window.cannonPage.showMuted(!!muted);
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
  cannon_storage_get__deps: ['malloc'],
  cannon_fatal: function (text) {
    if (window.cannonPage) window.cannonPage.fatal(UTF8ToString(text));
  },
});
