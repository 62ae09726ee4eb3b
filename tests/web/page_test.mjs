// Plays the browser build in headless Chromium, through the DevTools protocol on a pipe, as a
// phone held sideways (844x390 CSS px, device scale 3, touch only): terms accepted and level 1
// won by the finger (the browser's touch events, at the phone's screen), a reload that keeps
// the progress and opens the level select, online login when the page has server settings
// (--online FILE, a path on the page's server). Then the phone's cases: the rotate hint
// upright, the whole screen and the landscape lock asked for on the first tap, the
// installability check, a second tab refused until it takes over without loss, the progress
// over a browser restart on the same profile, a new tab that plays with the network cut, the
// page from a plain static host (--plain URL), and the main thread's share on the idle level
// select and terms screen. Fails on any error in the browser's console. With --measure, also
// the time to the first interactive frame, and the frame time of level 20, as medians, at
// 844x390 device scale 3 and at 1280x720.
// Usage: node page_test.mjs PAGE_URL OUT_DIR [--online /test/server.json] [--plain URL] [--measure]
import {spawn} from 'node:child_process';
import {mkdtempSync, mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const [page, out, ...flags] = process.argv.slice(2);
const online = flags.includes('--online') ? flags[flags.indexOf('--online') + 1] : null;
const plain = flags.includes('--plain') ? flags[flags.indexOf('--plain') + 1] : null;
const measure = flags.includes('--measure');
mkdirSync(out, {recursive: true});

class Browser {
  constructor(profile = mkdtempSync(join(tmpdir(), 'pondhop-chromium-'))) {
    this.profile = profile;
    this.proc = spawn('chromium', ['--headless=new', '--remote-debugging-pipe', '--no-sandbox',
      '--no-first-run', '--user-data-dir=' + profile, '--window-size=1280,720',
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
      'about:blank'], {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    let buffer = Buffer.alloc(0);
    this.proc.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0;) {
        const msg = JSON.parse(buffer.subarray(0, end).toString());
        buffer = buffer.subarray(end + 1);
        if (msg.id && this.waiting.has(msg.id)) {
          const {resolve, reject} = this.waiting.get(msg.id);
          this.waiting.delete(msg.id);
          msg.error ? reject(new Error(JSON.stringify(msg.error))) : resolve(msg.result);
        } else if (msg.method) {
          this.listeners.forEach((l) => l(msg));
        }
      }
    });
  }
  send(method, params = {}, sessionId) {
    const id = this.next++;
    this.proc.stdio[3].write(JSON.stringify({id, method, params, sessionId}) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, {resolve, reject}));
  }
  close() { this.proc.kill(); }
}

const errors = [];
const lines = [];
const PHONE = {width: 844, height: 390, deviceScaleFactor: 3, mobile: true};
const UPRIGHT = {width: 390, height: 844, deviceScaleFactor: 3, mobile: true};
const DESKTOP = {width: 1280, height: 720, deviceScaleFactor: 1, mobile: false};

// A tab of `browser` that logs its console; a phone's screen and touch unless told otherwise.
async function openTab(browser, metrics = PHONE, name = '') {
  const {targetId} = await browser.send('Target.createTarget', {url: 'about:blank'});
  const {sessionId} = await browser.send('Target.attachToTarget', {targetId, flatten: true});
  const send = (method, params) => browser.send(method, params, sessionId);
  browser.listeners.push((msg) => {
    if (msg.sessionId !== sessionId) return;
    if (msg.method === 'Runtime.consoleAPICalled') {
      const text = name + msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
      lines.push(text);
      if (msg.params.type === 'error') errors.push(text);
    } else if (msg.method === 'Runtime.exceptionThrown') {
      errors.push(name + (msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
    } else if (msg.method === 'Log.entryAdded' && msg.params.entry.level === 'error') {
      errors.push(name + msg.params.entry.text + ' ' + (msg.params.entry.url ?? ''));
    }
  });
  await send('Runtime.enable');
  await send('Log.enable');
  await send('Page.enable');
  await send('Emulation.setDeviceMetricsOverride', metrics);
  await send('Emulation.setTouchEmulationEnabled', {enabled: metrics.mobile, maxTouchPoints: 5});
  // What the tab fetched over the network, as the browser counts it (headers and bodies).
  const counted = {bytes: 0};
  await send('Network.enable');
  browser.listeners.push((msg) => {
    if (msg.sessionId === sessionId && msg.method === 'Network.loadingFinished') counted.bytes += msg.params.encodedDataLength;
  });
  const evaluate = async (expression) =>
    (await send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true})).result.value;
  return {targetId, send, evaluate, counted};
}

