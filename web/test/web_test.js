// Plays the web build the way a phone's player does: Debian's Chromium, headless, a 390 x 844
// touch screen on a slow mobile link. The first visit and a later day's launch are timed, the
// game reaches Main, stage 1 is played through by taps to its result window, a reload keeps the
// progress, a date's daily five is played to its result and shared, the Back key and the browser's back gesture leave a stage, with the network gone the
// stored build still plays, and a new build put on the server is taken at a later launch with the
// save intact. A second tab waits for the first, with Web Locks and without, and a store that
// cannot be read is kept and the player told. A screenshot of each moment is written to the screenshot folder, and the build's
// sizes and timings are reported.
//   node web_test.js [BUILD_FOLDER] [SCREENSHOT_FOLDER]
'use strict';
const fs = require('fs');
const path = require('path');
const { execSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve, PHONE_LINK } = require('./serve.js');

const ROOT = path.join(__dirname, '..', '..');
const BUILD = path.resolve(process.argv[2] || path.join(ROOT, 'build-web'));
const SHOTS = path.resolve(process.argv[3] || path.join(ROOT, 'build-webtest', 'screenshots'));
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                hasTouch: true, locale: 'ko-KR' };
const SECOND_STEP_WAIT = 1800;  // ms: the game shows a verdict for 1.5 s before the next question
// What a launch should take on the phone's link, to the drawn menu. The times are reported beside
// these goals, never asserted (a busy machine slows every launch); what the checks assert is what
// came over the link, which a build downloaded again would show at once.
const GOAL_FIRST_VISIT_MS = 3000;
const GOAL_LATER_DAY_MS = 800;
// What the worker and the browser read to find a new build.
const CHECKS = ['/build.json', '/sw.js'];
// What the page loads of the build, as the server names it.
const BUILD_FILES = ['/index.html', '/choseong-quiz.js', '/choseong-quiz.wasm.gz', '/choseong-quiz.data.gz',
                     '/music/bgm_main.mp3', '/music/bgm_game.mp3', '/icons/app_icon.svg'];

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execSync(`command -v ${name}`, { encoding: 'utf8', shell: '/bin/sh' }).trim();
    } catch (e) {
      // not this name
    }
  }
  throw new Error('no chromium on PATH (scripts/install-deps installs it)');
}

// The quiz table, keyed by the question text the screen shows.
function readQuestions() {
  const lines = fs.readFileSync(path.join(ROOT, 'resources', 'Data', 'quizdata_onset.csv'), 'utf8')
    .replace(/^\uFEFF/, '').split(/\r?\n/).filter((l) => l.length > 0);
  const header = lines[1].split(',');
  const byQuest = new Map();
  for (const line of lines.slice(2)) {
    const cells = line.split(',');
    const row = Object.fromEntries(header.map((h, i) => [h, cells[i] || '']));
    // The game shows each "~" of a question or a choice as a comma.
    for (const key of ['quest', 'answer', 'incorr1', 'incorr2', 'incorr3']) row[key] = row[key].replace(/~/g, ',');
    // Several flag and clock questions share their words; the choices on screen tell them apart.
    byQuest.set(row.quest, [...(byQuest.get(row.quest) || []), row]);
  }
  return byQuest;
}

// The daily puzzles' answers, keyed by the clue the screen shows.
function readDailyAnswers() {
  const lines = fs.readFileSync(path.join(ROOT, 'resources', 'Data', 'daily.csv'), 'utf8')
    .replace(/^\uFEFF/, '').split(/\r?\n/).filter((l) => l.length > 0);
  const header = lines[1].split(',');
  const byQuest = new Map();
  for (const line of lines.slice(2)) {
    const cells = line.split(',');
    const row = Object.fromEntries(header.map((h, i) => [h, (cells[i] || '').replace(/~/g, ',')]));
    byQuest.set(row.quest, row.answer);
  }
  return byQuest;
}

// Taps the syllables of `word` into the slots, each from the tiles below (the lowest match, since
// a filled slot above may read the same syllable).
async function tapWord(phone, word) {
  for (const syllable of Array.from(word)) {
    await phone.page.waitForFunction(
      (s) => Module.choseong.texts().texts.some((t) => t.text === s), syllable, { polling: 50 });
    await phone.tapText(syllable, (list) => list.reduce((a, b) => (b.y > a.y ? b : a)));
    await phone.page.waitForTimeout(120);
  }
}

// A 16-bit PCM WAV file's length and level (the synthesiser writes mono).
function readWav(file) {
  const b = fs.readFileSync(file);
  const rate = b.readUInt32LE(24);
  let at = 12;
  while (b.toString('latin1', at, at + 4) !== 'data') at += 8 + b.readUInt32LE(at + 4);
  const n = b.readUInt32LE(at + 4) / 2;
  let sum = 0;
  for (let i = 0; i < n; ++i) {
    const v = b.readInt16LE(at + 8 + i * 2) / 32768;
    sum += v * v;
  }
  return { seconds: n / rate, rmsDb: 10 * Math.log10(sum / n) };
}

class Phone {
  constructor(page) {
    this.page = page;
  }
  async drawn() {
    return this.page.evaluate(() => Module.choseong.texts());
  }
  async waitScene(scene, timeout = 15000) {
    await this.page.waitForFunction(
      (s) => window.Module && Module.calledRun && Module.choseong.texts().scene === s &&
             (Module.choseong.stats().scenes[s] || {}).firstFrameAt > 0,
      scene, { timeout, polling: 50 });
  }
  async waitText(fragment, timeout = 10000) {
    await this.page.waitForFunction(
      (f) => Module.choseong.texts().texts.some((t) => t.text.includes(f)),
      fragment, { timeout, polling: 50 });
  }
  async hasText(fragment) {
    return (await this.drawn()).texts.some((t) => t.text.includes(fragment));
  }
  async tapAt(r) {
    await this.page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  }
  // Taps the drawn text equal to `label` (else one containing it); `pick` chooses among several.
  async tapText(label, pick = (list) => list[list.length - 1]) {
    const { texts } = await this.drawn();
    let found = texts.filter((t) => t.text === label);
    if (found.length === 0) found = texts.filter((t) => t.text.includes(label));
    if (found.length === 0) throw new Error(`nothing on screen reads "${label}"`);
    await this.tapAt(pick(found));
  }
  async tapSprite(sprite) {
    const { sprites } = await this.drawn();
    const found = sprites.filter((s) => s.sprite === sprite);
    if (found.length === 0) throw new Error(`no ${sprite} on screen`);
    await this.tapAt(found[found.length - 1]);
  }
  async shot(name) {
    const file = path.join(SHOTS, `${name}.png`);
    await this.page.screenshot({ path: file });
    return file;
  }
  async stats() {
    return this.page.evaluate(() => Module.choseong.stats());
  }
}

// Answers the question on screen right, by taps, from the quiz table.
async function answerRight(phone, questions) {
  const { texts } = await phone.drawn();
  // A question reads as in the table, sometimes behind a "[문제]" tag.
  const quest = (t) => t.text.replace(/^\s*\[[^\]]*\]\s*/, '');
  const shown = texts.find((t) => questions.has(quest(t)));
  if (!shown) throw new Error('no known question on screen: ' + texts.map((t) => t.text).join(' | '));
  const labels = texts.map((t) => t.text.replace(/^\s*\d+\s*[.)]\s*/, ''));
  const rows = questions.get(quest(shown));
  const q = rows.find((r) => !r.incorr1 || [r.answer, r.incorr1, r.incorr2, r.incorr3].every((l) => labels.includes(l))) || rows[0];
  if (q.incorr1) {
    // Four numbered answers.
    const numbered = (t) => t.text.replace(/^\s*\d+\s*[.)]\s*/, '') === q.answer;
    const { texts: now } = await phone.drawn();
    const choice = now.find((t) => t !== shown && numbered(t));
    if (!choice) throw new Error(`no answer "${q.answer}" among the choices`);
    await phone.tapAt(choice);
  } else if (q.answer === '0' || q.answer === '1') {
    await phone.tapSprite(q.answer === '0' ? 'Images/UI/face_o' : 'Images/UI/face_x');
  } else {
    await tapWord(phone, q.answer);
  }
  return q;
}

// What a screen reader meets: the buttons and texts of the page's accessibility tree, read from
// Playwright's snapshot of it, and the words the live region last said.
async function readerView(page) {
  const yaml = await page.ariaSnapshot();
  const unquote = (q) => JSON.parse(q);
  const buttons = [], texts = [];
  for (const line of yaml.split('\n')) {
    let m = line.match(/^\s*- button ("(?:[^"\\]|\\.)*")/);
    if (m) { buttons.push(unquote(m[1])); continue; }
    m = line.match(/^\s*- paragraph: (.*)$/);
    if (m) texts.push(m[1].replace(/^"(.*)"$/, '$1'));
  }
  const live = await page.evaluate(() => {
    const s = document.querySelector('[aria-live]');
    return s ? s.textContent : '';
  });
  return { buttons, texts, live, yaml };
}

