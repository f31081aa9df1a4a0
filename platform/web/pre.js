// Runs inside the game's script before it starts: the stored settings.
//
// The browser keeps the settings in IndexedDB, database "ovelspire", store "settings": one
// record per key (the key's name -> its integer). Before the game's first frame (a run
// dependency holds the start back) they are read and written as /data/settings.json, the file
// the game's Settings open; the game then hands each change over as a JSON object of the keys
// it changed (Module.ovelspireStore, called by SettingsSync). One transaction writes them,
// so a write never touches the keys it does not name: two tabs of the game keep each other's
// keys, and the last write of a key wins. After each write the other tabs hear of it
// (BroadcastChannel "ovelspire-settings") and keep it for their game's next frame
// (Module.ovelspireIncoming, taken with Module.ovelspireTakeIncoming()).
//
// Earlier builds kept the whole file in the browser's file storage (IDBFS at /data). It is
// still read at start, and any key the records do not have is taken from it and stored as a
// record; it is never written again.
//
// Without IndexedDB (a browser that refuses storage) the settings live for the visit only;
// a console line says so.
// A stored setting's value: a whole number that fits 32 bits.
function ovelspireIsSetting(v) { return typeof v === 'number' && v === (v | 0); }

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var file = '/data/settings.json';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('ovelspire-settings');

  function done() { removeRunDependency('ovelspire-settings'); }
  function warn(what, err) { console.warn('ovelspire: ' + what + ': ' + (err && (err.message || err))); }

  FS.syncfs(true, function (err) {
    if (err) warn('the earlier stored settings could not be read', err);
    var earlier = {};
    try {
      earlier = JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
    } catch (e) {
      earlier = null;  // none, or unreadable: the game's Settings judge the file itself
    }
    Module.ovelspireOpenStore(function (db) {
      if (!db) return done();
      Module.ovelspireReadStore(db, function (records) {
        var missing = {}, merged = {}, any = false, k;
        if (earlier && typeof earlier === 'object') {
          for (k in earlier) if (ovelspireIsSetting(earlier[k])) {
            merged[k] = earlier[k];
            if (!(k in records)) { missing[k] = earlier[k]; any = true; }
          }
        }
        for (k in records) merged[k] = records[k];
        if (Object.keys(records).length > 0 || earlier) {
          try { FS.writeFile(file, JSON.stringify(merged)); } catch (e) { warn('settings file', e); }
        }
        if (any) Module.ovelspireStore(JSON.stringify(missing));
        done();
      });
    });
  });
});

// Opens the database (null when the browser has none or refuses it).
Module['ovelspireOpenStore'] = function (then) {
  if (Module.ovelspireDb !== undefined) return then(Module.ovelspireDb);
  var opened = false;
  function give(db) {
    if (opened) return;
    opened = true;
    Module.ovelspireDb = db;
    if (!db) console.warn('ovelspire: no browser storage; the settings last for this visit only');
    then(db);
  }
  try {
    var req = indexedDB.open('ovelspire', 1);
    req.onupgradeneeded = function () { req.result.createObjectStore('settings'); };
    req.onsuccess = function () {
      var db = req.result;
      // A newer build asking for another version: let it, this tab stops writing.
      db.onversionchange = function () { db.close(); Module.ovelspireDb = null; };
      give(db);
    };
    req.onerror = function () { give(null); };
    req.onblocked = function () { give(null); };
  } catch (e) {
    give(null);
  }
};

// Every record, as { key: integer } (records that are not 32-bit integers are left out).
Module['ovelspireReadStore'] = function (db, then) {
  var out = {};
  try {
    var tx = db.transaction('settings', 'readonly');
    var req = tx.objectStore('settings').openCursor();
    req.onsuccess = function () {
      var c = req.result;
      if (!c) return;
      if (typeof c.key === 'string' && ovelspireIsSetting(c.value))
        out[c.key] = c.value;
      c.continue();
    };
    tx.oncomplete = function () { then(out); };
    tx.onerror = tx.onabort = function () { then(out); };
  } catch (e) {
    then(out);
  }
};

Module['ovelspireChannel'] = typeof BroadcastChannel === 'function'
  ? new BroadcastChannel('ovelspire-settings') : null;
if (Module.ovelspireChannel) {
  Module.ovelspireChannel.onmessage = function (e) {
    var got = e.data, k;
    if (!got || typeof got !== 'object') return;
    var keep = Module.ovelspireIncoming || {};
    for (k in got) if (ovelspireIsSetting(got[k])) keep[k] = got[k];
    Module.ovelspireIncoming = keep;
  };
}

Module['ovelspireTakeIncoming'] = function () {
  var t = JSON.stringify(Module.ovelspireIncoming || {});
  Module.ovelspireIncoming = null;
  return t;
};

// Stores the keys of one JSON object; writes run one after another, in the order asked.
Module['ovelspireStore'] = (function () {
  var queue = [], busy = false;
  function next() {
    if (busy || queue.length === 0) return;
    busy = true;
    var changes = queue.shift();
    Module.ovelspireOpenStore(function (db) {
      if (!db) { busy = false; queue.length = 0; return; }
      var finished = false;
      function end(ok) {
        if (finished) return;
        finished = true;
        busy = false;
        if (ok && Module.ovelspireChannel) Module.ovelspireChannel.postMessage(changes);
        if (!ok) console.warn('ovelspire: settings could not be stored');
        next();
      }
      try {
        var tx = db.transaction('settings', 'readwrite');
        var store = tx.objectStore('settings');
        for (var k in changes) store.put(changes[k], k);
        tx.oncomplete = function () { end(true); };
        tx.onerror = tx.onabort = function () { end(false); };
      } catch (e) {
        end(false);
      }
    });
  }
  return function (text) {
    var changes;
    try { changes = JSON.parse(text); } catch (e) { return; }
    if (!changes || typeof changes !== 'object') return;
    queue.push(changes);
    next();
  };
})();
