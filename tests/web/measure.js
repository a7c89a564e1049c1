// Figures of the web build in headless Chromium: file sizes (and gzipped), load to first
// frame, click to the frame that shows the filled square, and the page's CPU use while the
// program waits untouched.
//   node tests/web/measure.js [--site build/web] [--seconds 10] [--clicks 200]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const t = require('./support.js');

const site = path.resolve(t.option('--site', 'build/web'));
const seconds = Number(t.option('--seconds', 10));
const clicks = Number(t.option('--clicks', 200));

const kb = (n) => (n / 1024).toFixed(1) + ' KB';
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Busy time of the page's main thread over the next `seconds`, as a share of the time.
async function cpuShare(page, cdp) {
  const busy = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  const b0 = await busy(), t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  return (await busy() - b0) / ((Date.now() - t0) / 1000);
}

(async () => {
  for (const name of ['plorin.wasm', 'plorin.js', 'page.js']) {
    const bytes = fs.readFileSync(path.join(site, name));
    console.log(`${name}: ${kb(bytes.length)} (${kb(zlib.gzipSync(bytes, { level: 9 }).length)} gzipped)`);
  }
  const { server, url } = await t.startServer(site);
  const browser = await t.launch();
  const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });

  const loads = [];
  for (let i = 0; i < 5; i++) {
    const page = await t.openPage(context, url);
    loads.push(await page.evaluate(() => Plorin.firstFrameMs));
    await page.close();
  }
  console.log(`load to first frame: median ${median(loads).toFixed(0)} ms of ${loads.map((x) => x.toFixed(0)).join(', ')}`);

  const page = await t.openPage(context, url);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  console.log(`idle, title screen: ${(100 * await cpuShare(page, cdp)).toFixed(2)}% of a core (main thread)`);
  await t.playScript(page, 'key n\nmove 200 200\n', () => {});
  await page.waitForTimeout(1000);  // the audio context has gone to sleep
  console.log(`idle, working screen: ${(100 * await cpuShare(page, cdp)).toFixed(2)}% of a core (main thread)`);

  // Clicks on one square: each fills or clears it, and the next frame shows it.
  const [x, y] = await t.screenPoint(page, 29, 9);
  await page.mouse.move(x, y);
  const presses = [];
  for (let i = 0; i < clicks; i++) {
    const before = await page.evaluate(() => { Plorin.inputAt = -1; return Plorin.latencies.length; });
    await t.settled(page, () => page.mouse.down());
    presses.push(await page.evaluate((n) => Plorin.latencies[n], before));
    await t.settled(page, () => page.mouse.up());
  }
  console.log(`click to frame: median ${median(presses).toFixed(1)} ms, max ${Math.max(...presses).toFixed(1)} ms over ${presses.length} clicks`);
  // Full redraws of the 21 x 21 diagram (command G): from the key to the frame.
  await t.playScript(page, 'move 480 100\n', () => {});
  const redraws = [];
  for (let i = 0; i < 20; i++) {
    const before = await page.evaluate(() => { Plorin.inputAt = -1; return Plorin.latencies.length; });
    await t.settled(page, () => page.keyboard.press('g'));
    redraws.push(await page.evaluate((n) => Plorin.latencies[n], before));
  }
  console.log(`full redraw, key to frame: median ${median(redraws).toFixed(1)} ms, max ${Math.max(...redraws).toFixed(1)} ms over ${redraws.length}`);
  await browser.close();
  server.close();
})().catch((e) => { console.error(e); process.exit(1); });
