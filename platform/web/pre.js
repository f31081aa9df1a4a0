// Runs inside the game's script before it starts: the stored settings folder.
//
// /data is the browser's storage (IDBFS). It is read into memory before the game's first
// frame (a run dependency holds the start back until it is), and Module.ovelspireSave()
// writes it back after each save; a save asked for while one is running is queued, so two
// syncs never overlap.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('ovelspire-settings');
  FS.syncfs(true, function (err) {
    if (err) console.warn('ovelspire: stored settings could not be read: ' + err);
    removeRunDependency('ovelspire-settings');
  });
});

Module['ovelspireSave'] = (function () {
  var busy = false, again = false;
  function run() {
    busy = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('ovelspire: settings could not be stored: ' + err);
      busy = false;
      if (again) {
        again = false;
        run();
      }
    });
  }
  return function () {
    if (busy) again = true;
    else run();
  };
})();