let browser = new Browser();
let main = await openTab(browser);
let tab = main.send;
let evaluate = main.evaluate;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// Waits until `expression` is true in the tab, or fails after `seconds`.
async function until(t, expression, seconds, what) {
  const started = Date.now();
  while (!(await t.evaluate(expression))) {
    if (Date.now() - started > seconds * 1000) throw new Error(`${what}: not within ${seconds} s`);
    await sleep(200);
  }
}
const noticeOf = (t) => t.evaluate(`(() => { const n = document.getElementById('notice');
  return n && !n.hidden ? n.dataset.notice : null; })()`);

// A finger on the phone's screen. Points are in world units of a level (its camera shows 16 x 9
// units about the origin) or in canvas units of the interface (1920 x 1080 about the centre),
// placed in the 16:9 view that the page letterboxes into its sideways screen.
function viewPoint({world, canvas}) {
  const width = Math.min(PHONE.width, PHONE.height * 16 / 9);
  const height = width * 9 / 16;
  const [u, v] = world ? [world[0] / 16, world[1] / 9] : [canvas[0] / 1920, canvas[1] / 1080];
  return {x: (PHONE.width - width) / 2 + (0.5 + u) * width, y: (PHONE.height - height) / 2 + (0.5 - v) * height};
}
const finger = (t, type, at) => t.send('Input.dispatchTouchEvent', {type, touchPoints: at ? [{...at, id: 1}] : []});
async function tap(t, where) {
  const at = viewPoint(where);
  await finger(t, 'touchStart', at);
  await sleep(80);
  await finger(t, 'touchEnd');
}
// An input script's pointer steps as the finger: a move slides there in a tenth of a second,
// and each wait is a half longer, since the page plays in real time here.
async function byFinger(t, steps) {
  let at = null;
  for (const step of steps) {
    if (step.wait) {
      await sleep(step.wait * 1500);
    } else if (step.pointer === 'down') {
      at = viewPoint(step);
      await finger(t, 'touchStart', at);
    } else if (step.pointer === 'move') {
      const to = viewPoint(step);
      for (let i = 1; i <= 5; i++) {
        await finger(t, 'touchMove', {x: at.x + (to.x - at.x) * i / 5, y: at.y + (to.y - at.y) * i / 5});
        await sleep(20);
      }
      at = to;
    } else if (step.pointer === 'up') {
      await finger(t, 'touchEnd');
    } else {
      throw new Error('a step a finger cannot do: ' + JSON.stringify(step));
    }
  }
}
const shotTakenExpression = (file) => `(() => { try { FS.stat('/shots/${file}'); return true; }
  catch (e) { return false; } })()`;

// Loads the page with a script and waits for the game to quit; returns its exit code.
// Frames of 1/30 s: the desktop's first-run test plays level 1 at this rate, and the software
// renderer of a headless browser draws each frame slowly.
async function play(name, script, seconds, query = 'fixed-dt=0.0333333', t = main, at = page) {
  writeFileSync(join(out, name + '.jsonl'), script.join('\n') + '\n');
  const started = Date.now();
  await t.send('Page.navigate', {url: `${at}?${query}&script=/test/${name}.jsonl`});
  return exited(name, t, started, seconds);
}
async function exited(name, t, started, seconds) {
  for (;;) {
    const code = await t.evaluate('window.pondhopExit');
    if (code !== undefined && code !== null) {
      console.log(`page_test: ${name}: exit ${code} after ${((Date.now() - started) / 1000).toFixed(1)} s`);
      return code;
    }
    if (Date.now() - started > seconds * 1000) throw new Error(`${name}: no exit within ${seconds} s`);
    await sleep(200);
  }
}

