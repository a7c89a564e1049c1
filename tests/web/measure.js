// Figures of the web build in headless Chromium (software rendering): file sizes (and
// compressed), load to first frame and where it goes, click to the frame that shows the filled
// square, and at each screen size key to the next frame, the page's memory (PSS of its
// renderer and of the GPU process) and its CPU use while the program waits untouched.
//   node tests/web/measure.js [--site build/web] [--against OLD-SITE] [--seconds 10] [--clicks 200]
// With --against, the same figures for another build (an older one) in the same run.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const t = require('./support.js');

const site = path.resolve(t.option('--site', 'build/web'));
const against = t.option('--against', '');
const seconds = Number(t.option('--seconds', 10));
const clicks = Number(t.option('--clicks', 200));
const loads = Number(t.option('--loads', 9));

const Sizes = [[1280, 720, 1], [1920, 1080, 2], [3840, 2160, 2]];

const kb = (n) => (n / 1024).toFixed(1) + ' KB';
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => (x === undefined || x === null || Number.isNaN(x) ? '-' : x.toFixed(1) + ' ms');

function sizes(folder) {
  for (const name of ['plorin.wasm', 'plorin.js', 'page.js', 'page_files.js', 'page_touch.js']) {
    const file = path.join(folder, name);
    if (!fs.existsSync(file)) continue;
    const bytes = fs.readFileSync(file);
    console.log(`  ${name}: ${kb(bytes.length)} (${kb(zlib.gzipSync(bytes, { level: 9 }).length)} gzipped, ` +
                `${kb(zlib.brotliCompressSync(bytes).length)} brotli)`);
  }
}

// The renderer and GPU processes of the browser, with their CPU time so far (seconds).
async function processes(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  return processInfo.filter((p) => p.type === 'renderer' || p.type === 'GPU');
}
function pssMb(pid) {
  try {
    const m = /^Pss:\s+(\d+) kB/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
    return m ? Number(m[1]) / 1024 : NaN;
  } catch (e) {
    return NaN;
  }
}

// Main-thread busy share over `seconds`, and the CPU of the renderer and GPU processes.
async function idleCpu(browser, page, cdp) {
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const cpu = async () => (await processes(browser)).reduce((sum, p) => sum + p.cpuTime, 0);
  const b0 = await busy(), c0 = await cpu(), t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const wall = (Date.now() - t0) / 1000;
  return { main: (await busy() - b0) / wall, processes: (await cpu() - c0) / wall };
}

// From a key to the frame: to the present that answers it, and to the first task after the
// animation frame that follows that present (by then that frame has been drawn and handed on).
async function keyToFrame(page, key, times) {
  const out = [];
  for (let i = 0; i < times; i++) {
    await page.evaluate(() => {
      const presents = Plorin.presents;
      window.framed = new Promise((resolve) => {
        window.addEventListener('keydown', (e) => {
          const keyAt = e.timeStamp;
          const check = () => {
            if (Plorin.presents === presents) return requestAnimationFrame(check);
            const presented = Plorin.latencies[Plorin.latencies.length - 1];
            requestAnimationFrame(() => setTimeout(() => resolve([presented, performance.now() - keyAt]), 0));
          };
          check();
        }, { once: true });
      });
    });
    await t.settled(page, () => page.keyboard.press(key));
    out.push(await page.evaluate(() => window.framed));
  }
  return [median(out.map((x) => x[0])), median(out.map((x) => x[1]))];
}

// Load to first frame, and its parts (from the start of the navigation), and when the browser
// first drew the page: the builds' loads taken in turns, after one load each that is not
// counted (the server compresses then).
async function loadFigures(builds) {
  const parts = builds.map(() => []);
  for (let i = 0; i <= loads; i++) {
    for (let b = 0; b < builds.length; b++) {
      const page = await t.openPage(builds[b][2], builds[b][1]);
      await page.waitForFunction(() => !(Plorin.firstShownMs < 0), null, { timeout: 5000 });
      const p = await page.evaluate(() => {
        const mark = (name) => { const m = performance.getEntriesByName(name)[0]; return m ? m.startTime : NaN; };
        const resource = (name) => performance.getEntriesByType('resource').find((r) => r.name.endsWith(name));
        const wasm = resource('plorin.wasm'), js = resource('plorin.js');
        const nav = performance.getEntriesByType('navigation')[0];
        return {
          html: nav.responseEnd, dom: nav.domInteractive, js: js ? js.responseEnd : NaN,
          wasm: wasm ? wasm.responseEnd : NaN, compiled: mark('plorin-wasm-compiled'), folder: mark('plorin-folder-read'),
          started: mark('plorin-started'), first: Plorin.firstFrameMs,
          painted: (performance.getEntriesByName('first-contentful-paint')[0] || { startTime: NaN }).startTime,
          shown: Plorin.firstShownMs > 0 ? Plorin.firstShownMs : NaN,
        };
      });
      if (i > 0) parts[b].push(p);
      await page.close();
    }
  }
  builds.forEach(([label], b) => {
    const part = (k) => median(parts[b].map((p) => p[k]));
    console.log(`  ${label}: load to first frame: median ${ms(part('first'))} of ${parts[b].map((p) => p.first.toFixed(0)).join(', ')}`);
    console.log(`    page in ${ms(part('html'))}, plorin.js in ${ms(part('js'))}, plorin.wasm in ${ms(part('wasm'))}, ` +
                `scripts run ${ms(part('dom'))}, compiled and instantiated ${ms(part('compiled'))}, ` +
                `folder read ${ms(part('folder'))}, program started ${ms(part('started'))}, first frame ${ms(part('first'))}; ` +
                `the page first drawn ${ms(part('painted'))}, the first frame shown ${ms(part('shown'))}`);
  });
}