// Presses the button a screen reader announces as `name` (the last one when several are), as a
// reader does, by a click on the element; then the keyboard's focus must be on an element that
// is still there (the one pressed, or the first of what the press opened), never dropped.
async function pressByName(page, name) {
  const found = page.getByRole('button', { name, exact: true });
  const n = await found.count();
  if (n === 0) throw new Error(`no button named "${name}"`);
  await found.nth(n - 1).dispatchEvent('click');
  await page.waitForTimeout(150);
  const focus = await page.evaluate(() => {
    const a = document.activeElement;
    const kept = !!a && a.isConnected && a !== document.body && !!a.closest('#choseong-a11y');
    return { kept, what: a ? `${a.tagName} ${a.textContent}` : 'nothing' };
  });
  if (!focus.kept) throw new Error(`after pressing "${name}" the focus is on ${focus.what}`);
}

// The buttons the reader meets now, with their size in CSS pixels, noted in `table` (name ->
// the smallest width and height seen).
async function noteTargets(page, table, where) {
  const sizes = await page.evaluate(() => Array.from(document.querySelectorAll('#choseong-a11y button'), (b) => {
    const r = b.getBoundingClientRect();
    return { name: b.textContent, w: r.width, h: r.height };
  }));
  for (const s of sizes) {
    // Numbered answers, tiles and hints change from question to question: one row for each kind.
    const key = `${where}: ${s.name.replace(/^\d+\. .*/, 'N. (an answer)').replace(/^[가-힣](, .*)?$/, '(a tile)')}`;
    const row = table.get(key) || { w: Infinity, h: Infinity };
    table.set(key, { w: Math.min(row.w, s.w), h: Math.min(row.h, s.h) });
  }
}

// Resolves once `test()` holds, or after `timeout` ms (the check after it says what is missing).
async function until(test, timeout) {
  for (const end = Date.now() + timeout; !(await test()) && Date.now() < end;)
    await new Promise((resolve) => setTimeout(resolve, 100));
}

async function waitForReader(page, test, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    const view = await readerView(page);
    if (test(view)) return view;
    if (Date.now() > until) throw new Error('the reader never met what was expected: ' + view.yaml.replace(/\n/g, ' / ').slice(0, 600));
    await page.waitForTimeout(100);
  }
}

// The reader's view and the table row of the question it reads: among rows sharing a question
// text, the one whose choices are the buttons read.
async function shownQuestionByName(page, questions) {
  const view = await readerView(page);
  const quest = (t) => t.replace(/^\s*\[[^\]]*\]\s*/, '');
  const shown = view.texts.find((t) => questions.has(quest(t)));
  if (!shown) throw new Error('no known question among the texts read: ' + view.texts.join(' | '));
  const labels = view.buttons.map((b) => b.replace(/^\s*\d+\s*[.)]\s*/, ''));
  const rows = questions.get(quest(shown));
  const q = rows.find((r) => !r.incorr1 || [r.answer, r.incorr1, r.incorr2, r.incorr3].every((l) => labels.includes(l))) || rows[0];
  return { view, q };
}

// Answers the shown question right by the accessible names alone.
async function answerRightByName(page, questions) {
  const { view, q } = await shownQuestionByName(page, questions);
  if (q.incorr1) {
    const name = view.buttons.find((b) => b.replace(/^\s*\d+\s*[.)]\s*/, '') === q.answer);
    if (!name) throw new Error(`no button reads "${q.answer}": ${view.buttons.join(' | ')}`);
    await pressByName(page, name);
  } else if (q.answer === '0' || q.answer === '1') {
    await pressByName(page, q.answer === '0' ? 'O 맞아요' : 'X 아니에요');
  } else {
    // A tile is named by its syllable (the one the hint marks says so too); a filled slot also
    // says which slot it is.
    for (const syllable of Array.from(q.answer)) {
      const tile = (v) => v.buttons.find((b) => b === syllable) || v.buttons.find((b) => b === `${syllable}, 힌트`);
      await pressByName(page, tile(await waitForReader(page, (v) => !!tile(v))));
      await page.waitForTimeout(120);
    }
  }
  return q;
}

// Waits until `done` holds for what the reader meets, closing on the way, as a reader does, each
// advertisement (by its button, once it says what it is), level-up window, and the offer or
// review question of the result window (each said as it opens).
async function throughWindows(page, table, done) {
  for (let i = 0; i < 6; ++i) {
    const view = await waitForReader(page, (v) => done(v) || /^(광고|레벨 업!|찬스!|재미있으세요)/.test(v.live), 15000);
    if (done(view)) return view;
    if (/^(찬스!|재미있으세요)/.test(view.live)) {
      // The offer of a video for double pay, or the review question: declined.
      await noteTargets(page, table, 'result window');
      await pressByName(page, '아니요');
      await page.waitForTimeout(300);
      continue;
    }
    if (view.live.startsWith('광고')) {
      const ad = await waitForReader(page, (v) => v.buttons.includes('닫기'));
      if (ad.buttons.length !== 1) throw new Error(`buttons around the advert: ${ad.buttons.join(' | ')}`);
      await noteTargets(page, table, 'advert');
      await pressByName(page, '닫기');
    } else {
      await waitForReader(page, (v) => v.buttons.includes('확인'));
      await noteTargets(page, table, 'level-up window');
      await pressByName(page, '확인');
    }
    await page.waitForTimeout(300);
  }
  throw new Error('windows kept coming');
}

// Answers the shown question wrong by the accessible names alone.
async function answerWrongByName(page, questions) {
  const { view, q } = await shownQuestionByName(page, questions);
  if (q.incorr1) {
    await pressByName(page, view.buttons.find((b) => /^\d+\. /.test(b) && b.replace(/^\d+\. /, '') !== q.answer));
  } else if (q.answer === '0' || q.answer === '1') {
    await pressByName(page, q.answer === '0' ? 'X 아니에요' : 'O 맞아요');
  } else {
    for (const syllable of Array.from(q.answer)) {
      const v = await readerView(page);
      const other = v.buttons.find((b) => Array.from(b).length === 1 && b !== syllable);
      await pressByName(page, other);
      await page.waitForTimeout(120);
    }
  }
  return q;
}

