// The page around the game: what it says in the player's language, when the game's code may
// start (cross-origin isolated, WebAssembly there, no other tab playing), and what is left
// when the game ends or another tab takes over.
(function () {
  'use strict';
  // Written into the page by the build: the shipped names of the game's files, and the build.
  var files = window.pondhopFiles || {};
  var build = window.pondhopBuild || 'dev';
  var query = new URLSearchParams(location.search);

  var WORDS = {
    en: {rotate: 'Turn your phone sideways to play.', loading: 'Loading…',
      noWasm: 'This browser cannot run the game: it lacks WebAssembly. Please open the page in an up-to-date browser.',
      noIsolation: 'This browser cannot run the game here: the page cannot be isolated from other sites. Please open it in an up-to-date browser.',
      elsewhere: 'Pondhop is open in another tab.', playHere: 'Play here',
      waiting: 'Waiting for the other tab to save…',
      movedAway: 'Pondhop is now playing in another tab. Your progress is saved.',
      thanks: 'Thanks for playing Pondhop! Your progress is saved.', again: 'Play again'},
    'zh-CN': {rotate: '请横过手机来玩。', loading: '加载中…',
      noWasm: '此浏览器无法运行游戏：它不支持 WebAssembly。请用较新的浏览器打开本页。',
      noIsolation: '此浏览器无法在这里运行游戏：本页无法与其他网站隔离。请用较新的浏览器打开。',
      elsewhere: 'Pondhop 已在另一个标签页中打开。', playHere: '在这里玩',
      waiting: '正在等待另一个标签页保存…',
      movedAway: 'Pondhop 现在在另一个标签页中运行。你的进度已保存。',
      thanks: '感谢游玩 Pondhop！你的进度已保存。', again: '再玩一次'},
    'zh-TW': {rotate: '請橫過手機來玩。', loading: '載入中…',
      noWasm: '此瀏覽器無法執行遊戲：它不支援 WebAssembly。請用較新的瀏覽器開啟本頁。',
      noIsolation: '此瀏覽器無法在這裡執行遊戲：本頁無法與其他網站隔離。請用較新的瀏覽器開啟。',
      elsewhere: 'Pondhop 已在另一個分頁中開啟。', playHere: '在這裡玩',
      waiting: '正在等待另一個分頁儲存…',
      movedAway: 'Pondhop 現在在另一個分頁中執行。你的進度已儲存。',
      thanks: '感謝遊玩 Pondhop！你的進度已儲存。', again: '再玩一次'},
    ja: {rotate: 'スマートフォンを横向きにして遊んでください。', loading: '読み込み中…',
      noWasm: 'このブラウザではゲームを実行できません（WebAssembly に非対応）。最新のブラウザで開いてください。',
      noIsolation: 'このブラウザではここでゲームを実行できません（ページを他のサイトから分離できません）。最新のブラウザで開いてください。',
      elsewhere: 'Pondhop は別のタブで開いています。', playHere: 'ここで遊ぶ',
      waiting: '別のタブの保存を待っています…',
      movedAway: 'Pondhop は別のタブで遊ばれています。進行状況は保存されています。',
      thanks: 'Pondhop を遊んでくれてありがとう！進行状況は保存されています。', again: 'もう一度遊ぶ'},
    ko: {rotate: '휴대폰을 가로로 돌려서 플레이하세요.', loading: '불러오는 중…',
      noWasm: '이 브라우저에서는 게임을 실행할 수 없습니다(WebAssembly 미지원). 최신 브라우저에서 열어 주세요.',
      noIsolation: '이 브라우저에서는 여기서 게임을 실행할 수 없습니다(페이지를 다른 사이트와 격리할 수 없음). 최신 브라우저에서 열어 주세요.',
      elsewhere: 'Pondhop이 다른 탭에서 열려 있습니다.', playHere: '여기서 플레이',
      waiting: '다른 탭이 저장하기를 기다리는 중…',
      movedAway: 'Pondhop이 이제 다른 탭에서 실행 중입니다. 진행 상황은 저장되었습니다.',
      thanks: 'Pondhop을 플레이해 주셔서 감사합니다! 진행 상황은 저장되었습니다.', again: '다시 플레이'},
  };
  // The game's own choice among its languages: ?lang= first, then the browser's list.
  function language() {
    var wanted = (query.get('lang') ? [query.get('lang')] : [])
      .concat(navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en']);
    for (var i = 0; i < wanted.length; i++) {
      var l = String(wanted[i]).toLowerCase().replace('_', '-');
      if (/^zh-(tw|hk|mo|hant)/.test(l)) return 'zh-TW';
      if (l.indexOf('zh') === 0) return 'zh-CN';
      var base = l.split('-')[0];
      if (WORDS[base]) return base;
    }
    return 'en';
  }
  var lang = language();
  document.documentElement.lang = lang;
  function say(key) { return WORDS[lang][key]; }

  var statusBox = document.getElementById('status');
  var noticeBox = document.getElementById('notice');
  var noticeText = document.getElementById('notice-text');
  var noticeButton = document.getElementById('notice-button');
  document.getElementById('rotate-text').textContent = say('rotate');
  statusBox.textContent = say('loading');
  // A page over the game with a line and, when `button` is given, one button.
  function notice(key, button, action) {
    statusBox.hidden = true;
    noticeBox.hidden = false;
    noticeBox.dataset.notice = key;
    noticeText.textContent = say(key);
    noticeButton.hidden = !button;
    if (button) {
      noticeButton.textContent = say(button);
      noticeButton.onclick = action;
    }
  }

  // In fullscreen the phone may be held landscape without the player's help, where the browser
  // allows it; where it does not, the rotate hint stays the answer.
  function holdLandscape() {
    if (!screen.orientation || !screen.orientation.lock) return;
    try {
      var asked = screen.orientation.lock('landscape');
      if (asked && asked.catch) asked.catch(function () {});
    } catch (e) { /* refused at once */ }
  }
  document.addEventListener('fullscreenchange', function () {
    if (document.fullscreenElement) holdLandscape();
  });
  // Installed as an application, the page starts in fullscreen: no change to hear of.
  if (window.matchMedia && matchMedia('(display-mode: fullscreen)').matches) holdLandscape();
  // In a phone's browser its bars take a good part of a sideways screen: the player's first tap
  // on the game asks for the whole screen (a browser grants it only on a gesture), once.
  var wholeScreenAsked = false;
  function askWholeScreen() {
    if (wholeScreenAsked || !running || document.fullscreenElement) return;
    wholeScreenAsked = true;
    var root = document.documentElement;
    if (!root.requestFullscreen || !(window.matchMedia && matchMedia('(pointer: coarse)').matches)) return;
    try {
      var asked = root.requestFullscreen({navigationUI: 'hide'});
      if (asked && asked.catch) asked.catch(function () {});
    } catch (e) { /* refused at once */ }
  }
  window.addEventListener('touchend', askWholeScreen, true);

  // The page's back gesture and Escape are the game's back key. One history entry only: a
  // second back leaves the page.
  function backKey() {
    ['keydown', 'keyup'].forEach(function (type) {
      window.dispatchEvent(new KeyboardEvent(type, {key: 'Escape', code: 'Escape', keyCode: 27, which: 27}));
    });
  }
  // Browsers start sound only after a gesture: the first tap or key resumes it.
  function sound() { var sdl = window.Module && Module.SDL2; return sdl && sdl.audioContext; }
  function resumeSound() {
    var ctx = sound();
    if (ctx && ctx.state === 'suspended' && running) ctx.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeSound, true);
  });

  // A hidden page (another tab, the phone locked) gets no animation frames, so the game's time
  // stands still (a frame's step is capped); its sound is to rest with it until the page shows.
  document.addEventListener('visibilitychange', function () {
    var ctx = sound();
    if (!ctx) return;
    if (document.hidden) ctx.suspend();
    else if (running) ctx.resume();
  });

  var running = false;
  var releaseLock = function () {};
  // The game's loop stops, its sound goes quiet and what it stored reaches the browser's storage.
  function stopGame(then) {
    running = false;
    if (window.Module && Module.pauseMainLoop) Module.pauseMainLoop();
    var ctx = sound();
    if (ctx && ctx.suspend) ctx.suspend();
    if (window.Module && Module.flushData) Module.flushData(then); else then();
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { statusBox.textContent = text; statusBox.hidden = !text; },
    onRuntimeInitialized: function () {
      statusBox.hidden = true;
      if (!registered) registered = register();
    },
    locateFile: function (path, prefix) { return (prefix || '') + (files[path] || path); },
    // The game quit (the exit dialog, or a script's end): a page to start it again.
    onQuit: function (code) {
      window.pondhopExitAt = performance.now();
      window.pondhopExit = code;
      stopGame(function () {
        releaseLock();
        notice('thanks', 'again', function () { location.reload(); });
      });
    },
  };

  function start() {
    running = true;
    history.pushState({pondhop: true}, '');
    window.addEventListener('popstate', function () { if (running) backKey(); });
    var script = document.createElement('script');
    script.src = files['pondhop.js'] || 'pondhop.js';
    script.async = true;
    document.body.appendChild(script);
  }

  // One tab plays: the others wait, and take over only once it has stood down and saved.
  var LOCK = 'pondhop-game';
  var channel = window.BroadcastChannel ? new BroadcastChannel('pondhop') : null;
  function hold() {
    return new Promise(function (release) { releaseLock = release; start(); });
  }
  function claim() {
    if (!navigator.locks) return start();
    navigator.locks.request(LOCK, {ifAvailable: true}, function (lock) {
      if (lock) return hold();
      notice('elsewhere', 'playHere', function () {
        notice('waiting');
        if (channel) channel.postMessage({standDown: true});
        navigator.locks.request(LOCK, function () {
          noticeBox.hidden = true;
          return hold();
        });
      });
    });
  }
  if (channel) {
    channel.onmessage = function (e) {
      if (!e.data || !e.data.standDown || !running) return;
      stopGame(function () {
        notice('movedAway', 'playHere', function () { location.reload(); });
        releaseLock();
      });
    };
  }

  // Threads need the page cross-origin isolated. A host that does not send the headers for it
  // gets them from the service worker, which then serves the page: one reload the first time.
  var RELOADED = 'pondhop-isolation-reload';
  function isolate() {
    if (window.crossOriginIsolated) {
      sessionStorage.removeItem(RELOADED);
      return Promise.resolve(true);
    }
    if (sessionStorage.getItem(RELOADED) === build) return Promise.resolve(false);
    return registered.then(function (ok) {
      if (!ok) return false;
      return navigator.serviceWorker.ready.then(function () {
        sessionStorage.setItem(RELOADED, build);
        location.reload();
        return new Promise(function () {});
      });
    });
  }

  if (typeof WebAssembly !== 'object') {
    notice('noWasm');
    return;
  }
  // The service worker keeps the page for offline play, and isolates it where the host does not.
  // Where the host isolates the page, it comes once the game has loaded, so that it copies its
  // files from the browser's cache instead of downloading them a second time.
  function register() {
    if (!('serviceWorker' in navigator) || !window.pondhopFiles) return Promise.resolve(false);
    return navigator.serviceWorker.register('sw.js').then(function () { return true; }, function (e) {
      console.warn('pondhop: no service worker: ' + e);
      return false;
    });
  }
  var registered = window.crossOriginIsolated ? null : register();
  isolate().then(function (isolated) {
    if (!isolated || typeof SharedArrayBuffer === 'undefined') {
      notice('noIsolation');
      return;
    }
    claim();
  });
})();
