// The client's own script in the page (prepended to the generated loader). It keeps the password
// vault's key and the page's local storage for the C++ side, which reaches it only through the
// functions in host_page_web.cpp and password_vault_web.cpp.
//
// Passwords are sealed with AES-GCM under a key that WebCrypto made non-extractable and that
// IndexedDB keeps between visits; the key's bytes never reach this script or the client.
// WebCrypto only answers asynchronously, and the game thread must never wait, so:
//   - before main() runs, the key is loaded (or made) and every sealed value found in local
//     storage is opened into memory, so that opening is a look-up;
//   - sealing hands back a pending form ("zvw1:*N") at once and encrypts in the background; a
//     storage write holding pending forms is kept in memory (and read back from there) until every
//     one is sealed, and only then reaches local storage. A plain password never does.
var zvWeb = (function () {
  var SEALED = /zvw1:[A-Za-z0-9+/=]+/g;
  var PENDING = /zvw1:\*[0-9]+/g;
  var DB = 'zorvik_vault', STORE = 'keys', KEY_ID = 'k1';
  var key = null;           // the CryptoKey, null until loaded or when WebCrypto is missing
  var opened = new Map();   // sealed or pending form -> password
  var sealing = new Map();  // pending form -> Promise of its sealed form (null on failure)
  var overlay = new Map();  // storage key -> value waiting for its pending forms
  var nextPending = 1;

  function b64(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i++) s += String.fromCharCode(bytes[i]);
    return btoa(s);
  }
  function unb64(text) {
    var s = atob(text), out = new Uint8Array(s.length);
    for (var i = 0; i < s.length; i++) out[i] = s.charCodeAt(i);
    return out;
  }
  function idb(mode, work) {
    return new Promise(function (resolve, reject) {
      var req = indexedDB.open(DB, 1);
      req.onupgradeneeded = function () { req.result.createObjectStore(STORE); };
      req.onerror = function () { reject(req.error); };
      req.onsuccess = function () {
        var db = req.result, tx = db.transaction(STORE, mode), r = work(tx.objectStore(STORE));
        tx.oncomplete = function () { db.close(); resolve(r.result); };
        tx.onerror = tx.onabort = function () { db.close(); reject(tx.error); };
      };
    });
  }
  function loadKey() {
    if (!(self.crypto && crypto.subtle && self.indexedDB)) return Promise.resolve(null);
    return idb('readonly', function (s) { return s.get(KEY_ID); }).then(function (k) {
      if (k) return k;
      return crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false,
                                       ['encrypt', 'decrypt']).then(function (made) {
        return idb('readwrite', function (s) { return s.put(made, KEY_ID); }).then(function () {
          return made;
        });
      });
    });
  }
  function openSealed(form) {
    var box = unb64(form.slice(5));
    if (box.length < 13) return Promise.resolve();
    return crypto.subtle.decrypt({ name: 'AES-GCM', iv: box.slice(0, 12) }, key, box.slice(12))
      .then(function (plain) { opened.set(form, new TextDecoder().decode(plain)); },
            function () { /* another key's value: stays unopened */ });
  }
  function storageGet(k) {
    try { return localStorage.getItem(k); } catch (e) { return null; }
  }
  // Every sealed value in local storage, opened before the game starts.
  function openStored() {
    var work = [];
    try {
      for (var i = 0; i < localStorage.length; i++) {
        var v = storageGet(localStorage.key(i)) || '';
        (v.match(SEALED) || []).forEach(function (f) { work.push(openSealed(f)); });
      }
    } catch (e) {}
    return Promise.all(work);
  }
  function flush(k, value) {
    var forms = value.match(PENDING) || [];
    Promise.all(forms.map(function (f) { return sealing.get(f); })).then(function (sealed) {
      if (overlay.get(k) !== value) return;  // written again or removed meanwhile
      overlay.delete(k);
      if (sealed.some(function (s) { return !s; })) {
        console.warn('vault: a password could not be sealed; it is not stored');
        return;
      }
      var i = 0;
      try { localStorage.setItem(k, value.replace(PENDING, function () { return sealed[i++]; })); }
      catch (e) {}
    });
  }

  if (typeof Module !== 'undefined') {
    Module.preRun = Module.preRun || [];
    if (!Array.isArray(Module.preRun)) Module.preRun = [Module.preRun];
    Module.preRun.push(function () {
      // Keys go to the canvas (focused), so that the page's own text input can be typed into.
      ENV.SDL_EMSCRIPTEN_KEYBOARD_ELEMENT = '#canvas';
      addRunDependency('zv-vault');
      var done = false;
      function finish() { if (!done) { done = true; removeRunDependency('zv-vault'); } }
      // A browser that never answers must not keep the game from starting.
      setTimeout(finish, 4000);
      loadKey().then(function (k) { key = k; return k ? openStored() : null; })
        .catch(function (e) { console.warn('vault: no key store (' + e + ')'); })
        .then(finish);
    });
  }

  return {
    // A JS text as a malloc'd UTF-8 copy that the C++ side frees (0 for anything but a text).
    cText: function (v) {
      if (typeof v !== 'string') return 0;
      var n = lengthBytesUTF8(v) + 1, p = _malloc(n);
      stringToUTF8(v, p, n);
      return p;
    },
    // A value from the page as JSON text, or 0 when it is not a text, a finite number or a flag.
    cScalar: function (v) {
      var t = typeof v;
      if (!(t === 'string' || t === 'boolean' || (t === 'number' && isFinite(v)))) return 0;
      return this.cText(JSON.stringify(v));
    },
    ready: function () { return key !== null; },
    seal: function (plain) {
      if (!key) return '';
      var form = 'zvw1:*' + (nextPending++);
      opened.set(form, plain);
      var iv = crypto.getRandomValues(new Uint8Array(12));
      sealing.set(form, crypto.subtle.encrypt({ name: 'AES-GCM', iv: iv }, key,
                                              new TextEncoder().encode(plain)).then(function (ct) {
        var box = new Uint8Array(12 + ct.byteLength);
        box.set(iv, 0);
        box.set(new Uint8Array(ct), 12);
        var sealed = 'zvw1:' + b64(box);
        opened.set(sealed, plain);
        return sealed;
      }, function () { return null; }));
      return form;
    },
    open: function (form) { return opened.has(form) ? opened.get(form) : null; },
    get: function (k) { return overlay.has(k) ? overlay.get(k) : storageGet(k); },
    set: function (k, value) {
      if (PENDING.test(value)) {
        PENDING.lastIndex = 0;
        overlay.set(k, value);
        flush(k, value);
        return true;
      }
      overlay.delete(k);
      try { localStorage.setItem(k, value); return true; } catch (e) { return false; }
    },
    remove: function (k) {
      overlay.delete(k);
      try { localStorage.removeItem(k); } catch (e) {}
    },
  };
})();
