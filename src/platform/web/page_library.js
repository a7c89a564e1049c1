// The functions the web host calls on its page (linked with --js-library). The page itself,
// window.Plorin, is page.js.
mergeInto(LibraryManager.library, {
  // One queued input event into values[0..3] (and the key's code and key value); its kind,
  // 0 when none is waiting.
  plorin_next_event: function (values, code, codeSize, key, keySize) {
    var e = Plorin.events.shift();
    if (!e) return 0;
    var v = e.values || [];
    for (var i = 0; i < 4; i++) HEAP32[(values >> 2) + i] = v[i] | 0;
    if (e.kind === 3) {
      stringToUTF8(e.code, code, codeSize);
      stringToUTF8(e.key, key, keySize);
    }
    return e.kind;
  },

  // Waits until the next input event or ms milliseconds, whichever comes first. idle: the
  // program has nothing to do but wait for input.
  plorin_wait__deps: ['$Asyncify'],
  plorin_wait: function (ms, idle) {
    Asyncify.handleSleep(function (wakeUp) {
      if (Plorin.events.length) return wakeUp();
      Plorin.waitStarted(!!idle);
      var done = false;
      var finish = function () {
        if (done) return;
        done = true;
        clearTimeout(timer);
        Plorin.waker = null;
        Plorin.waitEnded();
        wakeUp();
      };
      var timer = setTimeout(finish, ms);
      Plorin.waker = finish;
    });
  },

  plorin_present: function (rgba) {
    Plorin.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 350 * 4));
  },

  plorin_tone: function (hz, ms) { Plorin.tone(hz, ms); },

  plorin_screen: function (open) { Plorin.screen(!!open); },

  plorin_paper_letter: function () { return Plorin.paperIsLetter() ? 1 : 0; },

  plorin_print: function (json) { Plorin.print(JSON.parse(UTF8ToString(json))); },

  plorin_ended: function (status) { Plorin.ended(status); },

  // A folder's entries for readdir, their names in code page 437 like every name the program
  // makes (a name with a character outside it stays UTF-8), so that the program's names match
  // them byte for byte and case-insensitively.
  __syscall_getdents64__deps: ['$FS', '$SYSCALLS'],
  __syscall_getdents64: function (fd, dirp, count) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (!stream.getdents) stream.getdents = FS.readdir(stream.path);
      var size = 280, pos = 0, idx = Math.floor(FS.llseek(stream, 0, 1) / size);
      while (idx < stream.getdents.length && pos + size <= count) {
        var name = stream.getdents[idx], node, type = 4;  // DT_DIR
        if (name === '.') {
          node = stream.node;
        } else if (name === '..') {
          node = FS.lookupPath(stream.path, { parent: true }).node;
        } else {
          node = FS.lookupNode(stream.node, name);
          type = FS.isChrdev(node.mode) ? 2 : FS.isDir(node.mode) ? 4 : FS.isLink(node.mode) ? 10 : 8;
        }
        var entry = dirp + pos;
        HEAP32[entry >> 2] = node.id;  // d_ino
        HEAP32[(entry + 4) >> 2] = 0;
        HEAP32[(entry + 8) >> 2] = (idx + 1) * size;  // d_off
        HEAP32[(entry + 12) >> 2] = 0;
        HEAP16[(entry + 16) >> 1] = size;  // d_reclen
        HEAP8[entry + 18] = type;
        var bytes = Plorin.codePageBytes ? Plorin.codePageBytes(name) : null;
        if (bytes && bytes.length < 256) {
          HEAPU8.set(bytes, entry + 19);
          HEAPU8[entry + 19 + bytes.length] = 0;
        } else {
          stringToUTF8(name, entry + 19, 256);
        }
        pos += size;
        idx += 1;
      }
      FS.llseek(stream, idx * size, 0);
      return pos;
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
  },

  // The characters of code page 437, 256 code points: file names are made of them.
  plorin_code_page: function (table) {
    Plorin.codePage = Array.from(HEAPU32.subarray(table >> 2, (table >> 2) + 256), (u) => String.fromCodePoint(u));
    var byChar = new Map();
    for (var c = 0x80; c < 256; c++) byChar.set(Plorin.codePage[c], c);
    // A name as code page 437 bytes, or null when it has a character outside it.
    Plorin.codePageBytes = function (name) {
      var bytes = [];
      for (var ch of name) {
        var code = ch.codePointAt(0);
        if (code < 0x80) bytes.push(code);
        else if (byChar.has(ch)) bytes.push(byChar.get(ch));
        else return null;
      }
      return bytes;
    };
  },
});