async function measure(label, folder, skipLoads) {
  console.log(`\n== ${label}: ${folder}`);
  sizes(folder);
  const { server, url } = await t.startServer(folder);
  const browser = await t.launch();
  const context = await browser.newContext({ viewport: { width: 1000, height: 800 }, serviceWorkers: 'block' });

  if (!skipLoads) await loadFigures([[label, url, context]]);

  const page = await t.openPage(context, url);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.waitForTimeout(2000);  // the loads before have settled
  const idleTitle = await idleCpu(browser, page, cdp);
  console.log(`  idle, title screen: ${(100 * idleTitle.main).toFixed(2)}% of a core (main thread), ` +
              `${(100 * idleTitle.processes).toFixed(2)}% (renderer and GPU processes)`);
  await t.playScript(page, 'key n\nmove 200 200\n', () => {});
  const [x, y] = await t.screenPoint(page, 29, 9);
  await page.mouse.move(x, y);
  const presses = [];
  for (let i = 0; i < clicks; i++) {
    const before = await page.evaluate(() => { Plorin.inputAt = -1; return Plorin.latencies.length; });
    await t.settled(page, () => page.mouse.down());
    presses.push(await page.evaluate((n) => Plorin.latencies[n], before));
    await t.settled(page, () => page.mouse.up());
  }
  console.log(`  click to frame: median ${ms(median(presses))}, max ${ms(Math.max(...presses))} over ${presses.length} clicks ` +
              '(the mouse driver\'s 40 ms chord window included)');
  await context.close();

  console.log('  | screen | canvas | key to present | key to frame | PSS: renderers | PSS: GPU process | idle CPU, main thread | idle CPU, processes |');
  console.log('  |---|---|---|---|---|---|---|---|');
  for (const [w, h, scale] of Sizes) {
    const sized = await browser.newContext({ viewport: { width: w, height: h }, deviceScaleFactor: scale, serviceWorkers: 'block' });
    // The renderers of a blank page first, then of this page, in the same tab.
    const blank = await sized.newPage();
    await blank.waitForTimeout(500);
    const renderers = async () => (await processes(browser)).filter((q) => q.type === 'renderer').reduce((sum, q) => sum + pssMb(q.id), 0);
    const blankPss = await renderers();
    await blank.close();
    const p = await t.openPage(sized, url);
    await t.playScript(p, 'key n\nmove 480 100\n', () => {});
    const canvas = await p.evaluate(() => { const c = document.getElementById('screen'); return `${c.width} x ${c.height}`; });
    const [present, frame] = await keyToFrame(p, 'g', 20);  // G: the whole diagram drawn again
    await p.waitForTimeout(1000);
    const procs = await processes(browser);
    const pss = (type) => procs.filter((q) => q.type === type).reduce((sum, q) => sum + pssMb(q.id), 0);
    const c = await sized.newCDPSession(p);
    await c.send('Performance.enable');
    const idle = await idleCpu(browser, p, c);
    console.log(`  | ${w} x ${h} x ${scale} | ${canvas} | ${ms(present)} | ${ms(frame)} | ${pss('renderer').toFixed(0)} MB (${(pss('renderer') - blankPss).toFixed(0)} MB over a blank page's ${blankPss.toFixed(0)} MB) | ${pss('GPU').toFixed(0)} MB | ` +
                `${(100 * idle.main).toFixed(2)}% | ${(100 * idle.processes).toFixed(2)}% |`);
    await sized.close();
  }
  await browser.close();
  server.close();
}

(async () => {
  if (against) {
    // The first frame of both builds, in turns, then each build's other figures.
    console.log('\n== load to first frame, in turns');
    const servers = [], browser = await t.launch(), builds = [];
    for (const [label, folder] of [['against', path.resolve(against)], ['this build', site]]) {
      const { server, url } = await t.startServer(folder);
      servers.push(server);
      builds.push([label, url, await browser.newContext({ viewport: { width: 1000, height: 800 }, serviceWorkers: 'block' })]);
    }
    await loadFigures(builds);
    await browser.close();
    servers.forEach((s) => s.close());
    await measure('against', path.resolve(against), true);
  }
  await measure('this build', site, !!against);
})().catch((e) => { console.error(e); process.exit(1); });
