// PLORIN in real headless Chromium, worked as a person would: the title screen, the
// dimensions, fills, letters, a number, a save, the page reloaded and the puzzle retrieved,
// an uploaded file, the printout as a PDF, the sound of a question, the end and a new start.
//   node browser_test.js --site build/web --headless build/plorin-headless
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const t = require('./support.js');
const { cabinPuz } = require('./published_fixtures.js');

const site = path.resolve(t.option('--site', 'build/web'));
const headless = path.resolve(t.option('--headless', 'build/plorin-headless'));
const fixtures = path.join(__dirname, '..', 'fixtures');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'plorin-browser-'));

const Blue = 0x0000aa, Brown = 0xaa5500, Grey = 0xaaaaaa, LightCyan = 0x55ffff;

// The square's pixel origin, inside the square.
const origin = (c, r) => [c * 19 - 16, r * 16 - 13];
const middle = (c, r) => [c * 19 - 16 + 7, r * 16 - 13 + 6];

// The pixels of the square (column, row) inside its grid lines.
function squarePixels(snap, c, r) {
  const [x0, y0] = origin(c, r), out = [];
  for (let y = y0; y < y0 + 13; y++) for (let x = x0; x < x0 + 16; x++) out.push(snap.at(x, y));
  return out;
}
const count = (pixels, colour) => pixels.filter((p) => p === colour).length;

function expect(ok, message) {
  if (!ok) t.fail(message);
}

let pictures = 0;
async function picture(page) {
  const png = await t.snapshot(page);
  fs.writeFileSync(path.join(work, `picture-${++pictures}.png`), png);
  return t.readPng(png);
}

// The person's work, as event scripts: both the page and the runner play them.
const FirstSitting = `
key y
type 09
key Enter
type 07
key Enter
key n
move ${middle(2, 1).join(' ')}
click left
move ${middle(5, 3).join(' ')}
click left
move ${middle(3, 1).join(' ')}
key c
move ${middle(1, 1).join(' ')}
click right
type 7
key Enter
key End
key i
type mine.plo
key Enter
key Space
`;
const SecondSitting = `
key n
key a
type Mine.Plo
key Enter
key m
`;

// The runner's printout of the same work, for the PDF comparison.
function nativePrintout() {
  const script = path.join(work, 'native.txt');
  // The runner reports where the PDF went and waits for a key; the page opens the print dialog.
  fs.writeFileSync(script, FirstSitting + SecondSitting.replace('key n\n', '') + 'key Space\nkey n\nkey y\n');
  const pdf = path.join(work, 'native.pdf');
  // The runner's trash (its save replaces the page's file) in the test's folder, not the user's.
  const env = { ...process.env, XDG_DATA_HOME: path.join(work, 'data') };
  execFileSync(headless, [script, '--printer', pdf], { cwd: work, env, stdio: 'ignore' });
  return pdf;
}

// A PDF's first page as pixels at 144 dots per inch.
function renderPdf(pdf) {
  const base = pdf.replace(/\.pdf$/, '');
  execFileSync('pdftoppm', ['-r', '144', '-png', '-singlefile', pdf, base]);
  return t.readPng(fs.readFileSync(base + '.png'));
}

function pdfPageSize(pdf) {
  const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
  const m = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info);
  return [Math.round(Number(m[1])), Math.round(Number(m[2]))];
}