async function main() {
  fs.mkdirSync(SHOTS, { recursive: true });
  const results = [];
  const figures = {};
  const logged = [];
  // WEB_TEST_ONLY=pattern runs only the checks whose names match (the later ones may lean on
  // what earlier ones left, so keep those that set up what they need).
  const only = process.env.WEB_TEST_ONLY ? new RegExp(process.env.WEB_TEST_ONLY) : null;
  async function check(name, body) {
    if (only && !only.test(name)) return;
    try {
      await body();
      results.push({ name, ok: true });
      console.log(`ok    ${name}`);
    } catch (e) {
      results.push({ name, ok: false });
      console.log(`FAIL  ${name}: ${e.message.split('\n')[0]}`);
      try {
        const now = await phone.drawn();
        console.log(`      on screen (${now.scene}): ${now.texts.map((t) => t.text).join(' | ')}`);
      } catch (ignored) {
        // the page itself is gone
      }
    }
  }
  function expect(condition, message) {
    if (!condition) throw new Error(message);
  }
  // A second tab of the game, once it has learnt that another tab plays: it shows the notice and has
  // not started the game.
  async function expectWaitingTab(second) {
    await second.waitForFunction(() => window.Module && Module.choseongStorage &&
                                       Module.choseongStorage.otherTab, null, { timeout: 15000 });
    await second.waitForTimeout(500);
    const waiting = await second.evaluate(() => ({
      ran: !!Module.calledRun, notice: document.getElementById('status').textContent,
    }));
    expect(!waiting.ran, 'the second tab started the game over the first');
    expect(waiting.notice.includes('다른 탭에서 열려 있어요'), `the second tab says "${waiting.notice}"`);
  }

  const server = await serve(BUILD);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
  const context = await browser.newContext(PHONE);
  let page = null;
  let phone = null;
  // Opens the game in a new tab, as a tap on its icon does, and waits for the drawn menu; gives the
  // time from navigation to the menu's first frame.
  async function launch(address = url) {
    const old = page;
    page = await context.newPage();
    if (old) await old.close();
    page.on('console', (m) => {
      if (/^error:|cannot/.test(m.text())) logged.push(m.text());
    });
    page.on('pageerror', (e) => logged.push(e.message));
    phone = new Phone(page);
    await page.goto(address);
    await phone.waitScene('Main');
    menuBytes = overLink(server.requests);
    const at = (await phone.stats()).scenes.Main.firstFrameAt;
    // A new player's first launch opens the how-to cards over the menu; the player leaves them
    // with the phone's back gesture, which closes the cards and asks nothing more.
    await page.waitForTimeout(300);
    if (await phone.hasText('건너뛰기')) {
      welcomeShown += 1;
      await phone.shot('0-welcome');
      await page.evaluate(() => history.back());
      await page.waitForFunction(() => !Module.choseong.texts().texts.some((t) => t.text === '건너뛰기'),
                                 null, { timeout: 5000, polling: 50 });
      await page.waitForTimeout(300);
      if (await phone.hasText('종료하시겠습니까')) throw new Error('the back gesture that closed the how-to cards also asked to quit');
    }
    return at;
  }
  let welcomeShown = 0;
  let menuBytes = 0;  // what had come over the link when the last launch drew its menu
  // Resolves once the service worker has stored a build and serves the page.
  async function workerReady() {
    const ready = await page.evaluate(() => Promise.race([
      navigator.serviceWorker.ready.then(() => true),
      new Promise((resolve) => setTimeout(() => resolve(false), 20000))]));
    expect(ready, 'no service worker became active');
  }
  const questions = readQuestions();
  const served = (list) => list.filter((r) => r.status === 200);
  const overLink = (list) => list.reduce((n, r) => n + r.bytes, 0);

  await check('the build is in place, wasm + js under 2 MB', async () => {
    for (const f of ['index.html', 'choseong-quiz.js', 'choseong-quiz.wasm', 'choseong-quiz.data.gz',
                     'manifest.webmanifest', 'sw.js'])
      expect(fs.existsSync(path.join(BUILD, f)), `${f} missing from ${BUILD}`);
    const size = (f) => fs.statSync(path.join(BUILD, f)).size;
    figures.wasmBytes = size('choseong-quiz.wasm');
    figures.jsBytes = size('choseong-quiz.js');
    figures.dataBytes = size('choseong-quiz.data');
    figures.packedDataBytes = size('choseong-quiz.data.gz');
    expect(figures.wasmBytes + figures.jsBytes < 2 * 1024 * 1024,
           `wasm + js is ${figures.wasmBytes + figures.jsBytes} bytes`);
  });

  await check('a first visit on the phone link draws the menu, each file fetched once', async () => {
    server.link = PHONE_LINK;
    server.requests = [];
    const ms = await launch();
    figures.firstVisit = { ms, bytesToMenu: menuBytes };
    await phone.shot('0-first-visit');
    await workerReady();
    await page.waitForTimeout(500);
    figures.firstVisit.bytes = overLink(server.requests);
    for (const file of BUILD_FILES) {
      const times = served(server.requests).filter((r) => r.path === file).length;
      expect(times === 1, `${file} came over the link ${times} times`);
    }
  });

  await check('a later day draws the menu from the stored build, with only an update check', async () => {
    // The browser's HTTP cache has expired; the page's own storage is kept.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.clearBrowserCache');
    await cdp.detach();
    server.requests = [];
    const ms = await launch();
    // The look for a new build runs beside the start.
    await until(() => server.requests.some((r) => r.path === '/build.json'), 10000);
    await page.waitForTimeout(300);
    figures.laterDay = { ms, bytes: overLink(server.requests),
                         requests: server.requests.map((r) => `${r.path} ${r.status}`) };
    const fetched = served(server.requests).filter((r) => !CHECKS.includes(r.path));
    expect(fetched.length === 0, `downloaded again: ${fetched.map((r) => r.path).join(' ')}`);
    expect(server.requests.some((r) => r.path === '/build.json'), 'no look for a new build at the launch');
  });
  server.link = null;

  await check('the game reaches Main, filling the viewport without scrolling', async () => {
    await launch();
    expect(welcomeShown === 1, 'a first launch did not open the how-to cards');
    await page.waitForTimeout(300);  // sprites decode
    await phone.shot('1-main');
    expect(await phone.hasText('게임 시작'), 'no 게임 시작 button');
    const box = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return { w: r.width, h: r.height, iw: innerWidth, ih: innerHeight,
               scroll: document.scrollingElement.scrollHeight, px: Module.canvas.width };
    });
    expect(box.w === box.iw && box.h === box.ih, `canvas ${box.w}x${box.h} in ${box.iw}x${box.ih}`);
    expect(box.scroll <= box.ih, `the page scrolls (${box.scroll} > ${box.ih})`);
    expect(box.px === 390 * 3, `canvas has ${box.px} pixels across, not the device's 1170`);
    const s = await phone.stats();
    figures.firstFrameMs = s.scenes.Start.firstFrameAt;
    figures.mainFirstFrameMs = s.scenes.Main.firstFrameAt;
  });

  await check("a screen's first frame already shows its drawings, not its labels on the bare background", async () => {
    // Straight to Main, where every drawing is new: in the first frame painted, the 게임 시작 button
    // is drawn under its label (measured in the page, as that frame is on the canvas).
    const fresh = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const p = await fresh.newPage();
    await p.addInitScript(() => {
      function look() {
        const ran = window.Module && Module.calledRun;
        const main = ran && (Module.choseong.stats().scenes || {}).Main;
        if (!main || !(main.firstFrameAt > 0)) {
          requestAnimationFrame(look);
          return;
        }
        const c = Module.canvas, k = c.width / c.getBoundingClientRect().width;
        const button = Module.choseong.texts().sprites.find((t) => t.sprite === 'Images/UI/button_green');
        const g = c.getContext('2d');
        // The background beside the button, and the share of the button's middle that differs from it.
        const bg = g.getImageData(Math.round((button.x - 12) * k), Math.round((button.y + button.h / 2) * k), 1, 1).data;
        const box = g.getImageData(Math.round((button.x + button.w * 0.2) * k), Math.round((button.y + button.h * 0.3) * k),
                                   Math.round(button.w * 0.6 * k), Math.round(button.h * 0.4 * k)).data;
        let differs = 0;
        for (let i = 0; i < box.length; i += 4)
          if (Math.abs(box[i] - bg[0]) + Math.abs(box[i + 1] - bg[1]) + Math.abs(box[i + 2] - bg[2]) > 9) ++differs;
        window.firstMainFrame = { drawn: differs / (box.length / 4), at: main.firstFrameAt };
      }
      requestAnimationFrame(look);
    });
    await p.goto(url + '?scene=Main');
    await p.waitForFunction(() => !!window.firstMainFrame, null, { timeout: 20000, polling: 50 });
    const first = await p.evaluate(() => window.firstMainFrame);
    await p.screenshot({ path: path.join(SHOTS, '1c-first-frame.png') });
    await fresh.close();
    figures.firstMainFrameDrawn = first.drawn;
    expect(first.drawn > 0.9, `only ${(first.drawn * 100).toFixed(0)} % of the button is drawn in Main's first frame`);
  });

  await check('sound waits for the first touch, then the music plays', async () => {
    const before = await page.evaluate(() => Module.choseongAudio());
    expect(before.state === 'none' && before.playing.length === 0,
           `sound before any touch: ${JSON.stringify(before)}`);
    await phone.tapAt({ x: 195, y: 320, w: 0, h: 0 });  // the mascot, which opens nothing
    await page.waitForFunction(() => Module.choseongAudio().playing.some((p) => p.loop),
                               null, { timeout: 5000 });
    const after = await page.evaluate(() => Module.choseongAudio());
    expect(after.state === 'running', `the audio context is ${after.state}`);
    expect(after.playing.some((p) => p.loop && /bgm_main\.mp3$/.test(p.file)),
           `playing: ${JSON.stringify(after.playing)}`);
  });

  await check('the browser decodes the clips to the length and level of their WAV originals', async () => {
    const decoded = await page.evaluate(async () => {
      const folder = '/generated/Audio';
      const out = {};
      for (const name of Module.FS.readdir(folder).filter((f) => f.endsWith('.mp3'))) {
        const bytes = Module.FS.readFile(`${folder}/${name}`);
        const ctx = new OfflineAudioContext(1, 44100, 44100);
        const buffer = await ctx.decodeAudioData(bytes.slice().buffer);
        const samples = buffer.getChannelData(0);
        let sum = 0;
        for (const v of samples) sum += v * v;
        out[name] = { seconds: buffer.duration, rmsDb: 10 * Math.log10(sum / samples.length) };
      }
      return out;
    });
    const names = Object.keys(decoded);
    expect(names.length > 0, 'no encoded clips in the build');
    const wavs = path.join(BUILD, 'generated', 'Audio');
    let encodedBytes = 0;
    for (const name of names) {
      encodedBytes += fs.statSync(path.join(wavs, name)).size;
      const original = readWav(path.join(wavs, name.replace(/\.mp3$/, '.wav')));
      const d = decoded[name];
      expect(Math.abs(d.seconds - original.seconds) < 0.002,
             `${name} lasts ${d.seconds.toFixed(4)} s, its original ${original.seconds.toFixed(4)} s`);
      expect(Math.abs(d.rmsDb - original.rmsDb) < 1,
             `${name} is at ${d.rmsDb.toFixed(2)} dB, its original at ${original.rmsDb.toFixed(2)} dB`);
    }
    figures.audioBytes = encodedBytes;
    expect(encodedBytes < 300 * 1000, `the clips take ${encodedBytes} bytes`);
    const wavIn = await page.evaluate(() => Module.FS.readdir('/generated/Audio').filter((f) => f.endsWith('.wav')));
    expect(wavIn.length === 0, `WAV files in the download: ${wavIn.join(' ')}`);
  });

  await check('share copies the text where the browser has no share sheet', async () => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
    const sheet = await page.evaluate(() => typeof navigator.share === 'function');
    await phone.tapSprite('Images/UI/icon_share');
    await page.waitForTimeout(200);
    await phone.shot('1b-shared');
    if (!sheet) {
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      expect(copied.length > 0, 'nothing was copied');
    }
  });

  await check('a double tap does not zoom the page', async () => {
    const blank = { x: 195, y: 320, w: 0, h: 0 };  // the mascot, which takes no press
    await phone.tapAt(blank);
    await phone.tapAt(blank);
    await page.waitForTimeout(300);
    const scale = await page.evaluate(() => (window.visualViewport ? visualViewport.scale : 1));
    expect(scale === 1, `the page zoomed to ${scale}`);
  });

  // A stage not yet open is drawn with this sprite.
  const LOCKED = 'Images/Stage/level_btn_disabled';
  let locksBefore = 0;
  await check('stage 1 is played through by taps to its result window', async () => {
    await phone.tapText('게임 시작');
    await phone.waitScene('Stage');
    locksBefore = (await phone.drawn()).sprites.filter((s) => s.sprite.endsWith(LOCKED)).length;
    await phone.tapText('1');
    await phone.waitScene('Game');
    await phone.waitText('[1-1]');
    await page.waitForTimeout(300);
    await phone.shot('2-game');
    for (let step = 0; step < 5; ++step) {
      await phone.waitText(`[1-${step + 1}]`);
      const q = await answerRight(phone, questions);
      if (step === 1) await phone.shot('3-answered');
      await page.waitForTimeout(SECOND_STEP_WAIT);
      if (step < 4) expect(!(await phone.hasText(q.quest)) || q.quest === '', `"${q.quest}" came back`);
    }
    await phone.waitText('스테이지 클리어!');
    await page.waitForTimeout(300);
    await phone.shot('4-result');
    const game = (await phone.stats()).scenes.Game;
    figures.gameFrameMs = { median: game.medianMs, p95: game.p95Ms, max: game.maxMs, frames: game.frames };
  });

  await check('the save is written whole to IndexedDB', async () => {
    await page.waitForFunction(() => Module.choseongStorage.syncs > 0 && !Module.choseongStorage.pending,
                               null, { timeout: 5000 });
    const files = await page.evaluate(() => Module.FS.readdir('/data'));
    expect(files.includes('mySave.dat'), `no save in /data: ${files.join(' ')}`);
    expect(!files.some((f) => f.includes('.tmp')), `a temporary file was left: ${files.join(' ')}`);
    const stored = await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/data');
      open.onsuccess = () => {
        const keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => resolve(keys.result);
        keys.onerror = () => reject(keys.error);
      };
      open.onerror = () => reject(open.error);
    }));
    expect(stored.includes('/data/mySave.dat'), `IndexedDB holds ${stored.join(' ')}`);
    expect(!stored.some((k) => k.includes('.tmp')), `IndexedDB holds a temporary file: ${stored.join(' ')}`);
  });

  await check('after a reload the progress is still there', async () => {
    await page.reload();
    await phone.waitScene('Main');
    await page.waitForTimeout(300);
    expect(!(await phone.hasText('건너뛰기')), 'the how-to cards opened again on a later launch');
    await phone.tapText('게임 시작');
    await phone.waitScene('Stage');
    await page.waitForTimeout(300);
    await phone.shot('5-reloaded-stages');
    const drawn = await phone.drawn();
    const locks = drawn.sprites.filter((s) => s.sprite.endsWith(LOCKED));
    expect(locks.length === locksBefore - 1, `${locks.length} locks after clearing stage 1, ${locksBefore} before`);
    const two = drawn.texts.find((t) => t.text === '2');
    const inside = (s, r) => s.x + s.w / 2 > r.x && s.x + s.w / 2 < r.x + r.w &&
                             s.y + s.h / 2 > r.y && s.y + s.h / 2 < r.y + r.h;
    expect(two && !locks.some((l) => inside(l, two)), 'stage 2 is still locked');
  });

  await check('a second tab shows a notice instead of playing, and plays once the first is closed', async () => {
    const second = await context.newPage();
    second.on('pageerror', (e) => logged.push(e.message));
    await second.goto(url);
    await expectWaitingTab(second);
    await second.screenshot({ path: path.join(SHOTS, '5b-second-tab.png') });
    await page.close();
    page = second;
    phone = new Phone(page);
    page.on('console', (m) => {
      if (/^error:|cannot/.test(m.text())) logged.push(m.text());
    });
    await phone.waitScene('Main');
    await phone.tapText('게임 시작');
    await phone.waitScene('Stage');
  });

  await check('the Back key (Escape) leaves a stage', async () => {
    await phone.tapText('2');
    await phone.waitScene('Game');
    await phone.waitText('[2-1]');
    // A press as long as a person's (100 ms, several frames): still held when the menu starts,
    // it must not press Back there too.
    const key = (type) => page.evaluate((t) => window.dispatchEvent(
      new KeyboardEvent(t, { key: 'Escape', code: 'Escape', bubbles: true })), type);
    await key('keydown');
    await page.waitForTimeout(100);
    await key('keyup');
    await page.waitForFunction(() => Module.choseong.texts().scene !== 'Game', null, { timeout: 5000 });
    await page.waitForTimeout(300);
    figures.backFromGameTo = (await phone.drawn()).scene;
    await phone.shot('6-back-key');
    expect(figures.backFromGameTo === 'Main', `Back led to ${figures.backFromGameTo}`);
    expect(!(await phone.hasText('종료하시겠습니까')), 'Back reached the next scene too');
  });

  await check("the browser's back gesture is the Back key too", async () => {
    const scene = (await phone.drawn()).scene;
    if (scene !== 'Stage') {
      await phone.tapText('게임 시작');
      await phone.waitScene('Stage');
    }
    await phone.tapText('2');
    await phone.waitScene('Game');
    await page.evaluate(() => history.back());
    await page.waitForFunction(() => Module.choseong.texts().scene !== 'Game', null, { timeout: 5000 });
    expect(page.url().startsWith(url), `the page left for ${page.url()}`);
    await page.waitForTimeout(300);
    await phone.shot('7-back-gesture');
    expect(figures.backFromGameTo === 'Main', `Back led to ${figures.backFromGameTo}`);
    expect(!(await phone.hasText('종료하시겠습니까')), 'Back reached the next scene too');
    // On Main, Back asks whether to quit, and a second back gesture still lands in the page.
    await page.evaluate(() => history.back());
    await phone.waitText('종료하시겠습니까');
    await phone.shot('7b-back-on-main');
    await phone.tapText('아니요');
    await page.waitForFunction(() => !Module.choseong.texts().texts.some((t) => t.text.includes('종료하시겠습니까')),
                               null, { timeout: 5000 });
    expect(page.url().startsWith(url), `the page left for ${page.url()}`);
  });

  await check('오늘의 초성 is played from the menu by taps to its result, shared, and shown again once played', async () => {
    const answers = readDailyAnswers();
    await launch(url + '?date=2026-12-24');
    await phone.tapText('오늘의 초성');
    await phone.waitScene('Daily');
    await phone.waitText('12월 24일');
    await page.waitForTimeout(300);
    await phone.shot('7c-daily');
    for (let step = 0; step < 5; ++step) {
      await phone.waitText(`${step + 1}/5`);
      const { texts } = await phone.drawn();
      const clue = texts.find((t) => answers.has(t.text));
      if (!clue) throw new Error('no daily clue on screen');
      const answer = answers.get(clue.text);
      // The second one missed: its first syllable is another tile's.
      if (step === 1) {
        const first = Array.from(answer)[0];
        const other = (await phone.drawn()).texts.find((t) => Array.from(t.text).length === 1 && t.text !== first &&
                                                             t.y > clue.y + clue.h);
        await phone.tapAt(other);
        await page.waitForTimeout(120);
        await tapWord(phone, Array.from(answer).slice(1).join(''));
        await phone.waitText('정답: ' + answer);
        await phone.shot('7d-daily-missed');
        await page.waitForTimeout(2800);
      } else {
        await tapWord(phone, answer);
        await page.waitForTimeout(SECOND_STEP_WAIT);
      }
    }
    await phone.waitText('오늘의 결과');
    await phone.waitText('4/5');
    await page.waitForTimeout(300);
    await phone.shot('7e-daily-result');
    const expected = '오늘의 초성 12월 24일 4/5\n🟩🟥🟩🟩🟩\n연속 1일';
    // Web Share where the browser has it, the clipboard where it has not.
    await page.evaluate(() => {
      window.sharedByTest = null;
      Object.defineProperty(navigator, 'share', {
        configurable: true, value: (data) => { window.sharedByTest = data.text; return Promise.resolve(); } });
    });
    await phone.tapText('결과 공유');
    await page.waitForFunction(() => window.sharedByTest !== null, null, { timeout: 5000 });
    const shared = await page.evaluate(() => window.sharedByTest);
    expect(shared === expected, `the share sheet was handed ${JSON.stringify(shared)}`);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
    await page.evaluate(() => Object.defineProperty(navigator, 'share', { configurable: true, value: undefined }));
    await phone.tapText('결과 공유');
    await phone.waitText('결과를 복사했어요');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    expect(copied === expected, `the clipboard holds ${JSON.stringify(copied)}`);
    // The day is kept in its own file, and the date shows its result instead of playing again.
    await page.waitForFunction(() => Module.choseongStorage.syncs > 0 && !Module.choseongStorage.pending,
                               null, { timeout: 5000 });
    const files = await page.evaluate(() => Module.FS.readdir('/data'));
    expect(files.includes('daily.json'), `no daily.json in /data: ${files.join(' ')}`);
    await page.reload();
    await phone.waitScene('Main');
    await phone.tapText('오늘의 초성');
    await phone.waitScene('Daily');
    await phone.waitText('이미 푼 날이에요');
    expect(await phone.hasText('4/5'), 'the played date shows another score');
    await phone.tapText('메뉴로');
    await phone.waitScene('Main');
  });

  await check('the browser finds it installable: manifest, icons, service worker', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    expect(manifest.errors.length === 0, JSON.stringify(manifest.errors));
    expect(JSON.parse(manifest.data).name === '초성 퀴즈', 'the manifest names another app');
    // A test browser's profile is a private one, which never installs; nothing else may stand in
    // the way.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    const blocking = installabilityErrors.filter((e) => e.errorId !== 'in-incognito');
    expect(blocking.length === 0, blocking.map((e) => e.errorId).join(', '));
    await cdp.detach();
  });

  await check('with no network the stored build still plays', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await workerReady();
    server.offline = true;
    await context.setOffline(true);
    await page.reload();
    await phone.waitScene('Main');
    await phone.tapText('게임 시작');
    await phone.waitScene('Stage');
    await page.waitForTimeout(300);
    await phone.shot('8-offline');
    await context.setOffline(false);
    server.offline = false;
  });

  await check('straight to Main from the address (?scene=Main), then quit', async () => {
    // One tab of the game plays at a time: the tab played so far goes first.
    if (page) await page.close();
    page = null;
    const direct = await context.newPage();
    await direct.goto(url + '?scene=Main');
    await direct.waitForFunction(() => window.Module && Module.calledRun &&
                                       Module.choseong.texts().scene === 'Main', null, { timeout: 15000 });
    figures.directMainFirstFrameMs = (await direct.evaluate(() => Module.choseong.stats())).scenes.Main.firstFrameAt;
    await direct.waitForTimeout(2000);
    const main = (await direct.evaluate(() => Module.choseong.stats())).scenes.Main;
    figures.mainFrameMs = { median: main.medianMs, p95: main.p95Ms };
    figures.triangles = await direct.evaluate(() => Module.choseongTriangles());
    // The mascot comes out the same through WebGL and through canvas paths: about as much of its
    // yellow in the same box (it moves, so pixels are not compared one by one).
    const yellow = {};
    for (const way of ['gl', 'path']) {
      await direct.evaluate((w) => Module.choseongTriangles(w), way);
      await direct.waitForTimeout(150);
      yellow[way] = await direct.evaluate(() => {
        const c = Module.canvas;
        const box = [Math.round(c.width * 0.35), Math.round(c.height * 0.25),
                     Math.round(c.width * 0.3), Math.round(c.height * 0.2)];
        const px = c.getContext('2d').getImageData(box[0], box[1], box[2], box[3]).data;
        let n = 0;
        for (let i = 0; i < px.length; i += 4) if (px[i] > 200 && px[i + 1] > 150 && px[i + 2] < 120) ++n;
        return n / (px.length / 4);
      });
    }
    expect(yellow.path > 0.08, `the mascot covers ${yellow.path} of its box`);
    expect(Math.abs(yellow.gl - yellow.path) < 0.35 * yellow.path,
           `WebGL draws ${yellow.gl} of the box yellow, paths ${yellow.path}`);
    // Quitting from Main leaves the page showing how to start again.
    await direct.evaluate(() => history.back());
    await direct.waitForFunction(() => Module.choseong.texts().texts.some((t) => t.text === '예'), null,
                                 { timeout: 5000 });
    const yes = await direct.evaluate(() => Module.choseong.texts().texts.filter((t) => t.text === '예').pop());
    await direct.touchscreen.tap(yes.x + yes.w / 2, yes.y + yes.h / 2);
    await direct.waitForFunction(() => Module.choseongQuit === 'quit', null, { timeout: 5000 });
    await direct.screenshot({ path: path.join(SHOTS, '9-quit.png') });
    await direct.close();
  });

  await check('tall and wide screens are filled to every edge', async () => {
    const sizes = [[390, 844], [360, 800], [768, 1024], [1280, 720]];
    const backgrounds = { Main: 'Images/UI/bg_main', Game: 'Images/UI/bg_game' };
    const shaped = await context.newPage();
    try {
      for (const [w, h] of sizes) {
        await shaped.setViewportSize({ width: w, height: h });
        for (const scene of ['Main', 'Game']) {
          const where = `${scene} at ${w}x${h}`;
          await shaped.goto(`${url}?scene=${scene}`);
          await shaped.waitForFunction((s) => window.Module && Module.calledRun &&
                                              Module.choseong.texts().scene === s, scene, { timeout: 15000 });
          // The banner comes once its advert has loaded, and the background once its sprite is
          // decoded.
          await shaped.waitForFunction((bg) => {
            const drawn = Module.choseong.texts();
            return drawn.texts.some((t) => t.text.startsWith('광고 ·')) && drawn.sprites.some((t) => t.sprite === bg);
          }, backgrounds[scene], { timeout: 10000, polling: 50 }).catch(() => { /* the checks below say what is missing */ });
          await shaped.waitForTimeout(100);
          await shaped.screenshot({ path: path.join(SHOTS, `11-${scene}-${w}x${h}.png`) });
          const drawn = await shaped.evaluate(() => Module.choseong.texts());
          const bg = drawn.sprites.find((t) => t.sprite === backgrounds[scene]);
          expect(bg && bg.x <= 0.5 && bg.y <= 0.5 && bg.x + bg.w >= w - 0.5 && bg.y + bg.h >= h - 0.5,
                 `${where}: the background is drawn at ${JSON.stringify(bg)}`);
          const banner = drawn.texts.find((t) => t.text.startsWith('광고 ·'));
          expect(banner && Math.abs(banner.y + banner.h - h) < 1, `${where}: the banner ends at ` +
                 (banner ? banner.y + banner.h : 'nothing'));
          const scale = Math.min(w / 720, h / 1280);
          const close = drawn.sprites.find((t) => t.sprite === 'Images/UI/icon_close');
          expect(close && close.y < 40 * scale, `${where}: the top bar's close button is at ${close && close.y}`);
          // No pixel at the edges shows the bare screen's own colour, or a bar's.
          const bare = await shaped.evaluate(() => {
            const c = Module.canvas, g = c.getContext('2d');
            const strips = [g.getImageData(0, 0, c.width, 1), g.getImageData(0, 0, 1, c.height),
                            g.getImageData(c.width - 1, 0, 1, c.height)];
            const near = (p, i, rgb) => p[i] === rgb[0] && p[i + 1] === rgb[1] && p[i + 2] === rgb[2];
            let n = 0;
            for (const s of strips)
              for (let i = 0; i < s.data.length; i += 4)
                if (near(s.data, i, [0xfd, 0xf3, 0xe1]) || near(s.data, i, [0x2b, 0x21, 0x18])) ++n;
            return n;
          });
          expect(bare === 0, `${where}: ${bare} pixels at the edges are bare`);
        }
      }
    } finally {
      await shaped.close();
    }
  });

  // Build B: build A with a changed page, its worker written by the build's own step. Gives its
  // folder and the build's id.
  function secondBuild() {
    const second = fs.mkdtempSync(path.join(require('os').tmpdir(), 'choseong-build-b-'));
    for (const f of fs.readdirSync(BUILD))
      if (/^(index\.html|manifest\.webmanifest|choseong-quiz\.(js|wasm\.gz|data\.gz)|icons|music|screenshots)$/.test(f))
        fs.cpSync(path.join(BUILD, f), path.join(second, f), { recursive: true });
    const html = fs.readFileSync(path.join(second, 'index.html'), 'utf8');
    fs.writeFileSync(path.join(second, 'index.html'),
                     html.replace('</title>', '</title>\n<meta name="build" content="B">'));
    const workerA = fs.readFileSync(path.join(BUILD, 'sw.js'), 'utf8');
    const files = Array.from(workerA.matchAll(/^ {4}"([^"]+)": "[0-9a-f]+",$/gm), (m) => m[1]);
    expect(files.includes('index.html'), 'no file list in the worker of build A');
    execSync(`cmake -DBUILD_DIR=${second} -DWORKER=${path.join(ROOT, 'web', 'sw.js')} ` +
             `"-DFILES=${files.join(';')}" -P ${path.join(ROOT, 'web', 'precache.cmake')}`);
    return { folder: second, id: fs.readFileSync(path.join(second, 'sw.js'), 'utf8').match(/id: '([0-9a-f]+)'/)[1] };
  }
  const buildOf = (p) => p.evaluate(() => {
    const m = document.querySelector('meta[name=build]');
    return m ? m.content : 'A';
  });
  // Waits until the worker's storage holds build `id` whole (its list of files is written last).
  async function storedBuild(p, id, timeout = 30000) {
    const whole = () => p.evaluate((name) => caches.open(name).then((c) => c.match('revisions.json'))
      .then((r) => !!r), `choseong-quiz-${id}`);
    await until(whole, timeout);
    if (!(await whole())) throw new Error(`the worker holds ${(await p.evaluate(() => caches.keys())).join(' ')}, not build ${id}`);
  }

  await check('a new build on the server is taken at a later launch, the save intact', async () => {
    const { folder: second, id: idB } = secondBuild();
    try {

      server.folder = second;
      server.requests = [];
      await launch();
      expect((await buildOf(page)) === 'A', 'build B ran at once, before it was stored');
      await storedBuild(page, idB);
      // Only the changed page came again, beside what tells of the new build.
      const fetched = [...new Set(served(server.requests).map((r) => r.path))].sort();
      figures.update = fetched;
      expect(fetched.includes('/index.html') && fetched.every((f) => f === '/index.html' || CHECKS.includes(f)),
             `the update fetched ${fetched.join(' ')}`);

      await launch();
      expect((await buildOf(page)) === 'B', 'the launch after the update still ran build A');
      await phone.tapText('게임 시작');
      await phone.waitScene('Stage');
      await page.waitForTimeout(300);
      await phone.shot('10-build-b-stages');
      const locks = (await phone.drawn()).sprites.filter((s) => s.sprite.endsWith(LOCKED)).length;
      expect(locks === locksBefore - 1, `${locks} locks in build B, ${locksBefore - 1} in build A`);
    } finally {
      server.folder = BUILD;
      fs.rmSync(second, { recursive: true, force: true });
    }
  });

  await check('a browser started cold takes a new build at its next launch', async () => {
    // A browser that has just started puts off the worker's update check for about a minute; the
    // worker's own look at build.json must not wait for it.
    const profile = fs.mkdtempSync(path.join(require('os').tmpdir(), 'choseong-profile-'));
    const { folder: second, id: idB } = secondBuild();
    const cold = () => chromium.launchPersistentContext(profile, {
      ...PHONE, executablePath: findChromium(), headless: true,
      args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [] });
    try {
      let browserA = await cold();
      let p = await browserA.newPage();
      await p.goto(url + '?scene=Main');
      await p.waitForFunction(() => window.Module && Module.calledRun &&
                                    Module.choseong.texts().scene === 'Main', null, { timeout: 20000 });
      // The worker has stored build A and taken the page.
      await p.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 30000, polling: 200 });
      await browserA.close();
      server.folder = second;
      const coldB = await cold();
      const started = Date.now();
      p = await coldB.newPage();
      await p.goto(url + '?scene=Main');
      expect((await buildOf(p)) === 'A', 'build B ran before it was stored');
      await storedBuild(p, idB, 20000);
      figures.coldUpdateMs = Date.now() - started;
      await p.close();
      p = await coldB.newPage();
      await p.goto(url + '?scene=Main');
      figures.coldNextLaunch = await buildOf(p);
      await coldB.close();
      expect(figures.coldNextLaunch === 'B', 'the launch after a cold start still ran build A');
    } finally {
      server.folder = BUILD;
      fs.rmSync(second, { recursive: true, force: true });
      fs.rmSync(profile, { recursive: true, force: true });
    }
  });

  // Every button the reader met on the way, at each phone size: 44 x 44 CSS pixels at least.
  const targets = new Map();
  for (const [width, height] of [[390, 844], [360, 800]]) {
    await check(`a screen reader plays stages 1 to 3 by the accessible names alone at ${width}x${height}: ` +
                'a picture question, a wrong answer and its advert, the one-syllable hint', async () => {
      const reader = await browser.newContext({ ...PHONE, viewport: { width, height } });
      const rpage = await reader.newPage();
      rpage.on('pageerror', (e) => logged.push(e.message));
      const table = new Map();
      targets.set(`${width}x${height}`, table);
      await rpage.goto(url + '?scene=Main');
      let view = await waitForReader(rpage, (v) => v.buttons.includes('게임 시작'));
      expect(view.buttons.includes('설정') && view.texts.includes('초성 퀴즈'),
             `the menu reads: ${view.buttons.join(' | ')} / ${view.texts.join(' | ')}`);
      // Read as it is seen: 종료 in the top row, before the title.
      expect(view.buttons.indexOf('종료') === 0, `the menu's buttons read: ${view.buttons.join(' | ')}`);
      // The focus starts on the first thing to do, a real element of the page.
      expect(await rpage.evaluate(() => document.activeElement.textContent) === '게임 시작',
             `the focus starts on "${await rpage.evaluate(() => document.activeElement.textContent)}"`);
      await noteTargets(rpage, table, 'Main');
      // A still screen is not rebuilt frame after frame (the mascot moves, the list does not).
      const builds = await rpage.evaluate(() => Module.choseongA11yBuilds());
      await rpage.waitForTimeout(1000);
      const later = await rpage.evaluate(() => Module.choseongA11yBuilds());
      expect(later === builds, `the layer was rebuilt ${later - builds} times in a second on a still menu`);
      await pressByName(rpage, '게임 시작');
      view = await waitForReader(rpage, (v) => v.buttons.includes('1, 도전할 판') && v.texts.includes('스테이지 선택'));
      // The title is read first; a locked stage says so.
      expect(view.yaml.indexOf('스테이지 선택') < view.yaml.indexOf('- button'),
             `the stage screen reads its title after a button: ${view.yaml.replace(/\n/g, ' / ').slice(0, 300)}`);
      expect(view.buttons.includes('2, 잠김'), `stage 2 reads as ${view.buttons[2]}`);
      await noteTargets(rpage, table, 'Stage');
      await pressByName(rpage, '1, 도전할 판');
      const nodesBefore = [];
      for (let stage = 1; stage <= 3; ++stage) {
        for (let step = 0; step < 5; ++step) {
          const tag = `[${stage}-${step + 1}]`;
          // A new stage starts behind an advertisement, which says what it is, takes the focus
          // and is closed by its button; a level-up window is said as it opens; then the
          // question is said.
          view = await throughWindows(rpage, table, (v) => v.live.startsWith(tag));
          view = await waitForReader(rpage, (v) => v.texts.includes(tag) && v.live.startsWith(tag));
          await noteTargets(rpage, table, 'Game');
          if (stage === 1 && step === 0) {
            // The one-syllable hint, for a rewarded video: the video says what it is, and the
            // marked tile says it is the hint.
            await rpage.waitForFunction(() => Array.from(document.querySelectorAll('#choseong-a11y button'))
              .some((b) => b.textContent === '한 글자 힌트' && !b.hasAttribute('aria-disabled')), null, { timeout: 10000 });
            await pressByName(rpage, '한 글자 힌트');
            await waitForReader(rpage, (v) => v.live.startsWith('보상형 광고'));
            await waitForReader(rpage, (v) => v.buttons.includes('닫기'), 10000);
            await noteTargets(rpage, table, 'advert');
            await pressByName(rpage, '닫기');
            view = await waitForReader(rpage, (v) => v.buttons.some((b) => b.endsWith(', 힌트')) && v.live.startsWith('힌트: '));
            const marked = view.buttons.find((b) => b.endsWith(', 힌트'));
            expect(view.live === `힌트: ${marked.split(',')[0]}`, `the hint is said as "${view.live}"`);
          }
          if (stage === 2 && step === 0) {
            // A wrong answer: said, then the advert, then the same question said again.
            const q = await answerWrongByName(rpage, questions);
            await waitForReader(rpage, (v) => v.live === '오답', 3000);
            view = await waitForReader(rpage, (v) => v.live.startsWith('광고'), 5000);
            // The play screen goes from the reader with the frame that shows the advert.
            view = await waitForReader(rpage, (v) => !v.texts.includes(tag) && v.buttons.includes('닫기'), 1000)
              .catch(() => { throw new Error(`the advert leaves ${view.texts.join(' | ')} to read`); });
            await rpage.screenshot({ path: path.join(SHOTS, `reader-advert-${width}.png`) });
            await pressByName(rpage, '닫기');
            view = await waitForReader(rpage, (v) => v.live.startsWith(tag));
            expect(view.texts.some((t) => t.includes(q.quest)) || !q.quest, `"${q.quest}" is not back after the advert`);
          }
          const q = await answerRightByName(rpage, questions);
          if (q.image) {
            // A picture question is read with its picture, on the screen and in what is said.
            expect(view.live.includes('그림: ') && view.texts.some((t) => t.startsWith('그림: ')),
                   `the picture of "${q.quest}" is not read: ${view.live}`);
            await rpage.screenshot({ path: path.join(SHOTS, `reader-picture-${width}.png`) });
            figures.pictureSaid = view.live;
          }
          view = await waitForReader(rpage, (v) => v.live === '정답', 3000);
          if (stage === 1 && step === 0) await rpage.screenshot({ path: path.join(SHOTS, `reader-answered-${width}.png`) });
        }
        view = await throughWindows(rpage, table, (v) => v.texts.includes('스테이지 클리어!'));
        // The window is said as it opens, and is all a reader meets: the play screen beneath
        // cannot be pressed.
        expect(view.live.startsWith('스테이지 클리어!'), `the result window is said as "${view.live}"`);
        expect(!view.buttons.includes('나가기'), `buttons under the result window: ${view.buttons.join(' | ')}`);
        await noteTargets(rpage, table, 'result window');
        // The DOM does not grow from stage to stage.
        const cdp = await reader.newCDPSession(rpage);
        await cdp.send('HeapProfiler.collectGarbage');
        nodesBefore.push(await cdp.send('Memory.getDOMCounters'));
        await cdp.detach();
        await pressByName(rpage, '예');
      }
      figures.domNodes = nodesBefore.map((c) => c.nodes);
      figures.domDocuments = nodesBefore.map((c) => c.documents);
      await reader.close();
      // Each drawing shown is a document of its own (an SVG's elements): those of the questions
      // gone by are let go, so the count stays where the first stage left it.
      const [first, , last] = nodesBefore;
      expect(last.documents <= first.documents + 2 && last.nodes <= first.nodes + 150,
             `live documents ${first.documents} -> ${last.documents}, nodes ${first.nodes} -> ${last.nodes} from stage 1 to 3`);
    });
  }

  await check('every pressable target is 44 x 44 CSS pixels at least at 360x800 and 390x844', async () => {
    // Besides what the reader met in play: the menu's windows, the daily set, the motions.
    for (const key of targets.keys()) {
      const [width, height] = key.split('x').map(Number);
      const table = targets.get(key);
      const ctx = await browser.newContext({ ...PHONE, viewport: { width, height } });
      const p = await ctx.newPage();
      for (const [scene, open] of [['Main', '설정'], ['Main', '다른 게임'], ['Daily', ''], ['Motion', '']]) {
        await p.goto(`${url}?scene=${scene}`);
        await waitForReader(p, (v) => v.buttons.length > 2);
        if (open) {
          await pressByName(p, open);
          await waitForReader(p, (v) => !v.buttons.includes(open));
        }
        await noteTargets(p, table, open ? `${scene}, ${open}` : scene);
      }
      await ctx.close();
      const small = [...table].filter(([, s]) => s.w < 44 - 0.01 || s.h < 44 - 0.01);
      figures.targets = figures.targets || {};
      figures.targets[key] = { count: table.size, smallest: Math.min(...[...table.values()].map((s) => Math.min(s.w, s.h))) };
      expect(small.length === 0, `${key}: ` + small.map(([n, s]) => `${n} ${s.w.toFixed(1)}x${s.h.toFixed(1)}`).join(', '));
    }
    expect(targets.size === 2, `targets were read at ${[...targets.keys()].join(' ')}`);
  });

  await check('stage 1 and its result window are played from the keyboard alone', async () => {
    const desk = await browser.newContext({ viewport: { width: 450, height: 800 }, locale: 'ko-KR' });
    const kpage = await desk.newPage();
    kpage.on('pageerror', (e) => logged.push(e.message));
    const keys = new Phone(kpage);
    await kpage.goto(url + '?scene=Main');
    await keys.waitScene('Main');
    // Tab until the ring is on `label`, as a player watching the ring does.
    const focusOn = async (label) => {
      for (let i = 0; i < 40; ++i) {
        if ((await keys.drawn()).focused === label) return;
        await kpage.keyboard.press('Tab');
        await kpage.waitForTimeout(40);
      }
      throw new Error(`the ring never reached "${label}"`);
    };
    await focusOn('게임 시작');
    await kpage.waitForTimeout(200);
    await keys.shot('keys-1-focus-ring');
    await kpage.keyboard.press('Enter');
    await keys.waitScene('Stage');
    await focusOn('1, 도전할 판');
    await kpage.keyboard.press('Space');
    await keys.waitScene('Game');
    for (let step = 0; step < 5; ++step) {
      await keys.waitText(`[1-${step + 1}]`);
      const { texts } = await keys.drawn();
      const quest = (t) => t.text.replace(/^\s*\[[^\]]*\]\s*/, '');
      const shown = texts.find((t) => questions.has(quest(t)));
      if (!shown) throw new Error('no known question on screen');
      const labels = texts.map((t) => t.text.replace(/^\s*\d+\s*[.)]\s*/, ''));
      const rows = questions.get(quest(shown));
      const q = rows.find((r) => !r.incorr1 || [r.answer, r.incorr1, r.incorr2, r.incorr3].every((l) => labels.includes(l))) || rows[0];
      if (q.incorr1) {
        const choice = texts.find((t) => t !== shown && t.text.replace(/^\s*\d+\s*[.)]\s*/, '') === q.answer);
        await kpage.keyboard.press(`Digit${choice.text.trim()[0]}`);
      } else if (q.answer === '0' || q.answer === '1') {
        await kpage.keyboard.press(q.answer === '0' ? 'KeyO' : 'KeyX');
      } else {
        // The first syllable as an input method finishes it, the rest typed as plain text.
        const [first, ...rest] = Array.from(q.answer);
        await kpage.evaluate((syllable) => {
          const f = document.getElementById('choseong-text');
          f.focus();
          f.dispatchEvent(new CompositionEvent('compositionstart', { data: '' }));
          f.value = syllable;
          f.dispatchEvent(new CompositionEvent('compositionend', { data: syllable }));
        }, first);
        // The finished syllable went into the first slot on its own.
        await kpage.waitForFunction(
          () => !Array.from(document.querySelectorAll('#choseong-a11y button')).some((b) => b.textContent === '빈 칸 1'),
          null, { timeout: 2000, polling: 50 });
        if (rest.length) await kpage.keyboard.insertText(rest.join(''));
      }
      await kpage.waitForFunction(() => !!document.querySelector('[aria-live]') &&
                                        document.querySelector('[aria-live]').textContent === '정답',
                                  null, { timeout: 3000 });
      await kpage.waitForTimeout(SECOND_STEP_WAIT);
    }
    await keys.waitText('스테이지 클리어!');
    await kpage.keyboard.press('Tab');
    await kpage.waitForTimeout(100);
    expect((await keys.drawn()).focused === '예', `the ring is on "${(await keys.drawn()).focused}"`);
    await keys.shot('keys-2-result-window');
    await kpage.keyboard.press('Enter');
    // The advertisement before the next stage is said, closed from the keyboard, and the question
    // said after it.
    const said = () => kpage.evaluate(() => (document.querySelector('[aria-live]') || {}).textContent || '');
    await kpage.waitForFunction(() => /^(광고|\[2-1\])/.test((document.querySelector('[aria-live]') || {}).textContent || ''),
                                null, { timeout: 5000 });
    if ((await said()).startsWith('광고')) {
      await kpage.keyboard.press('Tab');
      await kpage.keyboard.press('Enter');
    }
    await kpage.waitForFunction(() => (document.querySelector('[aria-live]') || {}).textContent.startsWith('[2-1]'),
                                null, { timeout: 5000 });
    await desk.close();
  });

  // A browser whose IndexedDB cannot be read, or holds a record IDBFS cannot load: the game plays
  // from a new record, and what is stored is never replaced.
  async function storedRecord(p) {
    return p.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/data');
      open.onsuccess = () => {
        const store = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
        const all = {};
        const cursor = store.openCursor();
        cursor.onsuccess = () => {
          const c = cursor.result;
          if (!c) return resolve(all);
          const v = c.value || {};
          all[c.key] = { keys: Object.keys(v).sort().join(','),
                         text: v.contents ? new TextDecoder().decode(v.contents).slice(0, 40) : '',
                         foo: v.foo };
          c.continue();
        };
        cursor.onerror = () => reject(cursor.error);
      };
      open.onerror = () => reject(open.error);
    }));
  }
  async function putRecord(p, record) {
    await p.evaluate((r) => new Promise((resolve, reject) => {
      const open = indexedDB.open('/data');
      open.onsuccess = () => {
        const tx = open.result.transaction('FILE_DATA', 'readwrite');
        const value = r.text !== undefined
          ? { timestamp: new Date(), mode: 33188, contents: new TextEncoder().encode(r.text) }
          : { timestamp: new Date(), foo: r.foo };
        tx.objectStore('FILE_DATA').put(value, '/data/mySave.dat');
        tx.oncomplete = () => { open.result.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
      open.onerror = () => reject(open.error);
    }), record);
  }
  await check('an IndexedDB that cannot be opened: play from a new record, nothing written back', async () => {
    const broken = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    await broken.addInitScript(() => {
      const open = indexedDB.open.bind(indexedDB);
      indexedDB.open = (name, version) => {
        if (name === '/data') throw new DOMException('the disk is unreadable', 'UnknownError');
        return open(name, version);
      };
    });
    const p = await broken.newPage();
    await p.goto(url + '?scene=Main');
    await p.waitForFunction(() => window.Module && Module.calledRun &&
                                  Module.choseong.texts().scene === 'Main', null, { timeout: 20000 });
    const s = await p.evaluate(() => Module.choseongStorage);
    expect(s.loadError.includes('the disk is unreadable'), `the load error reads "${s.loadError}"`);
    // The first start saved its question order into /data, and nothing went to the database.
    expect(await p.evaluate(() => Module.FS.readdir('/data').includes('mySave.dat')), 'the first start did not save');
    expect(s.syncs === 0, `${s.syncs} write-backs over an unread database`);
    // The player is told, in words, that this run is not saved.
    const told = await p.evaluate(() => {
      const box = document.getElementById('save-notice');
      return box ? { text: box.textContent, shown: box.getBoundingClientRect().height > 0 } : null;
    });
    expect(told && told.shown && told.text.includes('읽지 못했어요') && told.text.includes('저장되지 않아요'),
           `the page says ${JSON.stringify(told)}`);
    await p.screenshot({ path: path.join(SHOTS, '9-save-unreadable.png') });
    await broken.close();
  });
  await check('without Web Locks, a second tab still waits for the first and plays once it is closed', async () => {
    const bare = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    await bare.addInitScript(() => { delete Navigator.prototype.locks; });
    const first = await bare.newPage();
    await first.goto(url + '?scene=Main');
    await first.waitForFunction(() => window.Module && Module.calledRun &&
                                      Module.choseong.texts().scene === 'Main', null, { timeout: 20000 });
    expect(await first.evaluate(() => !navigator.locks), 'the page still has Web Locks');
    const second = await bare.newPage();
    await second.goto(url + '?scene=Main');
    await expectWaitingTab(second);
    await first.close();
    await second.waitForFunction(() => Module.calledRun && Module.choseong.texts().scene === 'Main',
                                 null, { timeout: 20000 });
    await bare.close();
  });
  await check('a stored record of another shape is kept; a record that is not a save is set aside', async () => {
    // Without the service worker, which would answer the editing page's address with the game.
    const odd = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    let p = await odd.newPage();
    await p.goto(url + '?scene=Main');
    await p.waitForFunction(() => window.Module && Module.calledRun && Module.choseongStorage.syncs > 0 &&
                                  !Module.choseongStorage.pending, null, { timeout: 20000 });
    await p.close();
    // The records are changed from a page of the same site that does not run the game, so no
    // closing game writes its own folder back over them.
    const editor = await odd.newPage();
    await editor.goto(url + 'manifest.webmanifest');
    await editor.waitForTimeout(300);
    // A record IDBFS cannot load: the whole folder goes unread, and the record stays as it is.
    await putRecord(editor, { foo: 7 });
    p = await odd.newPage();
    await p.goto(url + '?scene=Main');
    await p.waitForFunction(() => window.Module && Module.calledRun &&
                                  Module.choseong.texts().scene === 'Main', null, { timeout: 20000 });
    await p.waitForTimeout(300);
    let s = await p.evaluate(() => Module.choseongStorage);
    expect(s.loadError !== '' && s.syncs === 0, `load error "${s.loadError}", ${s.syncs} write-backs`);
    let stored = await storedRecord(p);
    expect(stored['/data/mySave.dat'] && stored['/data/mySave.dat'].foo === 7,
           `the odd record became ${JSON.stringify(stored['/data/mySave.dat'])}`);
    // A file whose bytes are not a save: the game moves it aside and saves beside it.
    await p.close();
    await putRecord(editor, { text: 'not a save' });
    p = await odd.newPage();
    await p.goto(url + '?scene=Main');
    await p.waitForFunction(() => window.Module && Module.calledRun && Module.choseongStorage.syncs > 0 &&
                                  !Module.choseongStorage.pending, null, { timeout: 20000 });
    stored = await storedRecord(p);
    const aside = Object.keys(stored).filter((k) => k.startsWith('/data/mySave.dat.unreadable-'));
    expect(aside.length === 1 && stored[aside[0]].text === 'not a save',
           `set aside: ${aside.join(' ')} (${aside.length ? stored[aside[0]].text : ''})`);
    expect(stored['/data/mySave.dat'] && stored['/data/mySave.dat'].text.includes('LastGameTime'),
           'no new save beside it');
    await odd.close();
  });

  await check('the launch figures of a slow phone: five first visits and later days, CPU slowed 4x (reported)', async () => {
    // Each run a new browser profile on the phone's link, its CPU slowed four times: the first
    // visit to the drawn menu, the build stored for offline play, then a later day (the HTTP
    // cache gone, the worker's kept). Times from navigation to the menu's first painted frame.
    const runs = { firstVisit: [], laterDay: [], bytes: [] };
    const slowPage = async (ctx) => {
      const p = await ctx.newPage();
      const cdp = await ctx.newCDPSession(p);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      return { p, cdp };
    };
    const toMenu = async (p) => {
      await p.waitForFunction(() => window.Module && Module.calledRun &&
                                    ((Module.choseong.stats().scenes || {}).Main || {}).firstFrameAt > 0,
                              null, { timeout: 60000, polling: 50 });
      return p.evaluate(() => Module.choseong.stats().scenes.Main.firstFrameAt);
    };
    server.link = PHONE_LINK;
    try {
      for (let run = 0; run < 5; ++run) {
        const ctx = await browser.newContext(PHONE);
        let { p, cdp } = await slowPage(ctx);
        server.requests = [];
        await p.goto(url);
        runs.firstVisit.push(await toMenu(p));
        runs.bytes.push(overLink(server.requests));
        // The player's first touch brings the music, and then the worker stores the build.
        await p.touchscreen.tap(195, 320);
        await p.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        await until(() => p.evaluate(() => !!navigator.serviceWorker.controller), 20000);
        await cdp.send('Network.clearBrowserCache');
        const later = await slowPage(ctx);
        await p.close();
        ({ p, cdp } = later);
        await p.goto(url);
        runs.laterDay.push(await toMenu(p));
        await ctx.close();
      }
      // One more first visit from a host that compresses nothing.
      server.gzip = false;
      const ctx = await browser.newContext(PHONE);
      const { p } = await slowPage(ctx);
      server.requests = [];
      await p.goto(url);
      await toMenu(p);
      figures.plainHostBytes = overLink(server.requests);
      await ctx.close();
    } finally {
      server.gzip = true;
      server.link = null;
    }
    const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
    figures.slowPhone = { firstVisit: runs.firstVisit, laterDay: runs.laterDay, bytes: median(runs.bytes),
                          firstVisitMedian: median(runs.firstVisit), laterDayMedian: median(runs.laterDay) };
  });

  await check('nothing went wrong on the way', async () => {
    expect(logged.length === 0, logged.slice(0, 3).join(' / '));
    expect(!(await page.$('#save-notice')), 'a game that read its save says it could not');
  });

  await browser.close();
  server.close();

  const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
  const ms = (n) => (typeof n === 'number' ? `${n.toFixed(n < 10 ? 2 : 0)} ms` : '?');
  console.log('');
  if (figures.wasmBytes)
    console.log(`figures: wasm ${kb(figures.wasmBytes)} + js ${kb(figures.jsBytes)} = ` +
                `${kb(figures.wasmBytes + figures.jsBytes)}, packaged files ${kb(figures.dataBytes)} (${kb(figures.packedDataBytes)} compressed)`);
  const link = `${PHONE_LINK.bitsPerSecond / 1e6} Mbit/s, ${PHONE_LINK.latencyMs} ms per request`;
  if (figures.firstVisit)
    console.log(`figures: first visit on ${link}: the menu drawn at ${ms(figures.firstVisit.ms)} ` +
                `(goal ${GOAL_FIRST_VISIT_MS} ms), ` +
                `${kb(figures.firstVisit.bytesToMenu)} over the link by then, ` +
                `${kb(figures.firstVisit.bytes)} once the build is stored for offline play`);
  if (figures.laterDay)
    console.log(`figures: a later day: the menu drawn at ${ms(figures.laterDay.ms)} ` +
                `(goal ${GOAL_LATER_DAY_MS} ms), ` +
                `${figures.laterDay.bytes} bytes over the link (${figures.laterDay.requests.join(', ')})`);
  if (figures.update) console.log(`figures: a new build fetched ${figures.update.join(' ')}`);
  if (figures.slowPhone) {
    const f = figures.slowPhone, list = (l) => l.map((v) => (v / 1000).toFixed(2)).join(', ');
    console.log(`figures: a slow phone (CPU x4, ${link}), medians of five: first visit to the drawn menu ` +
                `${ms(f.firstVisitMedian)} (goal 2000 ms; ${list(f.firstVisit)} s), a later day ${ms(f.laterDayMedian)} ` +
                `(goal 800 ms; ${list(f.laterDay)} s), ${kb(f.bytes)} over the link before the menu on a host that ` +
                `compresses, ${kb(figures.plainHostBytes)} on one that does not (goal 450 KiB)`);
  }
  if (figures.targets)
    for (const [size, t] of Object.entries(figures.targets))
      console.log(`figures: ${size}: ${t.count} kinds of target, the smallest side ${t.smallest.toFixed(1)} CSS px`);
  if (figures.domNodes)
    console.log(`figures: live DOM nodes at the end of stages 1, 2, 3 after garbage collection: ${figures.domNodes.join(', ')} ` +
                `(documents ${figures.domDocuments.join(', ')})`);
  if (figures.pictureSaid) console.log(`figures: a picture question is said as "${figures.pictureSaid}"`);
  if (figures.coldUpdateMs)
    console.log(`figures: a browser started cold stored the new build ${ms(figures.coldUpdateMs)} after its start; ` +
                `its next launch ran build ${figures.coldNextLaunch}`);
  console.log(`figures: navigation to first frame ${ms(figures.firstFrameMs)}, to first frame of Main ` +
              `${ms(figures.mainFirstFrameMs)} (through the title card), ` +
              `${ms(figures.directMainFirstFrameMs)} with ?scene=Main`);
  if (figures.gameFrameMs)
    console.log(`figures: frame time in Game: median ${ms(figures.gameFrameMs.median)}, ` +
                `95th percentile ${ms(figures.gameFrameMs.p95)}, max ${ms(figures.gameFrameMs.max)} ` +
                `over ${figures.gameFrameMs.frames} frames`);
  if (figures.mainFrameMs)
    console.log(`figures: frame time in Main (the mascot drawn): median ${ms(figures.mainFrameMs.median)}, ` +
                `95th percentile ${ms(figures.mainFrameMs.p95)}`);
  if (figures.triangles) console.log(`figures: the mascot's triangles went through ${figures.triangles === 'gl' ? 'WebGL' : 'canvas paths'} here`);
  console.log(`screenshots: ${SHOTS}`);
  const failed = results.filter((r) => !r.ok).length;
  console.log(`web: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  console.log('web: 0 passed, 1 failed');
  process.exit(1);
});
