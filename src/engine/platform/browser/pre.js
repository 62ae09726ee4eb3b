// Runs before the program: the data folder from IndexedDB, the run's files and arguments from
// the page's query, the language list and the video driver. Shared by the page and its tests.
// SDL2's browser audio asks for this helper, which this toolchain links only on request:
// browsers start sound after a gesture, so the first tap or key resumes the context.
function autoResumeAudioContext(ctx) {
  ['keydown', 'mousedown', 'touchstart', 'pointerdown'].forEach(function (type) {
    window.addEventListener(type, function () {
      if (ctx && ctx.state === 'suspended') ctx.resume();
    }, {once: true, capture: true});
  });
}

// SDL2's browser audio calls its mixing callback through this helper, which this toolchain
// also links only on request.
function dynCall(sig, ptr, args) {
  return getWasmTableEntry(ptr).apply(null, args || []);
}

// "Android 13; Pixel 7" from an Android browser's user agent, "iPhone" or "iPad" from Apple's.
function deviceFromAgent(ua) {
  var android = /Android [^;)]*;(?: [a-z]{2}[-_][A-Za-z]{2};)? ([^;)]+?)(?: Build\/[^;)]*)?\)/.exec(ua);
  if (android && android[1] !== 'K') return 'Android ' + android[1].trim();
  var apple = /\((iPhone|iPad|iPod)/.exec(ua);
  return apple ? apple[1] : '';
}

(function () {
  var DATA = '/data';
  var query = new URLSearchParams(location.search);
  var args = ['--assets', '/assets', '--data-dir', DATA, '--font', '/fonts/pondhop.otf'];
  var files = {};  // path in the page's file system -> text

  // The data folder goes to IndexedDB after every atomic write (a rename into it).
  var syncing = false;
  var again = false;
  var flushed = [];  // callbacks for the end of the sync that holds every write so far
  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        var why = 'the data folder cannot be saved to the browser\'s storage: ' + (err.message || err);
        if (Module._pondhop_storage_failed) {
          var text = stringToNewUTF8(why);
          Module._pondhop_storage_failed(text);
          _free(text);
        } else {
          console.error('pondhop: ' + why);
        }
      }
      if (again) {
        again = false;
        persist();
      } else {
        flushed.splice(0).forEach(function (then) { then(err || null); });
      }
      if (Module.onDataSaved) Module.onDataSaved(err || null);
    });
  }
  Module.persistData = persist;
  // Calls `then` once everything written to the data folder so far is in the browser's storage.
  Module.flushData = function (then) {
    flushed.push(then);
    if (syncing) again = true; else persist();
  };

  function wait(name, promise) {
    addRunDependency(name);
    promise.then(function () { removeRunDependency(name); }, function (e) {
      console.error('pondhop: ' + name + ': ' + e);
      removeRunDependency(name);
    });
  }
  function fetchText(url) {
    return fetch(url, {cache: 'no-store'}).then(function (r) {
      if (!r.ok) throw new Error(url + ': HTTP ' + r.status);
      return r.text();
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    wait('data folder', new Promise(function (resolve) {
      FS.syncfs(true, function (err) {
        if (err) console.error('pondhop: the saved data cannot be read: ' + err);
        resolve();
      });
    }));
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      if (String(to).indexOf(DATA + '/') === 0) persist();
      return result;
    };

    // navigator.languages as a LANGUAGE list, which the desktop reads the same way.
    var langs = (navigator.languages && navigator.languages.length ? navigator.languages
                                                                     : [navigator.language || 'en']);
    ENV.LANGUAGE = langs.map(function (l) { return l.replace('-', '_'); }).join(':');
    ENV.SDL_VIDEODRIVER = 'emscripten';
    // The device model for the login: what the browser tells of its device, not the machine
    // the WebAssembly thinks it runs on.
    var agent = navigator.userAgentData;
    var guess = deviceFromAgent(navigator.userAgent || '') || (agent && agent.platform) || navigator.platform;
    if (guess) ENV.PONDHOP_DEVICE_MODEL = guess;
    if (agent && agent.getHighEntropyValues) {
      wait('device model', agent.getHighEntropyValues(['model', 'platform']).then(function (v) {
        var named = [v.platform, v.model].filter(function (x) { return x; }).join(' ');
        if (named) ENV.PONDHOP_DEVICE_MODEL = named;
      }).catch(function () {}));
    }
    if (query.get('lang')) args.push('--lang', query.get('lang'));
    if (query.get('fixed-dt')) args.push('--fixed-dt', query.get('fixed-dt'));
    if (query.get('level')) args.push('--level', query.get('level'));
    if (query.get('verbose')) args.push('--verbose');
    // The whole log, info lines too, in the page's file system for a test to read.
    if (query.get('log')) args.push('--log', '/run/game.log');

    // An input script, by address (tests feed the same scripts as the desktop's --script).
    if (query.get('script')) {
      wait('script', fetchText(query.get('script')).then(function (text) {
        FS.writeFile('/run/script.jsonl', text);
        args.push('--script', '/run/script.jsonl');
      }));
    }
    // Server settings: a JSON beside the page, then address fields from the query. The key
    // comes only from the file, never from an address.
    if (query.has('key')) console.warn('pondhop: a key in the address is ignored');
    var wanted = query.get('server') || 'server.json';
    wait('server settings', fetch(wanted, {cache: 'no-store'}).then(function (r) {
      return r.ok && r.status !== 204 ? r.json() : null;
    }).catch(function () { return null; }).then(function (config) {
      var login = query.get('login');
      var report = query.get('report');
      if (!config && !login && !report) return;
      config = config || {};
      if (login) {
        config.GameWebSocketBehav = Object.assign(config.GameWebSocketBehav || {}, {m_IsDev: true, t_ServerIP: login});
      }
      if (report) {
        config.GameNetWorkHttp = Object.assign(config.GameNetWorkHttp || {}, {IsDev: true, t_logServerIP: report});
      }
      FS.writeFile('/run/server.json', JSON.stringify(config));
      args.push('--server-config', '/run/server.json');
    }));
    FS.mkdir('/run');
  });
  Module.arguments = args;
})();
