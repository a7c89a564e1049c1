// The page around the program: the screen canvas, the DOM's input queued for the host, the
// speaker through Web Audio, the printout, the ending, and the program's loading with a clear
// message when it cannot load. The folder and its files bar are page_files.js, the touch keys
// page_touch.js.
'use strict';
(function () {
  const Width = 640, Height = 350;
  const Kind = { Motion: 1, Button: 2, Key: 3, FocusLost: 4 };
  // The regions whose paper is Letter; everywhere else A4.
  const LetterRegions = ['US', 'CA', 'MX', 'PH', 'CL', 'CO', 'VE', 'CR', 'GT', 'PA', 'SV', 'DO', 'PR', 'NI', 'BZ'];
  const SuspendAfterMs = 500;  // the audio context sleeps this long after the last tone
  const AudioLeadS = 0.03;     // a tone after silence starts this far ahead

  const screen = document.getElementById('screen');
  const screenContext = screen.getContext('2d');
  const source = document.createElement('canvas');  // the composed picture, 640 x 350
  source.width = Width;
  source.height = Height;
  const sourceContext = source.getContext('2d');

  // The folder's script (page_files.js) ran first, to start reading storage at once.
  const Plorin = Object.assign(window.Plorin || {}, {
    events: [],
    waker: null,
    running: false,
    idle: false,
    idleCount: 0,
    waiting: 0,
    quietWaits: 0,
    presents: 0,
    firstFrameMs: -1,
    firstShownMs: -1,   // the first task after the animation frame that follows the first present
    inputAt: -1,        // when the input that the next present answers came
    latencies: [],      // from an input event to the frame that followed it, ms
    toneLog: [],        // [first sample, samples, hz] of every tone scheduled
    tones: [],          // [hz, ms] of every tone the program sounded, heard or not
    syncCount: 0,
    printCount: 0,
    skipPrintDialog: false,  // tests print the page themselves
    output: [],         // what the program wrote on its text screen
    fs: window.Plorin && window.Plorin.fs || null,
  });
  window.Plorin = Plorin;

  // --- Input. ---

  function push(event) {
    const last = Plorin.events[Plorin.events.length - 1];
    if (event.kind === Kind.Motion && last && last.kind === Kind.Motion) {
      last.values = event.values;  // only the latest position matters
    } else {
      Plorin.events.push(event);
    }
    if (Plorin.inputAt < 0) Plorin.inputAt = performance.now();
    if (Plorin.waker) Plorin.waker();
  }

  function screenPoint(e) {
    const r = screen.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * Width / r.width);
    const y = Math.floor((e.clientY - r.top) * Height / r.height);
    return [Math.min(Math.max(x, 0), Width - 1), Math.min(Math.max(y, 0), Height - 1)];
  }

  const ButtonOf = [0, 2, 1];  // DOM left, middle, right; BIOS bit 0 left, 1 right, 2 middle
  const pressed = new Set();
  let over = false;

  // A touch is a press of the button the touch keys chose, or, with "Point" chosen, only the
  // pointer brought there. Without a choice (the left button) the touch waits: let go, it is a
  // left click; held still for LongPressMs, a right press (a number, a help page); moved, a
  // left press from where it began (a drag). Mouse events that a touch would make as well are
  // kept away.
  const LongPressMs = 500, StillPx = 10;
  const touchButtons = new Map();  // pointer -> the button it holds down
  const waitingTouches = new Map();  // pointer -> { at, x, y, timer }: not yet decided
  function touchPress(id, at, button) {
    pressed.add(id);
    touchButtons.set(id, button);
    push({ kind: Kind.Button, values: [...at, button, 1] });
  }
  screen.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse') return;
    e.preventDefault();
    startAudio();
    if (!Plorin.running) return;
    const button = Plorin.touchButton ? Plorin.touchButton() : 0;
    const id = 't' + e.pointerId, at = screenPoint(e);
    push({ kind: Kind.Motion, values: at });
    screen.setPointerCapture(e.pointerId);
    if (button > 0) touchPress(id, at, button);
    if (button !== 0) return;
    const timer = setTimeout(() => {
      waitingTouches.delete(id);
      if (navigator.vibrate) navigator.vibrate(15);
      touchPress(id, at, 1);
    }, LongPressMs);
    waitingTouches.set(id, { at, x: e.clientX, y: e.clientY, timer });
  });
  screen.addEventListener('pointermove', (e) => {
    if (e.pointerType === 'mouse' || !Plorin.running) return;
    const id = 't' + e.pointerId, waiting = waitingTouches.get(id);
    if (waiting) {
      if (Math.hypot(e.clientX - waiting.x, e.clientY - waiting.y) < StillPx) return;
      clearTimeout(waiting.timer);
      waitingTouches.delete(id);
      touchPress(id, waiting.at, 0);
    }
    push({ kind: Kind.Motion, values: screenPoint(e) });
  });
  function touchUp(e) {
    if (e.pointerType === 'mouse') return;
    const id = 't' + e.pointerId, waiting = waitingTouches.get(id);
    if (waiting) {
      clearTimeout(waiting.timer);
      waitingTouches.delete(id);
      if (e.type === 'pointercancel') return;
      touchPress(id, waiting.at, 0);
    }
    if (!pressed.delete(id)) return;
    push({ kind: Kind.Button, values: [...(waiting ? waiting.at : screenPoint(e)), touchButtons.get(id), 0] });
    touchButtons.delete(id);
  }
  screen.addEventListener('pointerup', touchUp);
  screen.addEventListener('pointercancel', touchUp);

  screen.addEventListener('mousedown', (e) => {
    e.preventDefault();  // no focus change, no middle-button scrolling
    screen.focus({ preventScroll: true });
    startAudio();
    if (!Plorin.running || e.button > 2) return;
    pressed.add(e.button);
    const [x, y] = screenPoint(e);
    push({ kind: Kind.Button, values: [x, y, ButtonOf[e.button], 1] });
  });
  window.addEventListener('mouseup', (e) => {
    if (!pressed.delete(e.button)) return;
    const [x, y] = screenPoint(e);
    push({ kind: Kind.Button, values: [x, y, ButtonOf[e.button], 0] });
  });
  window.addEventListener('mousemove', (e) => {
    if (!Plorin.running || (!over && ![...pressed].some((b) => typeof b === 'number'))) return;
    push({ kind: Kind.Motion, values: screenPoint(e) });
  });
  screen.addEventListener('mouseenter', () => { over = true; });
  screen.addEventListener('mouseleave', () => { over = false; });
  screen.addEventListener('contextmenu', (e) => e.preventDefault());
  screen.addEventListener('auxclick', (e) => e.preventDefault());
  window.addEventListener('blur', () => {
    pressed.clear();
    touchButtons.clear();
    waitingTouches.forEach((w) => clearTimeout(w.timer));
    waitingTouches.clear();
    if (Plorin.running) push({ kind: Kind.FocusLost });
  });

  // The browser's own keys stay the browser's where the program gives them no meaning: the
  // desktop's (Meta), reload, full screen and the developer keys, Tab and Shift+Tab (focus to
  // the files bar and back), Alt+Left/Right/Home (back, forward, home), the zoom keys, and
  // Ctrl with a letter that is neither a menu command (A to N) nor undo or redo (Z, Y).
  // Ctrl+P prints the program's printout of the sheet instead of the page.
  const ZoomCodes = ['Equal', 'Minus', 'Digit0', 'NumpadAdd', 'NumpadSubtract', 'Numpad0'];
  function browsersKey(e) {
    if (e.metaKey) return true;
    if (['F5', 'F11', 'F12'].includes(e.code)) return true;
    if (e.ctrlKey && e.shiftKey && ['KeyI', 'KeyJ', 'KeyC'].includes(e.code)) return true;
    if (e.code === 'Tab' && !e.ctrlKey && !e.altKey) return true;
    if (e.altKey && !e.ctrlKey && ['ArrowLeft', 'ArrowRight', 'Home'].includes(e.code)) return true;
    if (e.ctrlKey && !e.altKey && ZoomCodes.includes(e.code)) return true;
    if (e.ctrlKey && !e.altKey && !(e.getModifierState && e.getModifierState('AltGraph'))) {
      const letter = /^[a-z]$/i.test(e.key) ? e.key.toLowerCase() : /^Key([A-Z])$/.test(e.code) ? e.code[3].toLowerCase() : '';
      if (letter && letter > 'n' && letter !== 'y' && letter !== 'z' && letter !== 'p') return true;
    }
    return false;
  }

  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) |
           (e.getModifierState && e.getModifierState('AltGraph') ? 16 : 0);
  }
  // A key as the DOM gives it, for the program: code, key and the modifiers' bits.
  Plorin.key = function (code, key, mods) {
    if (!Plorin.running) return;
    startAudio();
    push({ kind: Kind.Key, values: [mods || 0], code, key });
  };

  // Keys typed on the canvas or anywhere outside the page's own controls (the files bar, the
  // touch keys; the typing field has a handler of its own).
  Plorin.keyDown = function (e) {
    startAudio();
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (e.ctrlKey && !e.altKey && !e.shiftKey && (e.code === 'KeyP' || e.key === 'p')) {
      e.preventDefault();
      if (!e.repeat) printSheet();
      return;
    }
    if (!Plorin.running || browsersKey(e)) return;
    e.preventDefault();
    push({ kind: Kind.Key, values: [modifiers(e)], code: e.code || '', key: e.key || '' });
  };
  document.addEventListener('keydown', (e) => {
    const t = e.target;
    if (t instanceof HTMLInputElement || t instanceof HTMLButtonElement || t instanceof HTMLAnchorElement) {
      // In the files bar Esc goes back to the picture.
      if (e.key === 'Escape' && t.closest('#bar')) {
        e.preventDefault();
        screen.focus({ preventScroll: true });
      }
      return;
    }
    Plorin.keyDown(e);
  });

  // Text pasted over the picture is typed, as far as the program takes it.
  Plorin.typeText = null;  // page_touch.js
  document.addEventListener('paste', (e) => {
    if (e.target instanceof HTMLInputElement || !Plorin.running || !Plorin.typeText) return;
    const text = (e.clipboardData && e.clipboardData.getData('text/plain')) || '';
    e.preventDefault();
    Plorin.typeText(text.replace(/[\r\n\t]+/g, ' ').slice(0, 255));
  });

  // --- The screen: a canvas of whole multiples of the picture, scaled by the browser. ---

  // Where each screen pixel gets fewer than two device pixels (or two to four at a pixel ratio
  // of one), the canvas holds the picture enlarged by whole factors to at least the device's
  // pixels and the browser shrinks it smoothly into place; on larger and denser screens the
  // canvas is the picture itself, enlarged by the browser without smoothing. Either way the
  // canvas's cost does not grow with the display's resolution.
  Plorin.layout = { fx: 2, fy: 2, pixelated: false };
  function canvasFactors(cssW, cssH, dpr) {
    const kx = cssW * dpr / Width, ky = cssH * dpr / Height;
    if (kx >= 2 && (dpr >= 2 || kx >= 4)) return { fx: 1, fy: 1, pixelated: true };
    return { fx: Math.max(1, Math.ceil(kx)), fy: Math.max(1, Math.ceil(ky)), pixelated: false };
  }

  // The largest 4:3 area: the stage's, or with the touch keys below, the page's width.
  function layOut() {
    const stage = document.getElementById('stage');
    const body = document.body;
    let w;
    if (body.classList.contains('toolbar')) Plorin.placeToolbar();
    else body.classList.remove('beside', 'below');
    if (body.classList.contains('below')) {
      w = document.getElementById('page').clientWidth;
      stage.style.height = Math.round(w * 3 / 4) + 'px';
    } else {
      stage.style.height = '';
      w = Math.min(stage.clientWidth, stage.clientHeight * 4 / 3);
    }
    w = Math.max(w, 160);
    const h = w * 3 / 4;
    const dpr = window.devicePixelRatio || 1;
    screen.style.width = w + 'px';
    screen.style.height = h + 'px';
    const f = canvasFactors(w, h, dpr);
    Plorin.layout = f;
    screen.classList.toggle('pixelated', f.pixelated);
    if (screen.width !== Width * f.fx || screen.height !== Height * f.fy) {
      screen.width = Width * f.fx;
      screen.height = Height * f.fy;
    }
    if (Plorin.presents > 0) draw();  // before the first picture there is none to draw
  }
  Plorin.layOut = layOut;

  function draw() {
    screenContext.imageSmoothingEnabled = false;
    screenContext.drawImage(source, 0, 0, screen.width, screen.height);
  }

  // The program's pixels (R, G, B, A) go to the canvas as they are in its memory, uncopied.
  Plorin.present = function (pixels) {
    sourceContext.putImageData(new ImageData(pixels, Width, Height), 0, 0);
    draw();
    Plorin.presents++;
    const now = performance.now();
    if (Plorin.firstFrameMs < 0) {
      Plorin.firstFrameMs = now;
      requestAnimationFrame(() => setTimeout(() => { Plorin.firstShownMs = performance.now(); }, 0));
      setTimeout(keepOffline, 0);
    }
    if (Plorin.inputAt >= 0) {
      Plorin.latencies.push(now - Plorin.inputAt);
      if (Plorin.latencies.length > 1000) Plorin.latencies.shift();
      Plorin.inputAt = -1;
    }
  };

  Plorin.screen = function (open) {
    if (open) return;
    sourceContext.fillStyle = '#000';
    sourceContext.fillRect(0, 0, Width, Height);
    draw();
  };

  // The composed picture as a PNG data URL (what the tests compare).
  Plorin.snapshot = () => source.toDataURL('image/png');
  Plorin.pixels = () => Array.from(sourceContext.getImageData(0, 0, Width, Height).data);

  window.addEventListener('resize', layOut);
  // A window moved to a display of another pixel ratio gets a picture at that ratio.
  function watchPixelRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => { layOut(); watchPixelRatio(); }, { once: true });
  }
  watchPixelRatio();
  layOut();

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  }
  document.getElementById('fullscreen').addEventListener('click', (e) => {
    toggleFullscreen();
    e.currentTarget.blur();
  });
  document.addEventListener('fullscreenchange', layOut);

  // --- Waits: the host reports them, the tests settle on them. ---

  // idle: the program waits for input with its picture shown; waiting says where (1 a mouse
  // poll, 2 a blocking key read, 3 a test for a waiting key); quietWaits counts the waits for
  // input that ended with nothing come.
  Plorin.waitStarted = function (waiting) {
    Plorin.idle = waiting !== 0;
    Plorin.waiting = waiting;
    if (Plorin.idle) {
      Plorin.idleCount++;
      if (Plorin.folder) Plorin.folder.keepSoon();
    }
  };
  Plorin.waitEnded = function (timedOut) {
    if (Plorin.idle && timedOut) Plorin.quietWaits++;
    Plorin.idle = false;
    Plorin.waiting = 0;
  };

  // --- Sound: the speaker's square wave, each tone joined sample-exactly to the one before. ---

  let audioEnd = 0, phase = 0, suspendTimer = 0;
  function startAudio() {
    if (Plorin.audio || !(window.AudioContext || window.webkitAudioContext)) return;
    Plorin.audio = new (window.AudioContext || window.webkitAudioContext)();
    scheduleSuspend(0);
  }
  function scheduleSuspend(fromNowS) {
    clearTimeout(suspendTimer);
    suspendTimer = setTimeout(() => {
      if (Plorin.audio && Plorin.audio.state === 'running') Plorin.audio.suspend();
    }, fromNowS * 1000 + SuspendAfterMs);
  }
  Plorin.tone = function (hz, ms) {
    Plorin.tones.push([hz, ms]);
    const audio = Plorin.audio;
    if (!audio) return;  // before the first key or click a page may not sound
    if (audio.state !== 'running') audio.resume();
    const rate = audio.sampleRate;
    const now = audio.currentTime * rate;
    let start = audioEnd;
    if (start < now) {  // after silence
      start = Math.ceil(now + AudioLeadS * rate);
      phase = 0;
    }
    const samples = Math.round(ms * rate / 1000);
    const buffer = audio.createBuffer(1, samples, rate);
    const data = buffer.getChannelData(0);
    const step = hz / rate;
    for (let i = 0; i < samples; i++) {
      data[i] = phase < 0.5 ? 0.15 : -0.15;
      phase += step;
      if (phase >= 1) phase -= 1;
    }
    const node = audio.createBufferSource();
    node.buffer = buffer;
    node.connect(audio.destination);
    node.start(start / rate);
    audioEnd = start + samples;
    Plorin.toneLog.push([start, samples, hz]);
    scheduleSuspend(audioEnd / rate - audio.currentTime);
  };

  // --- The files bar's upload (the folder itself is page_files.js). ---

  const upload = document.getElementById('upload');
  document.getElementById('upload-button').addEventListener('click', () => upload.click());
  upload.addEventListener('change', async () => {
    await Plorin.folder.upload([...upload.files]);
    upload.value = '';
    screen.focus({ preventScroll: true });
  });

  // --- Printing: the laid-out page drawn in DejaVu Sans Mono, then the print dialog. ---

  Plorin.paperIsLetter = function () {
    try {
      const lang = (navigator.languages && navigator.languages[0]) || navigator.language || 'en-GB';
      const region = new Intl.Locale(lang).maximize().region;
      return LetterRegions.includes(region);
    } catch (e) {
      return false;
    }
  };

  let printFont = null;
  function loadPrintFont() {
    if (!printFont) {
      const face = new FontFace('PLORIN Printout', 'url(DejaVuSansMono.ttf)');
      printFont = face.load().then((f) => { document.fonts.add(f); });
    }
    return printFont;
  }

  Plorin.print = async function (layout) {
    try {
      await loadPrintFont();
    } catch (e) {
      console.error('PLORIN: the printout font cannot be loaded', e);
    }
    const ns = 'http://www.w3.org/2000/svg';
    const box = document.getElementById('printout');
    box.textContent = '';
    const pageStyle = document.createElement('style');
    pageStyle.textContent = '@page { size: ' + layout.width + 'pt ' + layout.height + 'pt; margin: 0; }';
    box.appendChild(pageStyle);
    const pages = [];
    for (let p = 0; p < layout.pages; p++) {
      const svg = document.createElementNS(ns, 'svg');
      svg.setAttribute('width', layout.width + 'pt');
      svg.setAttribute('height', layout.height + 'pt');
      svg.setAttribute('viewBox', '0 0 ' + layout.width + ' ' + layout.height);
      svg.setAttribute('font-family', 'PLORIN Printout');
      svg.setAttribute('font-size', '100');
      svg.setAttribute('fill', '#000');
      pages.push(svg);
      box.appendChild(svg);
    }
    for (const [page, code, x, y, emX, emY] of layout.glyphs) {
      const text = document.createElementNS(ns, 'text');
      text.setAttribute('transform', 'matrix(' + emX / 100 + ' 0 0 ' + emY / 100 + ' ' + x + ' ' + y + ')');
      text.textContent = String.fromCodePoint(code);
      pages[page].appendChild(text);
    }
    Plorin.printCount++;
    if (!Plorin.skipPrintDialog) window.print();
  };

  // --- The end of the program. ---

  Plorin.ended = function (status) {
    Plorin.running = false;
    Plorin.endStatus = status;
    document.getElementById('output').textContent = Plorin.output.join('\n');
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
    keepOffline();
  };
  document.getElementById('again').addEventListener('click', () => location.reload());

  // Ctrl+P: the program's printout of the sheet as it is, not a picture of the page.
  function printSheet() {
    if (Plorin.running && Plorin.program) Plorin.program.printSheet();
    else window.print();
  }

  // --- Loading the program, and saying what is wrong when it cannot load. ---

  function fail(title, text) {
    Plorin.failure = title;
    Plorin.running = false;
    document.getElementById('failure-title').textContent = title;
    document.getElementById('failure-text').textContent = text;
    document.getElementById('failure').hidden = false;
    document.getElementById('ended').hidden = true;
    if (Plorin.folder) Plorin.folder.listStored();  // the stored files can still be downloaded
    console.warn('PLORIN: ' + title);
    keepOffline();
  }
  Plorin.fail = fail;
  const Serve = 'Serve the folder with a web server (scripts/serve-web.sh, or python3 -m http.server in the folder) ' +
                'and open its http:// address.';

  window.Module = {
    preRun: [],
    onRuntimeInitialized: () => {
      performance.mark('plorin-started');
      Plorin.running = true;
      if (!document.activeElement || document.activeElement === document.body) screen.focus({ preventScroll: true });
    },
    print: (text) => { Plorin.output.push(text); console.log(text); },
    onAbort: (what) => {
      if (Plorin.failure) return;
      Plorin.output.push('PLORIN stopped: ' + what);
      Plorin.ended(-1);
    },
    printErr: (text) => console.error(text),
    // The program compiled while it streams in; a server that sends it under another type
    // than application/wasm costs a slower start, and a missing or broken file says so.
    instantiateWasm: (imports, receive) => {
      (async () => {
        if (Plorin.failure) return;
        let got;
        try {
          got = await window.plorinWasm;
        } catch (e) {
          return fail('The program plorin.wasm could not be fetched', `${e.message}. ${Serve}`);
        }
        const { response, type } = got;
        performance.mark('plorin-wasm-response');
        if (!response.ok) {
          return fail('The program plorin.wasm is missing',
                      `The server answered ${response.status} ${response.statusText} for plorin.wasm: ` +
                      'it belongs in the same folder as index.html and plorin.js (a build puts them there together).');
        }
        try {
          let module = got.module && await got.module;
          if (!module) {
            console.warn(`PLORIN: plorin.wasm is served as "${type}", not application/wasm: it cannot compile while it loads`);
            module = await WebAssembly.compile(await response.arrayBuffer());
          }
          const instance = await WebAssembly.instantiate(module, imports);
          performance.mark('plorin-wasm-compiled');
          receive(instance, module);
        } catch (e) {
          fail('plorin.wasm is not a program this page can run',
               `The file the server sent as plorin.wasm (type "${type || 'none'}") did not compile: ${e.message}. ` +
               'It may be a page of the server\'s own, or a plorin.wasm of another build than plorin.js: ' +
               'put the files of one build together, served as they are (.wasm as application/wasm).');
        }
      })();
      return {};
    },
  };

  // The offline copy (the service worker) is asked for once the page has loaded and its first
  // frame is shown, or the program has ended or failed: it takes nothing from the first frame.
  let pageLoaded = false, offlineAsked = false;
  function keepOffline() {
    if (offlineAsked || !pageLoaded || !(Plorin.presents > 0 || Plorin.failure || Plorin.endStatus !== undefined)) return;
    offlineAsked = true;
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('PLORIN: no offline copy:', e.message));
    }
  }

  Plorin.serve = Serve;
  if (location.protocol === 'file:') {
    fail('PLORIN cannot run from a file', 'A page opened as a file may not load its program. ' + Serve);
  } else if (!window.plorinWasm) {
    fail('This browser is too old for PLORIN', 'PLORIN needs WebAssembly. Open this page in a current browser ' +
         '(Chromium, Firefox, Safari, Edge, from 2021 on).');
  } else {
    window.addEventListener('load', () => {
      pageLoaded = true;
      keepOffline();
    });
  }
})();
