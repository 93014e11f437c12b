// The browser build played in Debian's chromium as a phone player would: touches on a 390 x 844
// screen at pixel ratio 3. Needs a built site (scripts/web.sh; UPDRAFT_WEB_SITE, default
// build-web/site) and, for the comparison with the desktop and the data check, the desktop binary
// (UPDRAFT_BINARY, default build/updraft) and the data web.sh packed (UPDRAFT_WEB_DATA, default
// build-web/obj/data).
//   cd web/test && npm ci && npm test
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer, pngInfo } from './support.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(root, process.env.UPDRAFT_WEB_SITE || 'build-web/site');
const desktop = path.resolve(root, process.env.UPDRAFT_BINARY || 'build/updraft');
const packedData = path.resolve(root, process.env.UPDRAFT_WEB_DATA || 'build-web/obj/data');
const shots = process.env.UPDRAFT_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'updraft-web-'));
fs.mkdirSync(shots, { recursive: true });

let server, browser;
before(async () => {
  server = await startServer(site);
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
});
after(async () => {
  await browser?.close();
  server?.close();
});

// A phone: its own storage, touches, and every console error kept.
async function phone(context) {
  context ??= await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  const cdp = await context.newCDPSession(page);
  return { context, page, errors, cdp };
}

async function open(p, query) {
  await p.page.goto(`${server.url}?nosw=1&${query}`);
  const ms = await p.page.evaluate(() => window.updraft.firstFrame());
  return ms;
}

const dump = async (p) => JSON.parse(await p.page.evaluate(() => window.updraft.dump()));

// Polls the dump until `ready(dump)` holds; fails with `what` after `seconds`.
async function until(p, what, ready, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const d = await dump(p);
    if (ready(d)) return d;
    if (Date.now() > end) assert.fail(`${what}: not within ${seconds} s (screen ${d.screen}, frame ${d.frame})`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Where the named object is on the page, in CSS pixels (the game's own lookup, as a script's tap).
async function where(p, name) {
  return p.page.evaluate((n) => {
    const f = window.updraft.find(n);
    if (!f) return null;
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + f[0] * r.width, y: r.top + f[1] * r.height };
  }, name);
}

async function at(p, fx, fy) {
  return p.page.evaluate(([x, y]) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + x * r.width, y: r.top + y * r.height };
  }, [fx, fy]);
}

const touch = (p, type, point) => p.cdp.send('Input.dispatchTouchEvent', {
  type, touchPoints: type === 'touchEnd' ? [] : [{ x: point.x, y: point.y, id: 1 }],
});

async function tap(p, name) {
  const point = await where(p, name);
  assert.ok(point, `${name} is on the screen`);
  await touch(p, 'touchStart', point);
  await p.page.waitForTimeout(80);
  await touch(p, 'touchEnd');
}

// A screenshot of the page: the game's view fills the width at 9:16 and is no single colour.
async function checkShot(p, name) {
  const file = path.join(shots, `${name}.png`);
  await p.page.screenshot({ path: file });
  const box = await p.page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const c = document.getElementById('canvas');
    return { width: r.width, height: r.height, pixelWidth: c.width, pixelHeight: c.height };
  });
  assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, `${name}: the view is 9:16 (${box.width} x ${box.height})`);
  assert.equal(Math.round(box.width), 390, `${name}: the view fills the phone's width`);
  assert.ok(box.pixelWidth >= box.width * 3 - 3, `${name}: drawn at the pixel ratio (${box.pixelWidth} pixels)`);
  const info = pngInfo(fs.readFileSync(file));
  assert.equal(info.width, 390 * 3);
  assert.ok(info.colours > 50, `${name}: the picture is not blank (${info.colours} colours)`);
  return file;
}

const visible = (d, widget) => !!d.widgets?.[widget]?.visible;

