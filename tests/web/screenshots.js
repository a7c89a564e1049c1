// Screenshots of the page in headless Chromium: the title screen, the working screen, a help
// page and the printed page (as the browser's PDF renders it).
//   node tests/web/screenshots.js [--site build/web] [--out DIR]
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const t = require('./support.js');

const site = path.resolve(t.option('--site', 'build/web'));
const out = path.resolve(t.option('--out', '.'));

(async () => {
  fs.mkdirSync(out, { recursive: true });
  const { server, url } = await t.startServer(site);
  const browser = await t.launch();
  const context = await browser.newContext({ viewport: { width: 960, height: 760 }, locale: 'en-GB' });
  const page = await t.openPage(context, url);
  await page.screenshot({ path: path.join(out, 'web_title.png') });
  const work = fs.readFileSync(path.join(__dirname, 'scripts', 'working_screen.txt'), 'utf8');
  await t.playScript(page, work.slice(0, work.indexOf('snap 01_worked.png')), () => {});
  await t.playScript(page, 'key End\nkey i\ntype diagram.plo\nkey Enter\nkey Space\nmove 118 44\n', () => {});
  await page.waitForFunction(() => document.querySelector('#files a'));
  await page.screenshot({ path: path.join(out, 'web_working.png') });
  await t.playScript(page, 'move 470 141\nclick right\n', () => {});
  await page.screenshot({ path: path.join(out, 'web_help.png') });
  await t.playScript(page, 'key Space\nkey m\n', () => {});
  await page.waitForFunction(() => Plorin.printCount > 0);
  const pdf = path.join(out, 'web_printout.pdf');
  await page.pdf({ path: pdf, preferCSSPageSize: true });
  execFileSync('pdftoppm', ['-r', '60', '-png', '-singlefile', pdf, path.join(out, 'web_printout')]);
  fs.rmSync(pdf);
  await browser.close();
  server.close();
  console.log(`screenshots in ${out}`);
})().catch((e) => { console.error(e); process.exit(1); });
