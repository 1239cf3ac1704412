// The persistent data folder on the web: /data lives in IndexedDB (Emscripten's IDBFS). It is
// loaded before the game starts and written back after every save. A save writes a temporary
// file and renames it over the old one, so the rename is the moment a save is whole: only then is
// the folder written back, and a tab closed mid-save leaves the previous file in the database.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  var folder = '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);

  var syncing = false, again = false;
  var state = Module['choseongStorage'] = { syncs: 0, pending: false, error: '' };
  function persist() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    state.pending = true;
    FS.syncfs(false, function (e) {
      syncing = false;
      if (e) state.error = String(e);
      state.syncs++;
      if (again) {
        again = false;
        persist();
      } else {
        state.pending = false;
      }
    });
  }
  function inFolder(path) {
    return typeof path === 'string' && (path === folder || path.indexOf(folder + '/') === 0);
  }
  // Every change that ends a save (rename) or clears the folder (unlink, rmdir) is written back.
  ['rename', 'unlink', 'rmdir'].forEach(function (name) {
    var original = FS[name];
    FS[name] = function (path, other) {
      var result = original.apply(FS, arguments);
      if (inFolder(path) || inFolder(other)) persist();
      return result;
    };
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') persist();
  });
  Module['choseongPersist'] = persist;

  addRunDependency('choseong-data');
  FS.syncfs(true, function (e) {
    if (e) err('the saved game cannot be read from this browser: ' + e);
    removeRunDependency('choseong-data');
  });
});
