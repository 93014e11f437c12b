// The browser build's budgets, measured: download sizes (gzip -9), the first picture after the
// page starts loading (with the start's steps, the page's updraft:NAME marks, each as the median
// over the loads), the main thread's time per frame in flight at 540 x 960, and the wasm heap.
//   node bench/web_budget.mjs [SITE_DIR]      (default build-web/site; playwright-core from
//                                             web/test: cd web/test && npm ci)
// Prints one line per figure, with its budget; exits 1 when one is over.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(path.join(root, 'web/test/package.json'));
const { chromium } = require('playwright-core');
const { startServer } = await import(path.join(root, 'web/test/support.mjs'));
const site = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));

let over = false;
const report = (name, value, unit, budget) => {
  const ok = budget === undefined || value <= budget;
  if (!ok) over = true;
  console.log(`${name.padEnd(34)} ${value.toFixed(unit === 'MB' ? 3 : 1).padStart(9)} ${unit}` +
              (budget === undefined ? '' : `   (budget ${budget} ${unit}${ok ? '' : ', OVER'})`));
};

// What the page loads: everything but the service worker's own script counts.
let total = 0;
for (const name of ['index.html', 'updraft-page.js', 'updraft.js', 'updraft.wasm', 'updraft.data', 'manifest.webmanifest', 'sw.js']) {
  const bytes = zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length;
  total += bytes;
  report(`gzip -9 ${name}`, bytes / 1e6, 'MB');
}
report('gzip -9 in all', total / 1e6, 'MB', 2);

const server = await startServer(site);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
try {
  const loads = 5, firsts = [], steps = {};
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(`${server.url}?nosw=1`);
    firsts.push(await page.evaluate(() => window.updraft.firstFrame()));
    for (const [name, ms] of Object.entries(await page.evaluate(() => window.updraft.marks()))) (steps[name] ??= []).push(ms);
    await context.close();
  }
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  // From the page's start: its script running, the code compiled and instantiated, the saves and
  // data in (runtime), main, the data loaded and the engine made (platform), the window open, the
  // first screen loaded (launched), its first picture.
  for (const [name, values] of Object.entries(steps).sort((a, b) => median(a[1]) - median(b[1])))
    report(`  step ${name}`, median(values), 'ms');
  report(`first frame (median of ${loads})`, median(firsts), 'ms', 1000);

  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.goto(`${server.url}?nosw=1&screen=Game&autoplay=1&seed=1`);
  await page.evaluate(() => window.updraft.firstFrame());
  await page.waitForFunction(() => JSON.parse(window.updraft.dump()).GameManager?.hasGameStarted, null, { timeout: 20000 });
  await page.waitForTimeout(1000);
  const before = (await page.evaluate(() => window.updraft.frameTimes())).length;
  await page.waitForTimeout(8000);
  const times = (await page.evaluate(() => window.updraft.frameTimes())).slice(before).sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  report(`frames in 8 s of flight`, times.length, 'frames');
  report('main thread per frame, median', at(0.5), 'ms', 4);
  report('main thread per frame, 95th', at(0.95), 'ms');
  report('wasm heap', (await page.evaluate(() => window.updraft.heapBytes())) / 1048576, 'MiB', 64);
  await context.close();
} finally {
  await browser.close();
  server.close();
}
process.exit(over ? 1 : 0);
