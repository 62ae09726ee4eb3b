// Plays the browser build in headless Chromium, through the DevTools protocol on a pipe:
// terms, Accept, level 1 won by its solution script, a reload that keeps the progress and
// opens the level select, online login when the page has server settings (--online FILE,
// a path on the page's server). Fails on any error in the browser's console. With --measure,
// also the time to the first interactive frame, and the frame time of level 20, as medians.
// Usage: node page_test.mjs PAGE_URL OUT_DIR [--online /test/server.json] [--measure]
import {spawn} from 'node:child_process';
import {mkdtempSync, mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const [page, out, ...flags] = process.argv.slice(2);
const online = flags.includes('--online') ? flags[flags.indexOf('--online') + 1] : null;
const measure = flags.includes('--measure');
mkdirSync(out, {recursive: true});

class Browser {
  constructor() {
    const profile = mkdtempSync(join(tmpdir(), 'pondhop-chromium-'));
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
const browser = new Browser();
const {targetId} = await browser.send('Target.createTarget', {url: 'about:blank'});
const {sessionId} = await browser.send('Target.attachToTarget', {targetId, flatten: true});
const tab = (method, params) => browser.send(method, params, sessionId);
const lines = [];
browser.listeners.push((msg) => {
  if (msg.sessionId !== sessionId) return;
  if (msg.method === 'Runtime.consoleAPICalled') {
    const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
    lines.push(text);
    if (msg.params.type === 'error') errors.push(text);
  } else if (msg.method === 'Runtime.exceptionThrown') {
    errors.push(msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text);
  } else if (msg.method === 'Log.entryAdded' && msg.params.entry.level === 'error') {
    errors.push(msg.params.entry.text + ' ' + (msg.params.entry.url ?? ''));
  }
});
await tab('Runtime.enable');
await tab('Log.enable');
await tab('Page.enable');
await tab('Emulation.setDeviceMetricsOverride', {width: 1280, height: 720, deviceScaleFactor: 1, mobile: false});

const evaluate = async (expression) =>
  (await tab('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true})).result.value;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Loads the page with a script and waits for the game to quit; returns its exit code.
// Frames of 1/30 s: the desktop's first-run test plays level 1 at this rate, and the software
// renderer of a headless browser draws each frame slowly.
async function play(name, script, seconds, query = 'fixed-dt=0.0333333') {
  writeFileSync(join(out, name + '.jsonl'), script.join('\n') + '\n');
  const started = Date.now();
  await tab('Page.navigate', {url: `${page}?${query}&script=/test/${name}.jsonl`});
  for (;;) {
    const code = await evaluate('window.pondhopExit');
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
  writeFileSync(join(out, 'level20.jsonl'), '{"waitScene": "Level20", "timeout": 60}\n{"wait": 30}\n{"quit": 0}\n');
  await tab('Page.navigate', {url: `${page}?level=20&script=/test/level20.jsonl`});
  await evaluate(`new Promise((resolve) => { const t = setInterval(() => { if (window.Module && Module.calledRun) {
    clearInterval(t); resolve(); } }, 20); })`);
  await sleep(4000);
  await evaluate(`(() => { window.frameMs = []; let began = 0;
    Module.preMainLoop = () => { began = performance.now(); };
    Module.postMainLoop = () => { window.frameMs.push(performance.now() - began); }; })()`);
  await sleep(5000);
  const frames = await evaluate('window.frameMs');
  const result = {firstInteractiveMs: loads, firstInteractiveMedianMs: median(loads),
    level20Frames: frames.length, level20FrameMedianMs: median(frames),
    level20FrameP90Ms: [...frames].sort((a, b) => a - b)[Math.floor(frames.length * 0.9)]};
  writeFileSync(join(out, 'measure.json'), JSON.stringify(result, null, 1) + '\n');
  console.log('page_test: ' + JSON.stringify({firstInteractiveMedianMs: result.firstInteractiveMedianMs,
    level20FrameMedianMs: result.level20FrameMedianMs, frames: frames.length}));
}

let failed = false;
try {
  const solution = readFileSync(new URL('../../assets/Solutions/Level1.jsonl', import.meta.url), 'utf8').trim().split('\n');
  const first = ['{"waitObject": "AcceptBtn", "timeout": 30}', '{"wait": 0.5}', '{"screenshot": "/shots/terms.png"}',
    '{"click": "AcceptBtn"}', '{"waitScene": "Level1", "timeout": 30}', '{"waitObject": "PauseBtn", "timeout": 10}',
    '{"screenshot": "/shots/level1.png"}', ...solution, '{"waitScene": "Level2", "timeout": 30}',
    '{"wait": 0.5}', '{"screenshot": "/shots/won.png"}', '{"wait": 1}', '{"quit": 0}'];
  if (await play('first-run', first, 180) !== 0) throw new Error('first run did not win level 1');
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
