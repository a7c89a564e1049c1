// The working folder of the page: the program's /plorin, in memory, mirrored file by file in
// IndexedDB (one database per folder of the host the page is served from). A file the program
// writes, renames or removes is stored alone once the program has yielded, never the whole
// folder; other tabs are told and read that file back, and a tab brought to the front reads the
// stored folder as it is. Without IndexedDB (missing, refused, failing) the folder lives in
// memory and the files bar says so. Also: the files bar (download, rename, delete, upload), the
// working sheet kept in storage and offered back on the next visit, and the leave-page question.
'use strict';
(function () {
  const Plorin = window.Plorin || (window.Plorin = {});  // page.js fills it in
  const Dir = '/plorin';
  // One database per folder of the host, opened by the page's head (index.html) as it loads.
  const Storage = window.plorinStorage;
  const DbName = Storage.name;
  const OldDbName = '/plorin';  // where earlier builds kept the whole folder (emscripten's IDBFS)
  const OpenTimeoutMs = 4000;   // storage that neither opens nor fails: the folder in memory
  const KeepEveryMs = 1000;     // the working sheet is kept at most this often
  const NoStorageNote = '(this browser keeps no files for this page: they last until it is closed)';
  const TabId = sessionStorage.getItem('plorin-tab') || String(Math.random()).slice(2);
  sessionStorage.setItem('plorin-tab', TabId);

  let fs = null;
  let db = null;            // null: the folder is in memory only
  let problem = '';         // the last storage failure, '' after a good write
  let applying = false;     // the page's own file calls: not the program's, not stored back
  const dirty = new Set();  // names changed by the program, stored at the next yield
  let flushTimer = 0, flushing = Promise.resolve();
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel(DbName) : null;

  const folder = {
    mode: 'loading',  // 'storage' or 'memory' once loaded
    ready: null,      // settles when the stored folder has been read
    baseline: '',     // the sheet's text as last saved or retrieved
    kept: null,       // a working sheet kept from an earlier visit: { text, time }
  };
  Plorin.folder = folder;

  // --- IndexedDB, in promises. ---

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error || new Error('request failed'));
    });
  }
  function finished(tx) {
    return new Promise((resolve, reject) => {
      tx.oncomplete = () => resolve();
      tx.onerror = tx.onabort = () => reject(tx.error || new Error('transaction aborted'));
    });
  }

  async function openDb() {
    const opened = await Promise.race([Storage.opened, new Promise((resolve, reject) => {
      setTimeout(() => reject(new Error('IndexedDB did not open')), OpenTimeoutMs);
    })]);
    opened.onversionchange = () => opened.close();
    if (Storage.fresh) await carryOver(opened).catch((e) => console.warn('PLORIN: earlier files not carried over', e));
    return opened;
  }

  // A new folder takes the files an earlier build of the page kept on this host.
  async function carryOver(into) {
    if (indexedDB.databases && !(await indexedDB.databases()).some((d) => d.name === OldDbName)) return;
    const open = indexedDB.open(OldDbName);
    open.onupgradeneeded = () => open.transaction.abort();  // none there: make none
    const old = await request(open).catch(() => null);
    if (!old) return;
    try {
      if (!old.objectStoreNames.contains('FILE_DATA')) return;
      const store = old.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
      const tx = into.transaction('files', 'readwrite');
      keys.forEach((key, i) => {
        const m = /^\/plorin\/([^/]+)$/.exec(key), v = values[i];
        if (m && v && v.contents && (v.mode & 0o170000) === 0o100000) {
          tx.objectStore('files').put({ bytes: new Uint8Array(v.contents), time: Number(v.timestamp) || Date.now() }, m[1]);
        }
      });
      await finished(tx);
    } finally {
      old.close();
    }
  }

  async function readStored(names) {
    const out = new Map();
    if (!db) return out;
    const store = db.transaction('files', 'readonly').objectStore('files');
    if (names) {
      const values = await Promise.all(names.map((n) => request(store.get(n))));
      names.forEach((n, i) => out.set(n, values[i] ? values[i].bytes : null));
    } else {
      const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
      keys.forEach((k, i) => out.set(k, values[i].bytes));
    }
    return out;
  }

  async function readKept() {
    if (!db) return null;
    return (await request(db.transaction('kept', 'readonly').objectStore('kept').get('sheet'))) || null;
  }

  // The stored folder is read while the program loads.
  folder.ready = (async () => {
    try {
      db = await openDb();
      folder.mode = 'storage';
      const [files, kept] = await Promise.all([readStored(null), readKept()]);
      folder.kept = kept;
      return files;
    } catch (e) {
      console.warn('PLORIN: the folder is kept in memory:', e && e.message ? e.message : e);
      db = null;
      folder.mode = 'memory';
      return new Map();
    }
  })();

  // --- The folder in memory. ---

  function nameOf(path) {
    if (typeof path !== 'string') return null;
    if (!path.startsWith('/')) path = fs.cwd() + '/' + path;
    const m = /^\/plorin\/([^/]+)$/.exec(path.replace(/\/+/g, '/'));
    return m && m[1] !== '.' && m[1] !== '..' ? m[1] : null;
  }
  // A file of the folder as the program sees it; the page's own reading is not the program's.
  function memoryFile(name) {
    const was = applying;
    applying = true;
    try {
      const path = Dir + '/' + name;
      return fs.isFile(fs.stat(path).mode) ? fs.readFile(path) : null;
    } catch (e) {
      return null;
    } finally {
      applying = was;
    }
  }
  function openStreams(name) {
    return fs.streams.some((s) => s && s.path === Dir + '/' + name);
  }
  function memoryNames() {
    return fs.readdir(Dir).filter((n) => n !== '.' && n !== '..' && memoryFile(n) !== null).sort();
  }
  function same(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }
  // Puts stored files into memory (null: the file is gone), as the program would see them.
  function apply(files) {
    applying = true;
    try {
      for (const [name, bytes] of files) {
        if (dirty.has(name) || openStreams(name)) continue;  // this tab's change goes out next
        const path = Dir + '/' + name, have = memoryFile(name);
        if (bytes && !same(bytes, have)) fs.writeFile(path, bytes);
        else if (!bytes && have) fs.unlink(path);
      }
    } finally {
      applying = false;
    }
  }

  folder.attach = function (FS, onReady) {
    fs = FS;
    Plorin.fs = FS;
    folder.ready.then((files) => {
      performance.mark('plorin-folder-read');
      apply(files);
      onReady();
      listFiles();
    });
  };

  // The page's side of the program's file calls.
  folder.closed = function (path, writing) {
    const name = nameOf(path);
    if (!name || applying) return;
    if (writing) folder.changed(path);
    else afterYield(() => { if (Plorin.program.retrieved()) folder.baseline = Plorin.program.sheetText(); });
  };
  folder.changed = function (path) {
    const name = nameOf(path);
    if (!name || applying) return;
    dirty.add(name);
    if (!flushTimer) flushTimer = setTimeout(() => { flushing = flushing.then(flush); }, 0);
  };
  function afterYield(fn) { setTimeout(fn, 0); }
  function bytesText(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 4096) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    return text;
  }

  // Stores each changed file alone; a file that has gone is removed from storage.
  async function flush() {
    flushTimer = 0;
    const writes = [];
    for (const name of [...dirty]) {
      if (openStreams(name)) continue;  // stored at its close
      dirty.delete(name);
      writes.push([name, memoryFile(name)]);
    }
    if (!writes.length) return;
    // A file stored now that holds the sheet as it is: the sheet is saved.
    if (Plorin.program && Plorin.running) {
      const sheet = Plorin.program.sheetText();
      if (writes.some(([, bytes]) => bytes && bytes.length === sheet.length && bytesText(bytes) === sheet)) folder.baseline = sheet;
    }
    try {
      if (db) {
        const tx = db.transaction('files', 'readwrite'), store = tx.objectStore('files');
        for (const [name, bytes] of writes) {
          if (bytes) store.put({ bytes, time: Date.now() }, name);
          else store.delete(name);
        }
        await finished(tx);
        if (channel) channel.postMessage({ names: writes.map(([n]) => n) });
      }
      problem = '';
    } catch (e) {
      console.error('PLORIN: files not stored:', e);
      problem = 'not stored: ' + (e && e.message ? e.message : e);
    }
    Plorin.syncCount++;
    keepSheet();
    listFiles();
  }

  // Another tab stored files: read them back.
  async function refresh(names) {
    if (!db || !fs) return;
    try {
      const files = await readStored(names);
      if (!names) for (const n of memoryNames()) if (!files.has(n)) files.set(n, null);
      apply(files);
      listFiles();
    } catch (e) {
      console.warn('PLORIN: the stored folder could not be read', e);
    }
  }
  if (channel) channel.onmessage = (e) => folder.ready.then(() => refresh(e.data && e.data.names));
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') folder.ready.then(() => refresh(null));
    else keepSheet(true);
  });
  window.addEventListener('focus', () => folder.ready.then(() => refresh(null)));

  // --- The working sheet: the leave-page question, kept in storage, offered back. ---

  function sheetNow() {
    return Plorin.running && Plorin.program ? Plorin.program.sheetText() : '';
  }
  folder.unsaved = function () {
    const text = sheetNow();
    return text !== '' && text !== folder.baseline;
  };
  window.addEventListener('beforeunload', (e) => {
    keepSheet(true);
    if (!folder.unsaved()) return;
    e.preventDefault();
    e.returnValue = '';
  });
  window.addEventListener('pagehide', () => keepSheet(true));

  let lastKept = null, keepTimer = 0;
  // Keeps the sheet while it has unsaved changes; what this tab kept goes once it is saved.
  function keepSheet(now) {
    if (!db || folder.mode !== 'storage') return;
    if (!now) {
      if (!keepTimer) keepTimer = setTimeout(() => { keepTimer = 0; keepSheet(true); }, KeepEveryMs);
      return;
    }
    const text = sheetNow();
    const want = text !== '' && text !== folder.baseline ? text : '';
    if (want === (lastKept || '')) return;
    lastKept = want;
    try {
      const store = db.transaction('kept', 'readwrite').objectStore('kept');
      if (want) {
        store.put({ text: want, time: Date.now(), tab: TabId }, 'sheet');
      } else {
        const get = store.get('sheet');
        get.onsuccess = () => { if (get.result && get.result.tab === TabId) store.delete('sheet'); };
      }
    } catch (e) {
      console.warn('PLORIN: the working sheet not kept', e);
    }
  }
  folder.keepSoon = () => keepSheet(false);
  folder.keepNow = () => keepSheet(true);

  function bringBack() {
    const kept = folder.kept;
    if (!kept) return;
    fs.mkdirTree('/kept');
    fs.writeFile('/kept/SHEET.PLO', Uint8Array.from(kept.text, (c) => c.charCodeAt(0)));
    if (Plorin.program.openAtStart('/kept/SHEET.PLO')) {
      folder.offer = 'taken';
    } else {
      folder.offer = 'late';
    }
    listFiles();
  }
  function discardKept() {
    folder.kept = null;
    folder.offer = '';
    if (db) db.transaction('kept', 'readwrite').objectStore('kept').delete('sheet');
    listFiles();
  }

  // --- The files bar. ---

  const links = [];
  function button(text, label, onClick) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    if (label) b.setAttribute('aria-label', label);
    b.title = label || text;
    b.addEventListener('click', onClick);
    return b;
  }
  function note(text, className) {
    const span = document.createElement('span');
    span.className = className || 'empty';
    span.textContent = text;
    return span;
  }
  // Without an extension a text/plain download gets ".txt" from the browser: such names go out
  // as plain bytes, so the file keeps the folder's name.
  function typeFor(name) {
    return /\.[^.]+$/.test(name) ? 'text/plain' : 'application/octet-stream';
  }

  // The files bar: from the folder in memory, or straight from storage (stored) when the
  // program could not start, so that the files can still be downloaded.
  function listFiles(stored) {
    if (!fs && !stored) return;
    const box = document.getElementById('files');
    const focused = document.activeElement && box.contains(document.activeElement) ?
      [document.activeElement.dataset.name, document.activeElement.className] : null;
    links.forEach((url) => URL.revokeObjectURL(url));
    links.length = 0;
    box.textContent = '';
    const names = stored ? [...stored.keys()].sort() : memoryNames();
    for (const name of names) {
      const item = document.createElement('span');
      item.className = 'file';
      const bytes = stored ? stored.get(name) : memoryFile(name);
      const url = URL.createObjectURL(new Blob([bytes], { type: typeFor(name) }));
      links.push(url);
      const a = document.createElement('a');
      a.href = url;
      a.download = name;
      a.textContent = name;
      a.title = 'Download ' + name;
      a.dataset.name = name;
      item.appendChild(a);
      const rename = button('\u270e', 'Rename ' + name, () => renameFile(name));
      rename.className = 'rename';
      rename.dataset.name = name;
      const remove = button('\u2715', 'Delete ' + name, () => deleteFile(name));
      remove.className = 'delete';
      remove.dataset.name = name;
      if (!stored) item.append(rename, remove);
      box.appendChild(item);
    }
    if (names.length === 0) box.appendChild(note('none yet'));
    const status = document.getElementById('storage');
    status.textContent = folder.mode === 'memory' ? NoStorageNote : problem ? '(files ' + problem + ')' : '';
    status.hidden = status.textContent === '';
    showOffer();
    if (focused) {
      const again = [...box.querySelectorAll('[data-name]')].find((el) => el.dataset.name === focused[0] && el.className === focused[1]);
      (again || document.getElementById('upload-button')).focus();
    }
  }
  Plorin.listFiles = () => listFiles();
  folder.listStored = () => folder.ready.then((files) => { if (!fs) listFiles(files); });

  function showOffer() {
    const box = document.getElementById('kept');
    box.textContent = '';
    const kept = folder.kept;
    if (!kept || folder.offer === '') {
      box.hidden = true;
      return;
    }
    box.hidden = false;
    if (folder.offer === 'taken') {
      box.appendChild(note('The unsaved puzzle comes back when the working screen opens.', 'offer'));
      return;
    }
    if (folder.offer === 'late') {
      box.appendChild(note('The unsaved puzzle can only come back before the working screen opens (reload the page).', 'offer'));
      box.appendChild(button('Discard it', 'Discard the unsaved puzzle', discardKept));
      return;
    }
    const when = new Date(kept.time).toLocaleString();
    box.appendChild(note('Unsaved puzzle from ' + when + ':', 'offer'));
    box.appendChild(button('Bring back', 'Bring back the unsaved puzzle', bringBack));
    box.appendChild(button('Discard', 'Discard the unsaved puzzle', discardKept));
  }
  folder.ready.then(() => { if (folder.kept) folder.offer = 'open'; });

  function validName(name) {
    return name && !/[\/\\]/.test(name) && name !== '.' && name !== '..' && name.length <= 200;
  }
  function renameFile(name) {
    const to = window.prompt('New name for ' + name + ':', name);
    if (to === null || to === name) return;
    if (!validName(to)) {
      window.alert('"' + to + '" cannot be a file name here.');
      return;
    }
    if (memoryFile(to) !== null && !window.confirm(to + ' exists. Replace it?')) return;
    fs.rename(Dir + '/' + name, Dir + '/' + to);
    listFiles();
  }
  function deleteFile(name) {
    if (!window.confirm('Delete ' + name + '?')) return;
    fs.unlink(Dir + '/' + name);
    listFiles();
  }

  // Uploads land byte for byte in the folder under their own names.
  folder.upload = async function (files) {
    await folder.ready;
    for (const file of files) {
      const name = file.name.replace(/^.*[\\/]/, '');
      if (!validName(name) || !fs) continue;
      fs.writeFile(Dir + '/' + name, new Uint8Array(await file.arrayBuffer()));
    }
    listFiles();
  };
})();
