// The page around the program: the screen canvas, the DOM's input queued for the host, the
// speaker through Web Audio, the working folder's files bar, the printout and the ending.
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
  const sharp = document.createElement('canvas');  // enlarged by whole factors
  const sharpContext = sharp.getContext('2d');
  const image = sourceContext.createImageData(Width, Height);

  const Plorin = {
    events: [],
    waker: null,
    running: false,
    idle: false,
    idleCount: 0,
    waiting: 0,
    quietWaits: 0,
    presents: 0,
    firstFrameMs: -1,
    inputAt: -1,        // when the input that the next present answers came
    latencies: [],      // from an input event to the frame that followed it, ms
    toneLog: [],        // [first sample, samples, hz] of every tone scheduled
    tones: [],          // [hz, ms] of every tone the program sounded, heard or not
    syncCount: 0,
    printCount: 0,
    skipPrintDialog: false,  // tests print the page themselves
    output: [],         // what the program wrote on its text screen
    fs: null,
  };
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
    if (!Plorin.running || (!over && pressed.size === 0)) return;
    push({ kind: Kind.Motion, values: screenPoint(e) });
  });
  screen.addEventListener('mouseenter', () => { over = true; });
  screen.addEventListener('mouseleave', () => { over = false; });
  screen.addEventListener('contextmenu', (e) => e.preventDefault());
  screen.addEventListener('auxclick', (e) => e.preventDefault());
  window.addEventListener('blur', () => {
    pressed.clear();
    if (Plorin.running) push({ kind: Kind.FocusLost });
  });

  // The browser's own keys stay the browser's.
  function browsersKey(e) {
    if (e.metaKey) return true;
    if (['F5', 'F11', 'F12'].includes(e.code)) return true;
    if (e.ctrlKey && e.shiftKey && ['KeyI', 'KeyJ', 'KeyC'].includes(e.code)) return true;
    return false;
  }

  document.addEventListener('keydown', (e) => {
    if (e.target instanceof HTMLInputElement || e.target instanceof HTMLButtonElement) return;
    startAudio();
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (!Plorin.running || browsersKey(e)) return;
    e.preventDefault();
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) |
                 (e.getModifierState && e.getModifierState('AltGraph') ? 16 : 0);
    push({ kind: Kind.Key, values: [mods], code: e.code || '', key: e.key || '' });
  });

  // --- The screen: whole factors without smoothing, then once into the largest 4:3 area. ---

  function layOut() {
    const stage = document.getElementById('stage');
    const areaW = stage.clientWidth, areaH = stage.clientHeight;
    const w = Math.max(Math.min(areaW, areaH * 4 / 3), 160), h = w * 3 / 4;
    const dpr = window.devicePixelRatio || 1;
    screen.style.width = w + 'px';
    screen.style.height = h + 'px';
    screen.width = Math.max(1, Math.round(w * dpr));
    screen.height = Math.max(1, Math.round(h * dpr));
    draw(true);
  }

  function draw(sourceChanged) {
    const fx = Math.max(1, Math.ceil(screen.width / Width)), fy = Math.max(1, Math.ceil(screen.height / Height));
    if (sharp.width !== Width * fx || sharp.height !== Height * fy) {
      sharp.width = Width * fx;
      sharp.height = Height * fy;
      sourceChanged = true;
    }
    if (sourceChanged) {
      sharpContext.imageSmoothingEnabled = false;
      sharpContext.drawImage(source, 0, 0, sharp.width, sharp.height);
    }
    screenContext.imageSmoothingEnabled = true;
    screenContext.imageSmoothingQuality = 'high';
    screenContext.drawImage(sharp, 0, 0, screen.width, screen.height);
  }

  Plorin.present = function (pixels) {
    image.data.set(pixels);
    sourceContext.putImageData(image, 0, 0);
    draw(true);
    Plorin.presents++;
    const now = performance.now();
    if (Plorin.firstFrameMs < 0) Plorin.firstFrameMs = now;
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
    draw(true);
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
    if (Plorin.idle) Plorin.idleCount++;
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

  // --- The working folder: synced to IndexedDB, listed in the files bar. ---

  let syncing = false, syncAgain = false;
  Plorin.filesReady = function (fs) {
    Plorin.fs = fs;
    listFiles();
  };
  let storageError = null;
  Plorin.fileError = (error) => {
    console.error('PLORIN files:', error);
    storageError = error;
    if (Plorin.fs) listFiles();
  };
  Plorin.filesChanged = function () {
    if (!Plorin.fs) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Plorin.fs.syncfs(false, (error) => {
      syncing = false;
      if (error) Plorin.fileError(error);
      if (syncAgain) {
        syncAgain = false;
        Plorin.filesChanged();
        return;
      }
      Plorin.syncCount++;
      listFiles();
    });
  };

  const links = [];
  function listFiles() {
    const fs = Plorin.fs, box = document.getElementById('files');
    links.forEach((url) => URL.revokeObjectURL(url));
    links.length = 0;
    box.textContent = '';
    const names = fs.readdir('/plorin').filter((n) => n !== '.' && n !== '..' &&
                                                     fs.isFile(fs.stat('/plorin/' + n).mode)).sort();
    for (const name of names) {
      const url = URL.createObjectURL(new Blob([fs.readFile('/plorin/' + name)], { type: 'text/plain' }));
      links.push(url);
      const a = document.createElement('a');
      a.href = url;
      a.download = name;
      a.textContent = name;
      box.appendChild(a);
    }
    if (names.length === 0 || storageError) {
      const note = document.createElement('span');
      note.className = 'empty';
      note.textContent = storageError ? '(this browser keeps no files for this page: they last until it is closed)'
                                      : 'none yet';
      box.appendChild(note);
    }
  }

  document.getElementById('upload').addEventListener('change', async (e) => {
    const input = e.currentTarget;
    for (const file of input.files) {
      const name = file.name.replace(/^.*[\\/]/, '');
      if (!name || !Plorin.fs) continue;
      Plorin.fs.writeFile('/plorin/' + name, new Uint8Array(await file.arrayBuffer()));
    }
    input.value = '';
    Plorin.filesChanged();
    screen.focus({ preventScroll: true });
  });
  window.addEventListener('pagehide', () => { if (Plorin.fs) Plorin.fs.syncfs(false, () => {}); });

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
  };
  document.getElementById('again').addEventListener('click', () => location.reload());

  window.Module = {
    preRun: [],
    onRuntimeInitialized: () => { Plorin.running = true; screen.focus({ preventScroll: true }); },
    print: (text) => { Plorin.output.push(text); console.log(text); },
    onAbort: (what) => {
      Plorin.output.push('PLORIN stopped: ' + what);
      Plorin.ended(-1);
    },
    printErr: (text) => console.error(text),
  };
})();