// The engine's own screenshots, out of the page's file system; and the browser's view.
async function keep(file) {
  const b64 = await evaluate(`(() => { try { const d = FS.readFile('/shots/${file}');
    let s = ''; for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return btoa(s); } catch (e) { return null; } })()`);
  if (!b64) throw new Error(`screenshot ${file} was not written`);
  const png = Buffer.from(b64, 'base64');
  writeFileSync(join(out, file), png);
  // A real picture: a PNG of the view's size whose pixels are not all alike.
  if (png.readUInt32BE(16) < 640 || png.length < 20000) throw new Error(`${file} looks empty (${png.length} bytes)`);
}
async function view(file) {
  const {data} = await tab('Page.captureScreenshot', {format: 'png'});
  writeFileSync(join(out, file), Buffer.from(data, 'base64'));
}

// A new player: the stored data goes while no page of the origin runs (a page still saving
// would find its database gone).
async function forget() {
  await tab('Page.navigate', {url: 'about:blank'});
  await sleep(300);
  await tab('Storage.clearDataForOrigin', {origin: new URL(page).origin, storageTypes: 'indexeddb'});
}

const median = (xs) => { const v = [...xs].sort((a, b) => a - b); return v[Math.floor(v.length / 2)]; };

// Navigation to the terms screen's first frame, five times; then level 20's frames at 1280x720,
// timed around each of the browser's main-loop iterations.
async function measureAll() {
  const loads = [];
  for (let i = 0; i < 5; i++) {
    await forget();
    writeFileSync(join(out, 'first.jsonl'), '{"waitObject": "AcceptBtn", "timeout": 60}\n{"quit": 0}\n');
    await tab('Page.navigate', {url: `${page}?script=/test/first.jsonl`});
    for (let t = 0; t < 600; t++) {
      const at = await evaluate('window.pondhopExit === 0 ? window.pondhopExitAt : null');
      if (at) { loads.push(at); break; }
      await sleep(100);
    }
  }
  const result = {firstInteractiveMs: loads, firstInteractiveMedianMs: median(loads), level20: {}};
  // The last load left a new player, whom a level's address would show the terms first.
  const accepted = ['{"waitObject": "AcceptBtn", "timeout": 60}', '{"click": "AcceptBtn"}',
    '{"waitScene": "Level1", "timeout": 60}', '{"quit": 0}'];
  if (await play('accept', accepted, 120) !== 0) throw new Error('the terms were not accepted before level 20');
  writeFileSync(join(out, 'level20.jsonl'), '{"waitScene": "Level20", "timeout": 60}\n{"wait": 30}\n{"quit": 0}\n');
  for (const [screen, metrics] of [['844x390@3', PHONE], ['1280x720', DESKTOP]]) {
    await tab('Emulation.setDeviceMetricsOverride', metrics);
    await tab('Page.navigate', {url: `${page}?level=20&script=/test/level20.jsonl`});
    await evaluate(`new Promise((resolve) => { const t = setInterval(() => { if (window.Module && Module.calledRun) {
      clearInterval(t); resolve(); } }, 20); })`);
    await sleep(4000);
    await evaluate(`(() => { window.frameMs = []; let began = 0;
      Module.preMainLoop = () => { began = performance.now(); };
      Module.postMainLoop = () => { window.frameMs.push(performance.now() - began); }; })()`);
    await sleep(5000);
    const frames = await evaluate('window.frameMs');
    const canvas = await evaluate('[Module.canvas.width, Module.canvas.height]');
    result.level20[screen] = {canvas, frames: frames.length, frameMedianMs: median(frames),
      frameP90Ms: [...frames].sort((a, b) => a - b)[Math.floor(frames.length * 0.9)]};
  }
  await tab('Emulation.setDeviceMetricsOverride', PHONE);
  writeFileSync(join(out, 'measure.json'), JSON.stringify(result, null, 1) + '\n');
  console.log('page_test: ' + JSON.stringify({firstInteractiveMedianMs: result.firstInteractiveMedianMs,
    level20: result.level20}));
}

