#pragma once

// What the page's own script (webpage.js, linked in as a JS library) does for the game: storage, the
// canvas's place, the loading and farewell screens, the browser console. Everything the player reads or
// presses while the game runs is drawn by the game itself.
inline constexpr int kStorageFull = -2;

extern "C" {
/// 1 found (`*value` is malloc'd UTF-8), 0 missing, -1 storage unavailable.
int cannon_storage_get(const char* key, char** value);
/// 1 stored, 0 refused, kStorageFull (-2) refused because the site's storage is full.
int cannon_storage_set(const char* key, const char* value);
/// Which tab saves: 0 still asking, 1 this tab holds the save, 2 another tab does (this one waits for it
/// and holds it once that tab closes). The first call starts asking.
int cannon_save_lock_state();
/// How the lock is kept: 1 the browser's Web Locks, 2 a heartbeat in storage (where those are missing).
int cannon_save_lock_kind();
void cannon_storage_remove(const char* key);
void cannon_storage_persist();
/// One line to the browser console.
void cannon_console_log(const char* line);
/// The first frame is drawn: the loading screen goes.
void cannon_first_frame();
/// Puts the canvas at this place in the stage (the page's safe area), in CSS pixels.
void cannon_place_canvas(double left, double top, double width, double height);
/// The canvas's top-left in the viewport, in CSS pixels: `xy[0]`, `xy[1]`.
void cannon_canvas_origin(double* xy);
/// The game asked to quit (SALIR): the page says goodbye and offers to play again.
void cannon_quit();
/// Hands `base64` (a replay file) to the player as a download named `name`.
void cannon_export_replay(const char* base64, const char* name);
/// Asks the player for a replay file; the page gives what they pick to cannon_import_replay.
void cannon_pick_replay();
/// The game could not start: the page shows why instead of a blank canvas.
void cannon_fatal(const char* text);
/// Starts fetch() of `url`; the page answers with cannon_fetch_done(id, status, malloc'd bytes, size).
void cannon_fetch(int id, const char* method, const char* url, const char* body);
/// While a name is typed: the page keeps a text field off the frame in step with `text` and gives it
/// the focus on a tap, so a phone shows its keyboard; what is typed there comes back through
/// cannon_name_typed.
void cannon_text_entry(int on, const char* text);
}
