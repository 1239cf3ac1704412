// The persistent data folder on the web: /data lives in IndexedDB (Emscripten's IDBFS). It is
// loaded before the game starts and written back after every save. A save writes a temporary
// file and renames it over the old one, so the rename is the moment a save is whole: only then is
// the folder written back, and a tab closed mid-save leaves the previous file in the database.
//
// Two rules keep a player's stored progress safe. The database is never written back when it
// could not be read whole (IndexedDB refused to open, or a stored record has a shape IDBFS cannot
// load): the game then plays from a new record in memory and the stored one stays as it was. And
// only one tab of the game plays at a time (a Web Lock held for the page's life, or where a
// browser has no Web Locks, a BroadcastChannel the playing tab answers on): a second tab shows a
// notice and starts by itself once the first one is closed.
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
  // The player is told once, over the game, that this run is not saved; the first tap on the game
  // takes the notice away (it never catches the tap itself).
  function unsavedNotice() {
    var box = document.createElement('div');
    box.id = 'save-notice';
    box.setAttribute('role', 'alert');
    box.textContent = '저장된 기록을 읽지 못했어요.\n이번에는 진행 상황이 저장되지 않아요.';
    box.style.cssText = 'position:fixed;left:12px;right:12px;top:calc(env(safe-area-inset-top) + 64px);' +
        'z-index:1;padding:10px 14px;border-radius:10px;background:rgba(43,33,24,0.92);color:#fdf3e1;' +
        'font:15px NanumGothic,"Noto Sans KR","Apple SD Gothic Neo",sans-serif;line-height:1.5;' +
        'text-align:center;white-space:pre-line;word-break:keep-all;pointer-events:none;';
    document.body.appendChild(box);
    window.addEventListener('pointerdown', function gone() {
      box.remove();
      window.removeEventListener('pointerdown', gone, true);
    }, true);
  }
  function unreadable(e) {
    state.loadError = String(e);
    err('the saved game cannot be read from this browser (' + state.loadError +
        '); playing from a new record, the stored one is kept and not written over');
    unsavedNotice();
  }
  function load() {
    try {
      FS.syncfs(true, function (e) {
        if (e) unreadable(e);
        removeRunDependency('choseong-data');
      });
    } catch (e) {
      unreadable(e);
      removeRunDependency('choseong-data');
    }
  }

  addRunDependency('choseong-data');
  var otherTabNotice = '게임이 다른 탭에서 열려 있어요.\n그 탭을 닫으면 여기서 이어서 할 수 있어요.';
  function play() {
    state.otherTab = false;
    notice('불러오는 중…');
    load();
  }
  function waitForTheOther() {
    state.otherTab = true;
    notice(otherTabNotice);
  }
  if (navigator.locks) {
    // The lock is held until the page goes away (the promise never settles).
    var holdForever = function () {
      play();
      return new Promise(function () {});
    };
    navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
      if (lock) return holdForever();
      waitForTheOther();
      // Waits in line; granted once the other tab is closed.
      navigator.locks.request(lockName, holdForever);
      return undefined;
    });
  } else if (typeof BroadcastChannel === 'function') {
    shareByChannel(new BroadcastChannel(lockName));
  } else {
    load();  // a browser with neither plays as before
  }

  // Without Web Locks: a tab asks on the channel whether one plays, and plays when no tab answers
  // within a moment. Tabs asking at the same time tell each other their tickets, and the one with
  // the lowest goes first. A waiting tab asks again when the playing one says it goes, and
  // every few seconds in case that tab ended without a word.
  function shareByChannel(channel) {
    var ticket = Math.random();
    var playing = false, asking = false, answered = false, retry = 0;
    channel.onmessage = function (event) {
      var m = event.data || {};
      if (m.type === 'who') {
        if (playing) channel.postMessage({ type: 'here' });
        if (!asking) return;
        channel.postMessage({ type: 'asking', ticket: ticket });
        if (m.ticket < ticket) answered = true;
      } else if (m.type === 'here' || (m.type === 'asking' && m.ticket < ticket)) {
        answered = true;
      } else if (m.type === 'gone' && !playing && !asking) {
        ask();
      }
    };
    function ask() {
      clearTimeout(retry);
      asking = true;
      answered = false;
      channel.postMessage({ type: 'who', ticket: ticket });
      setTimeout(function () {
        asking = false;
        if (answered) {
          if (!state.otherTab) waitForTheOther();
          retry = setTimeout(ask, 3000);
          return;
        }
        playing = true;
        window.addEventListener('pagehide', function () { channel.postMessage({ type: 'gone' }); });
        play();
      }, 300);
    }
    ask();
  }
});