// The share of the main thread's time spent on tasks while nobody plays: on the terms screen
// (a new player; its Accept button pulses a few times, then rests) or the level select.
async function idleShare(screen) {
  if (screen === 'terms') await forget();
  const shot = `idle-${screen}.png`;
  writeFileSync(join(out, 'idle.jsonl'), [screen === 'terms' ? '{"waitObject": "AcceptBtn", "timeout": 60}'
    : '{"waitScene": "SelectScene", "timeout": 60}', '{"wait": 4}', `{"screenshot": "/shots/${shot}"}`,
  '{"wait": 600}'].join('\n') + '\n');
  await tab('Page.navigate', {url: `${page}?script=/test/idle.jsonl`});
  await until(main, shotTakenExpression(shot), 90, `the idle ${screen}`);
  await tab('Performance.enable');
  const busy = async () => (await tab('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const [t0, b0] = [Date.now(), await busy()];
  await sleep(5000);
  const share = (await busy() - b0) / ((Date.now() - t0) / 1000);
  await tab('Performance.disable');
  console.log(`page_test: idle ${screen}: main thread busy ${(share * 100).toFixed(1)} % of the time`);
  return share;
}

// The first tap of a phone's player asks for the whole screen, once, and the whole screen
// asks to be held landscape. Headless, the browser grants neither: both are stood in for,
// in a tab of its own, before the page's code runs.
async function wholeScreenChecks() {
  const t = await openTab(browser, PHONE, 'fullscreen tab: ');
  await t.send('Page.addScriptToEvaluateOnNewDocument', {source: `window.asked = [];
    Element.prototype.requestFullscreen = function () {
      window.asked.push('fullscreen');
      Object.defineProperty(Document.prototype, 'fullscreenElement', {get: () => this, configurable: true});
      setTimeout(() => document.dispatchEvent(new Event('fullscreenchange')));
      return Promise.resolve();
    };
    if (screen.orientation) screen.orientation.lock = (o) => { window.asked.push('lock ' + o); return Promise.resolve(); };`});
  writeFileSync(join(out, 'fullscreen.jsonl'), '{"wait": 600}\n');
  await t.send('Page.navigate', {url: `${page}?script=/test/fullscreen.jsonl`});
  await until(t, '!!(window.Module && Module.calledRun)', 60, 'the game in the fullscreen tab');
  if ((await t.evaluate('window.asked')).length) throw new Error('the whole screen was asked for before a tap');
  // Twice, low in the middle, where no screen has a control.
  await tap(t, {canvas: [0, -500]});
  await sleep(300);
  await tap(t, {canvas: [0, -500]});
  await sleep(300);
  const asked = await t.evaluate('window.asked');
  if (JSON.stringify(asked) !== JSON.stringify(['fullscreen', 'lock landscape'])) {
    throw new Error('the first tap asked for ' + JSON.stringify(asked) + ', not the whole screen held landscape');
  }
  await browser.send('Target.closeTarget', {targetId: t.targetId});
}

// The phone's cases, on a player who has won level 1.
async function phoneChecks() {
  // Upright: the hint covers the page, in words.
  await tab('Emulation.setDeviceMetricsOverride', UPRIGHT);
  await tab('Page.navigate', {url: page});
  await until(main, `(() => { const r = document.getElementById('rotate');
    return getComputedStyle(r).display !== 'none' && r.innerText.trim().length > 0; })()`, 10, 'the rotate hint upright');
  await view('page-upright.png');
  await tab('Emulation.setDeviceMetricsOverride', PHONE);
  if (await main.evaluate(`getComputedStyle(document.getElementById('rotate')).display`) !== 'none') {
    throw new Error('the rotate hint stays sideways');
  }
  const {installabilityErrors} = await tab('Page.getInstallabilityErrors');
  if (installabilityErrors.length) throw new Error('not installable: ' + JSON.stringify(installabilityErrors));

  // A second tab while the first plays: refused, reads nothing, and takes over without loss.
  const won = ['{"waitScene": "Level2", "timeout": 30}',
    ...readFileSync(new URL('../../assets/Solutions/Level2.jsonl', import.meta.url), 'utf8').trim().split('\n'),
    '{"waitScene": "Level3", "timeout": 60}', '{"wait": 600}'];
  writeFileSync(join(out, 'first-tab.jsonl'), won.join('\n') + '\n');
  await tab('Page.navigate', {url: `${page}?fixed-dt=0.0333333&level=2&script=/test/first-tab.jsonl`});
  const saved = `(() => { try { return JSON.parse(FS.readFile('/data/SaveData.json', {encoding: 'utf8'})); }
    catch (e) { return null; } })()`;
  await until(main, `(${saved} || {completeLevels: []}).completeLevels.includes(2)`, 120, 'level 2 won in the first tab');
  const second = await openTab(browser, PHONE, 'second tab: ');
  await second.send('Page.navigate', {url: page});
  await until(second, `document.getElementById('notice').dataset.notice === 'elsewhere'`, 20, 'the second tab refused');
  if (await second.evaluate(`!!document.querySelector('script[src*="pondhop."]') || typeof FS !== 'undefined'`)) {
    throw new Error('the refused tab started the game');
  }
  await second.evaluate(`document.getElementById('notice-button').click()`);
  await until(main, `document.getElementById('notice').dataset.notice === 'movedAway'`, 20, 'the first tab standing down');
  await until(second, `!!(window.Module && Module.calledRun)`, 60, 'the second tab playing');
  const kept = await second.evaluate(saved);
  if (!kept || !kept.completeLevels.includes(2) || !kept.unlockedLevels.includes(3)) {
    throw new Error('the second tab lost the first tab\'s win: ' + JSON.stringify(kept));
  }
  await browser.send('Target.closeTarget', {targetId: second.targetId});

  // The same profile after the browser closes: the progress is there, and, with the network
  // cut (page and service worker), a new tab still plays.
  browser.close();
  await new Promise((r) => browser.proc.once('exit', r));
  browser = new Browser(browser.profile);
  main = await openTab(browser);
  [tab, evaluate] = [main.send, main.evaluate];
  const select = ['{"waitScene": "SelectScene", "timeout": 60}', '{"wait": 0.5}', '{"quit": 0}'];
  if (await play('restart', select, 120) !== 0) throw new Error('after a browser restart the progress is gone');
  const offline = await openTab(browser, PHONE, 'offline tab: ');
  const cut = {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1};
  await offline.send('Network.enable');
  await offline.send('Network.emulateNetworkConditions', cut);
  const {targetInfos} = await browser.send('Target.getTargets');
  const worker = targetInfos.find((t) => t.type === 'service_worker' && t.url.startsWith(new URL(page).origin));
  if (!worker) throw new Error('no service worker runs for the page');
  const {sessionId: ws} = await browser.send('Target.attachToTarget', {targetId: worker.targetId, flatten: true});
  await browser.send('Network.enable', {}, ws);
  await browser.send('Network.emulateNetworkConditions', cut, ws);
  // The script comes in the address: nothing of the test is in the page's offline copy.
  const script = encodeURIComponent(select.join('\n') + '\n');
  await offline.send('Page.navigate', {url: `${page}?fixed-dt=0.0333333&script=data:application/json,${script}`});
  if (await exited('offline', offline, Date.now(), 120) !== 0) throw new Error('offline, the new tab does not play');
  await browser.send('Target.closeTarget', {targetId: offline.targetId});
  await browser.send('Network.emulateNetworkConditions', {...cut, offline: false}, ws);
  // Offline the page's optional server settings cannot be fetched: not a fault.
  for (let i = errors.length - 1; i >= 0; i--) {
    if (errors[i].startsWith('offline tab: ') && errors[i].includes('server.json')) errors.splice(i, 1);
  }

  // A host that sends no headers at all: the service worker isolates the page.
  if (plain) {
    const terms = ['{"waitObject": "AcceptBtn", "timeout": 60}', '{"quit": 0}'];
    if (await play('plain', terms, 120, 'fixed-dt=0.0333333', main, plain) !== 0) {
      throw new Error('from a plain static host the terms screen does not open');
    }
  }
}

let failed = false;
try {
  // The page's script only waits and takes pictures; the player's finger does the rest, in
  // real time: Accept, then level 1's solution.
  const first = ['{"waitObject": "AcceptBtn", "timeout": 30}', '{"wait": 1.2}', '{"screenshot": "/shots/terms.png"}',
    '{"waitScene": "Level1", "timeout": 60}', '{"waitObject": "PauseBtn", "timeout": 10}', '{"wait": 1}',
    '{"screenshot": "/shots/level1.png"}', '{"waitScene": "Level2", "timeout": 90}',
    '{"wait": 0.5}', '{"screenshot": "/shots/won.png"}', '{"wait": 1}', '{"quit": 0}'];
  writeFileSync(join(out, 'first-run.jsonl'), first.join('\n') + '\n');
  const started = Date.now();
  await tab('Page.navigate', {url: `${page}?script=/test/first-run.jsonl`});
  await until(main, shotTakenExpression('terms.png'), 60, 'the terms screen');
  await tap(main, {canvas: [0, -225]});
  await until(main, shotTakenExpression('level1.png'), 60, 'level 1 after Accept was tapped');
  const solution = readFileSync(new URL('../../assets/Solutions/Level1.jsonl', import.meta.url), 'utf8').trim()
    .split('\n').map((line) => JSON.parse(line));
  await byFinger(main, solution);
  if (await exited('first-run', main, started, 180) !== 0) throw new Error('the finger did not win level 1');
  console.log(`page_test: the first visit transferred ${(main.counted.bytes / 1e6).toFixed(2)} MB`);
  await keep('terms.png'); await keep('level1.png'); await keep('won.png');
  await view('page-won.png');
  const again = ['{"waitScene": "SelectScene", "timeout": 30}', '{"wait": 1}',
    '{"screenshot": "/shots/select.png"}', '{"quit": 0}'];
  if (await play('reload', again, 120) !== 0) throw new Error('after a reload the level select did not open');
  await keep('select.png');
  await view('page-select.png');
  if (online) {
    // A new player again, now with the development server's settings.
    await forget();
    const login = ['{"waitObject": "AcceptBtn", "timeout": 30}', '{"click": "AcceptBtn"}',
      '{"waitScene": "Level1", "timeout": 60}', '{"wait": 0.5}', '{"screenshot": "/shots/online.png"}', '{"quit": 0}'];
    if (await play('online', login, 120, `fixed-dt=0.0333333&log=1&server=${online}`) !== 0) {
      throw new Error('online start did not reach level 1');
    }
    await keep('online.png');
    // The game's own log: once the login has switched the debug log off, info lines reach
    // only the log file.
    const log = await evaluate(`(() => { try { return FS.readFile('/run/game.log', {encoding: 'utf8'}); }
      catch (e) { return ''; } })()`);
    writeFileSync(join(out, 'online.log'), log);
    if (!log.includes('登录后，获取到服务器时间，开始游戏：') || log.includes('离线登录：')) {
      throw new Error('level 1 was reached, but not through the development server\'s login');
    }
  }
  await phoneChecks();
  await wholeScreenChecks();
  await idleShare('select');
  // Loose, since it is time on a shared machine: a loop that never rests is well above it.
  const terms = await idleShare('terms');
  if (terms > 0.25) throw new Error(`the idle terms screen keeps the main thread ${(terms * 100).toFixed(0)} % busy`);
  if (measure) await measureAll();
} catch (e) {
  console.error('page_test: ' + e.message);
  failed = true;
} finally {
  writeFileSync(join(out, 'console.log'), lines.join('\n') + '\n');
  browser.close();
}
if (errors.length) {
  console.error('page_test: errors in the console:\n  ' + errors.join('\n  '));
  failed = true;
}
process.exit(failed ? 1 : 0);
