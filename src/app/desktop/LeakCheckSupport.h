#pragma once

/// Keeps the leak checker of sanitizer builds to our own leaks. Libraries below us leave blocks behind
/// by design: libdbus (opened by SDL) never frees its connection, and Mesa unloads its driver when the
/// GL context goes, so the blocks the driver still held look lost. The build's leak suppressions name
/// the first; pinning the drivers in memory keeps the second reachable. Linking this file also sets the
/// checker's defaults for processes that load GL drivers.
class LeakCheckSupport {
 public:
  /// Marks every loaded GL driver module as never to be unloaded. Call once a GL context exists.
  static void KeepGraphicsDriversLoaded();
};
