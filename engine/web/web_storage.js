// The persistent data folder on the web: /data lives in IndexedDB (Emscripten's IDBFS). It is
// loaded before the game starts and written back after every save. A save writes a temporary
// file and renames it over the old one, so the rename is the moment a save is whole: only then is
// the folder written back, and a tab closed mid-save leaves the previous file in the database.
//
// Two rules keep a player's stored progress safe. The database is never written back when it
// could not be read whole (IndexedDB refused to open, or a stored record has a shape IDBFS cannot
// load): the game then plays from a new record in memory and the stored one stays as it was. And
// only one tab of the game plays at a time (a Web Lock held for the page's life): a second tab
// shows a notice and starts by itself once the first one is closed.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  var folder = '/data';
  var lockName = 'choseong-quiz data folder';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);

  var syncing = false, again = false;
  var state = Module['choseongStorage'] = {
    syncs: 0, pending: false, error: '', loadError: '', otherTab: false,
  };
  function persist() {
    if (state.loadError) return;  // what is stored could not be read: never replace it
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

  function notice(text) {
    var status = document.getElementById('status');
    if (status) status.textContent = text;
  }
  function load() {
    try {
      FS.syncfs(true, function (e) {
        if (e) {
          state.loadError = String(e);
          err('the saved game cannot be read from this browser (' + state.loadError +
              '); playing from a new record, the stored one is kept and not written over');
        }
        removeRunDependency('choseong-data');
      });
    } catch (e) {
      state.loadError = String(e);
      err('the saved game cannot be read from this browser (' + state.loadError + ')');
      removeRunDependency('choseong-data');
    }
  }

  addRunDependency('choseong-data');
  if (!navigator.locks) {
    load();  // a browser without Web Locks plays as before
    return;
  }
  // The lock is held until the page goes away (the promise never settles).
  var holdForever = function () {
    state.otherTab = false;
    notice('불러오는 중…');
    load();
    return new Promise(function () {});
  };
  navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
    if (lock) return holdForever();
    state.otherTab = true;
    notice('게임이 다른 탭에서 열려 있어요.\n그 탭을 닫으면 여기서 이어서 할 수 있어요.');
    // Waits in line; granted once the other tab is closed.
    navigator.locks.request(lockName, holdForever);
    return undefined;
  });
});