(async () => {
  const { server, url } = await t.startServer(site);
  const browser = await t.launch();
  const context = await browser.newContext({ viewport: { width: 1000, height: 800 }, locale: 'en-GB' });
  let page;

  await t.runTests([
    ['the title screen comes up on a 4:3 canvas without a system pointer; Alt+Enter is full screen', async () => {
      page = await t.openPage(context, url);
      const snap = await picture(page);
      expect(snap.at(5, 5) === Blue, 'background');
      expect(snap.at(320, 150) === Brown, 'title panel');
      const shape = await page.evaluate(() => {
        const c = document.getElementById('screen'), r = c.getBoundingClientRect();
        return { w: r.width, h: r.height, cw: c.width, ch: c.height, dpr: devicePixelRatio, cursor: getComputedStyle(c).cursor };
      });
      expect(Math.abs(shape.w / shape.h - 4 / 3) < 0.01, `canvas ${shape.w} x ${shape.h}`);
      // Whole multiples of the picture, at least the device's pixels: the browser shrinks it.
      expect(shape.cw % 640 === 0 && shape.ch % 350 === 0 && shape.cw >= shape.w * shape.dpr &&
             shape.ch >= shape.h * shape.dpr && shape.cw < shape.w * shape.dpr + 640, `canvas ${shape.cw} x ${shape.ch}`);
      expect(shape.cursor === 'none', 'system pointer hidden');
      const presents = await page.evaluate(() => Plorin.presents);
      await page.waitForTimeout(300);
      expect(await page.evaluate(() => Plorin.presents) === presents, 'an unchanged picture is not drawn again');
      // A right and a middle click on the title screen, as a person might: the page keeps
      // the browser's context menu and middle-button scrolling away.
      await page.evaluate(() => {
        window.prevented = {};
        for (const type of ['contextmenu', 'mousedown']) {
          window.addEventListener(type, (e) => { window.prevented[type + e.button] = e.defaultPrevented; });
        }
      });
      const [x, y] = await t.screenPoint(page, 320, 300);
      await t.settled(page, () => page.mouse.click(x, y, { button: 'right' }));
      await t.settled(page, () => page.mouse.click(x, y, { button: 'middle' }));
      const prevented = await page.evaluate(() => [window.prevented.contextmenu2, window.prevented.mousedown1]);
      expect(prevented[0] && prevented[1], 'context menu and middle-button scrolling suppressed');
      // Alt+Enter: full screen and back, and the program never sees the key.
      await t.settled(page, () => page.keyboard.press('Alt+Enter'));
      await page.waitForFunction(() => document.fullscreenElement !== null);
      await t.settled(page, () => page.keyboard.press('Alt+Enter'));
      await page.waitForFunction(() => document.fullscreenElement === null);
      expect((await picture(page)).at(320, 150) === Brown, 'still the title screen');
    }],
    ['dimensions, fills, a letter and a number by mouse and keys, then saved', async () => {
      await t.playScript(page, FirstSitting, () => {});
      // A quick click, released at once, fills a square too.
      const [qx, qy] = await t.screenPoint(page, ...middle(6, 4));
      await t.settled(page, () => page.mouse.click(qx, qy));
      const snap = await picture(page);
      expect(count(squarePixels(snap, 6, 4), LightCyan) > 30, 'square (6, 4) filled by a quick click');
      expect(count(squarePixels(snap, 2, 1), LightCyan) > 30, 'square (2, 1) filled with the slash pattern');
      expect(count(squarePixels(snap, 5, 3), LightCyan) > 30, 'square (5, 3) filled');
      expect(count(squarePixels(snap, 4, 2), Grey) === 16 * 13, 'square (4, 2) open');
      const letter = squarePixels(snap, 3, 1);
      expect(letter.length - count(letter, Grey) > 15, 'a letter in square (3, 1)');
      const number = squarePixels(snap, 1, 1);
      expect(number.length - count(number, Grey) > 4, 'a number in square (1, 1)');
      expect(snap.at(...middle(10, 1)) === Blue, 'nine squares across');
      expect(snap.at(...middle(1, 8)) === Blue, 'seven squares down');
      await page.waitForFunction(() => Plorin.syncCount > 0 && document.querySelector('#files a'));
      // A good save leaves no note about storage in the files bar.
      const note = await page.evaluate(() => document.getElementById('storage').hidden || document.getElementById('storage').textContent);
      expect(note === true, `files bar note after a save: ${note}`);
      const link = await page.evaluate(async () => {
        const a = document.querySelector('#files a');
        return { name: a.textContent, download: a.download, text: await (await fetch(a.href)).text() };
      });
      expect(link.name === 'MINE.PLO' && link.download === 'MINE.PLO', `files bar lists ${link.name}`);
      expect(link.text.startsWith('PLORIN'), 'the download is the puzzle file');
      const title = await page.title();
      expect(title === 'MINE.PLO \u2014 PLORIN', `the page's title names the file saved: ${title}`);
    }],
    ['after a reload the puzzle is retrieved and printed like the native PDF', async () => {
      const before = await picture(page);
      await page.reload();
      await page.evaluate(() => { Plorin.skipPrintDialog = true; });
      await page.waitForFunction(() => window.Plorin && Plorin.presents > 0 && Plorin.idle);
      await t.playScript(page, SecondSitting, () => {});
      await page.waitForFunction(() => Plorin.printCount === 1);
      const after = await picture(page);
      for (const [c, r] of [[1, 1], [2, 1], [3, 1], [5, 3], [4, 2]]) {
        expect(squarePixels(after, c, r).join() === squarePixels(before, c, r).join(), `square (${c}, ${r}) as saved`);
      }
      const pdf = path.join(work, 'page.pdf');
      await page.pdf({ path: pdf, preferCSSPageSize: true });
      const size = pdfPageSize(pdf);
      expect(size[0] === 595 && size[1] === 842, `A4 for en-GB, got ${size}`);
      const web = renderPdf(pdf), native = renderPdf(nativePrintout());
      // Chromium rounds the page to whole CSS pixels: a fraction of a point narrower.
      expect(Math.abs(web.width - native.width) <= 1 && web.height === native.height, 'same page size as the native PDF');
      let ink = 0, differ = 0;
      for (let y = 0; y < web.height; y++) {
        for (let x = 0; x < Math.min(web.width, native.width); x++) {
          const a = (web.at(x, y) & 255) < 128, b = (native.at(x, y) & 255) < 128;
          if (a || b) ink++;
          if (a !== b) differ++;
        }
      }
      console.log(`     printout: ${differ} of ${ink} dark pixels differ from the native PDF's`);
      expect(ink > 8000, `the printout has ink (${ink} dark pixels)`);
      expect(differ / ink < 0.005, `${differ} of ${ink} dark pixels differ from the native PDF`);
    }],
    ['an uploaded file is retrieved by its name in any case', async () => {
      await page.setInputFiles('#upload', path.join(fixtures, 'example_5x5.plo'));
      await page.waitForFunction(() => [...document.querySelectorAll('#files a')].some((a) => a.textContent === 'example_5x5.plo'));
      await t.playScript(page, 'key a\ntype EXAMPLE_5X5.PLO\nkey Enter\n', () => {});
      const snap = await picture(page);
      expect(snap.at(...middle(5, 5)) !== Blue && snap.at(...middle(6, 1)) === Blue, 'five squares across');
    }],
    ['a file named with accents is retrieved by its name typed with a dead key', async () => {
      const buffer = fs.readFileSync(path.join(fixtures, 'fifteen_by_fifteen.plo'));
      await page.setInputFiles('#upload', { name: 'caf\u00e9.plo', mimeType: 'text/plain', buffer });
      await page.waitForFunction(() => [...document.querySelectorAll('#files a')].some((a) => a.textContent === 'caf\u00e9.plo'));
      await t.playScript(page, 'key a\ntype caf\nkey U+00E9\ntype .plo\nkey Enter\n', () => {});
      const snap = await picture(page);
      expect(snap.at(...middle(15, 15)) !== Blue && snap.at(...middle(16, 1)) === Blue, 'fifteen squares across');
    }],
    ['an uploaded .puz opens as an empty sheet of its size, its title in the report', async () => {
      await page.setInputFiles('#upload', { name: 'Cabin.puz', mimeType: 'application/octet-stream', buffer: cabinPuz() });
      await page.waitForFunction(() => [...document.querySelectorAll('#files a')].some((a) => a.textContent === 'Cabin.puz'));
      await t.playScript(page, 'key a\ntype cabin.puz\nkey Enter\n', () => {});
      const report = await picture(page);
      let red = 0;
      for (let x = 450; x < 538; x++) for (let y = 240; y < 248; y++) if (report.at(x, y) === 0xff0000) red++;
      expect(red > 60, `the title in the report (${red} red pixels)`);
      await t.playScript(page, 'key Esc\n', () => {});
      const snap = await picture(page);
      expect(snap.at(...middle(5, 5)) === Grey && snap.at(...middle(6, 1)) === Blue, 'five squares across');
      expect(count(squarePixels(snap, 1, 2), Grey) === 16 * 13, 'no black square shown');
    }],
    ['a damaged .ipuz and one of a wrong size each give their report, the program and the sheet go on', async () => {
      const damaged = Buffer.from('{"kind":["http://ipuz.org/crossword#1"],"dimensions":{"width":3000,"height":"x"},"puzzle":[[');
      const wide = Buffer.from('{"kind":["http://ipuz.org/crossword#1"],"dimensions":{"width":300,"height":7},"puzzle":[]}');
      const reports = [];
      for (const [name, buffer] of [['damaged.ipuz', damaged], ['wide.ipuz', wide]]) {
        await page.setInputFiles('#upload', { name, mimeType: 'application/json', buffer });
        await page.waitForFunction((n) => [...document.querySelectorAll('#files a')].some((a) => a.textContent === n), name);
        await t.playScript(page, `key a\ntype ${name}\nkey Enter\n`, () => {});
        const report = await picture(page);
        let red = 0, line = '';
        for (let y = 267; y < 279; y++) for (let x = 450; x < 630; x++) {
          const on = report.at(x, y) === 0xff0000;
          red += on;
          line += on ? '1' : '0';
        }
        expect(red > 60, `${name}: a message in the report (${red} red pixels)`);
        reports.push(line);
        expect(await page.evaluate(() => Plorin.endStatus === undefined), `${name}: the program goes on`);
        await t.playScript(page, 'key Esc\n', () => {});
        const snap = await picture(page);
        expect(snap.at(...middle(5, 5)) === Grey && snap.at(...middle(6, 1)) === Blue, `${name}: the sheet as it was`);
      }
      expect(reports[0] !== reports[1], 'a message of its own for each file');
    }],
    ['the quit question sounds its cue, joined sample for sample, the audio sleeps after it, and Exit ends the program', async () => {
      const tones = await page.evaluate(() => Plorin.toneLog.length);
      await t.playScript(page, 'key n\n', () => {});
      const log = await page.evaluate(() => Plorin.toneLog);
      const cue = log.slice(tones);
      expect(cue.length === 2 && cue[0][2] === 262 && cue[1][2] === 392, `cue 0: ${JSON.stringify(cue)}`);
      expect(cue[1][0] === cue[0][0] + cue[0][1], 'the second note starts at the first one\'s last sample');
      await page.waitForFunction(() => Plorin.audio.state === 'suspended', null, { timeout: 3000 });
      await page.keyboard.press('y');
      await page.waitForFunction(() => Plorin.endStatus === 0);
      expect(await page.isVisible('text=PLORIN has ended.'), 'the page says so');
      await page.click('#again');
      await page.waitForFunction(() => window.Plorin && Plorin.presents > 0 && Plorin.idle);
      expect((await picture(page)).at(320, 150) === Brown, 'started again at the title screen');
    }],
    ['Esc on the title screen ends the program', async () => {
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => Plorin.endStatus === 0);
      expect(await page.isVisible('#again'), 'offers to start again');
    }],
    ['the paper is Letter where the locale says so', async () => {
      const us = await browser.newContext({ locale: 'en-US' });
      const p = await us.newPage();
      await p.goto(url);
      expect(await p.evaluate(() => Plorin.paperIsLetter()), 'en-US: Letter');
      await us.close();
    }],
    ['no errors on the page', async () => {
      expect(page.errors.length === 0, page.errors.join('; '));
    }],
    ['no note about storage in the files bar after all this', async () => {
      const note = await page.evaluate(() => document.getElementById('storage').hidden || document.getElementById('storage').textContent);
      expect(note === true, `files bar: ${note}`);
    }],
  ]);
  await browser.close();
  server.close();
  if (!process.exitCode) fs.rmSync(work, { recursive: true, force: true });
  else console.log(`files kept in ${work}`);
})().catch((e) => { console.error(e); process.exit(1); });