test('a phone player plays a run through to the game over, and keeps it after a reload', async () => {
  const p = await phone();
  await open(p, 'seed=7&ads=ok');  // how soon is bench/web_budget.mjs's business

  let d = await until(p, 'the start screen', (d) => d.screen === 'Game' && visible(d, 'SessionCanvas/StartArea'));
  assert.ok(Object.values(d.widgets).some((w) => w.visible && /UPDRAFT/.test(w.text || '')), 'the title is shown');
  await checkShot(p, 'start');

  // Hold to take off, slide to steer, keep holding until the glider is lost.
  await touch(p, 'touchStart', await at(p, 0.5, 0.8));
  d = await until(p, 'take-off', (d) => d.GameManager.hasGameStarted && d.Ship.isHandDown, 10);
  for (const x of [0.35, 0.65, 0.5]) {
    await p.page.waitForTimeout(300);
    await touch(p, 'touchMove', await at(p, x, 0.8));
  }
  d = await until(p, 'the glider moves with the finger', (d) => d.Ship.active && d.LevelManager.distance > 0, 10);
  await checkShot(p, 'flight');
  d = await until(p, 'the crash and the continue offer', (d) => d.GameManager.continuePanel.visible, 60);
  await touch(p, 'touchEnd');

  // Continue through the advertisement, fly on, and crash again: the second time it is over.
  await tap(p, 'ContinueButton');
  d = await until(p, 'the run going on after the advertisement', (d) => d.AdManager.hasWatched && !d.GameManager.continuePanel.visible && !d.GameManager.isGameOver, 20);
  await touch(p, 'touchStart', await at(p, 0.5, 0.8));
  d = await until(p, 'the game over', (d) => d.GameManager.isGameOver && visible(d, 'SessionCanvas/GameOverPanel/HomeButton'), 60);
  await touch(p, 'touchEnd');
  await checkShot(p, 'gameover');
  const logged = new Set((await dump(p)).log.map((line) => `[error] ${line}`));
  await tap(p, 'HomeButton');
  d = await until(p, 'home again', (d) => !d.GameManager.isGameOver && visible(d, 'SessionCanvas/StartArea'), 15);
  // What the game keeps: its files, and the gold and level read back from them.
  const keptOf = (d) => ({ gold: d.CoinAccountsManager.currentTotalGold, level: d.LevelManager.currentLevel, prefs: d.prefs, files: d.files });
  const kept = keptOf(d);
  assert.ok(d.prefs.DeathCount >= 1, 'the crash is counted');
  assert.ok(d.prefs.Distance > 0, 'the distance is kept');

  // The save files reach IndexedDB, and a reload finds them.
  await p.page.waitForFunction(() => !window.updraft.savesPending());
  assert.equal(await p.page.evaluate(() => window.updraft.storage()), 'indexeddb');
  await p.page.reload();
  await p.page.evaluate(() => window.updraft.firstFrame());
  d = await until(p, 'the start screen after the reload', (d) => d.screen === 'Game' && visible(d, 'SessionCanvas/StartArea'));
  assert.deepEqual(keptOf(d), kept);
  // The only console errors are the game's own log lines, which its dump lists too.
  assert.deepEqual(p.errors.filter((e) => !logged.has(e)), [], 'no console error');
  await p.context.close();
});

test('the same seed gives the desktop\'s level-1 run', async (t) => {
  if (!fs.existsSync(desktop)) return t.skip(`no desktop binary at ${desktop}`);
  // The desktop's headless run: the pilot flies level 1 to its end.
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'updraft-desktop-'));
  execFileSync(desktop, ['--headless', '--seed', '1', '--screen', 'Game', '--autoplay', '--data-dir', path.join(work, 'save'),
                         '--dump', path.join(work, 'level1.json')], { stdio: 'ignore' });
  const there = JSON.parse(fs.readFileSync(path.join(work, 'level1.json'), 'utf8'));
  assert.ok(there.LevelManager.isLevelComplete || there.GameManager.isGameOver, 'the desktop run came to its end');

  // The same in the page, at the same fixed frame time, looked at in the frame the run ends (a
  // desktop-sized page: the phone's three times as many pixels make software WebGL crawl here).
  const p = await phone(await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 }));
  await open(p, 'seed=1&screen=Game&autoplay=1&fps=60');
  const handle = await p.page.waitForFunction(() => {
    const d = JSON.parse(window.updraft.dump());
    return d.LevelManager && (d.LevelManager.isLevelComplete || d.GameManager.isGameOver) ? d : null;
  }, null, { polling: 'raf', timeout: 240000 });
  const here = await handle.jsonValue();
  // Positions may differ in their last bits where the two maths libraries do; the course may not.
  // The desktop's dump is written once its pilot is done, a few frames on: by then the next level
  // is counted and its first obstacle chosen, so those are left out.
  const run = (d) => ({
    complete: d.LevelManager.isLevelComplete, over: d.GameManager.isGameOver,
    distance: d.LevelManager.distance, gold: d.CoinAccountsManager,
    hazards: d.WorldCreator.hazardsList.map((h) => h.kind), deaths: d.prefs.DeathCount ?? 0,
  });
  assert.deepEqual(run(here), run(there));
  assert.ok(here.frame <= there.frame && there.frame - here.frame <= 120, `ended at frame ${here.frame}, the desktop's dump at ${there.frame}`);
  assert.deepEqual(p.errors, [], 'no console error');
  await p.context.close();
});

test('the page starts from a server that sends the game\'s code as plain bytes', async () => {
  // Servers that do not know .wasm send it untyped; the page must not depend on the type.
  const plain = await startServer(site, { '.wasm': 'application/octet-stream' });
  try {
    const p = await phone();
    await p.page.goto(`${plain.url}?nosw=1`);
    await p.page.evaluate(() => window.updraft.firstFrame());
    const marks = await p.page.evaluate(() => window.updraft.marks());
    for (const step of ['page', 'compiled', 'instantiated', 'runtime', 'main', 'platform', 'window', 'launched', 'first-frame'])
      assert.ok(step in marks, `the start reached ${step} (${JSON.stringify(marks)})`);
    assert.ok(marks.compiled <= marks.main && marks.main <= marks.window && marks.window <= marks['first-frame'],
              `the steps in their order: ${JSON.stringify(marks)}`);
    assert.deepEqual(p.errors, [], 'no console error');
    await p.context.close();
  } finally {
    plain.close();
  }
});

// The page trusts its data: scripts/web.sh packs none that the desktop game's start-up check
// refuses. Each fault here is in a template the first screens never build, so only that check
// (not the loading of the files, nor the screens the page opens) would find it.
test('the site\'s data is checked by the desktop game before it is packed', async (t) => {
  if (!fs.existsSync(desktop)) return t.skip(`no desktop binary at ${desktop}`);
  if (!fs.existsSync(packedData)) return t.skip(`no packed data at ${packedData} (scripts/web.sh)`);
  const check = path.join(root, 'scripts/web-check-data.sh');
  const obstacles = (edit) => (dir) => {
    const file = path.join(dir, 'templates/obstacles.json');
    const d = JSON.parse(fs.readFileSync(file, 'utf8'));
    edit(d.ObstacleGateWide);
    fs.writeFileSync(file, JSON.stringify(d));
  };
  const cases = [
    { name: 'the packed data as it is', edit: () => {}, refused: null },
    { name: 'a field of the wrong type', edit: obstacles((o) => { o.components[1].timer = 'soon'; }),
      refused: /obstacles\.json.*ObstacleGateWide.*timer/ },
    { name: 'a component no build knows', edit: obstacles((o) => { o.components[0].type = 'Hazzard'; }),
      refused: /obstacles\.json.*ObstacleGateWide.*Hazzard/ },
  ];
  for (const c of cases) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'updraft-web-data-'));
    fs.cpSync(packedData, dir, { recursive: true });
    c.edit(dir);
    let status = 0, said = '';
    try {
      execFileSync(check, [dir, desktop], { stdio: ['ignore', 'pipe', 'pipe'] });
    } catch (e) {
      status = e.status;
      said = String(e.stderr);
    }
    fs.rmSync(dir, { recursive: true, force: true });
    if (!c.refused) assert.equal(status, 0, `${c.name}: passes (${said})`);
    else {
      assert.notEqual(status, 0, `${c.name}: refused`);
      assert.match(said, c.refused, `${c.name}: the fault is named`);
    }
  }
});
