// Before the program starts: the working folder is /plorin, kept in IndexedDB. Every write
// that a file's close ends, and every rename (a save replaces its file by one), is synced
// back to IndexedDB. The program's file names are code page 437, as typed: their characters
// become the Unicode ones the page shows and downloads (instead of being read as UTF-8).
Module.preRun = (Module.preRun || []).concat([function () {
  SYSCALLS.getStr = function (ptr) {
    if (!Plorin.codePage) return UTF8ToString(ptr);
    var text = '';
    for (var at = ptr; HEAPU8[at]; at++) {
      var b = HEAPU8[at];
      text += b < 0x80 ? String.fromCharCode(b) : Plorin.codePage[b];
    }
    return text;
  };
  FS.mkdir('/plorin');
  FS.mount(IDBFS, {}, '/plorin');
  FS.chdir('/plorin');
  addRunDependency('plorin-files');
  FS.syncfs(true, function (error) {
    if (error) Plorin.fileError(error);
    removeRunDependency('plorin-files');
    Plorin.filesReady(FS);
  });
  var close = FS.close, rename = FS.rename, unlink = FS.unlink;
  FS.close = function (stream) {
    var writing = (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
    var result = close.apply(FS, arguments);
    if (writing && stream.path && stream.path.indexOf('/plorin/') === 0) Plorin.filesChanged();
    return result;
  };
  FS.rename = function () {
    var result = rename.apply(FS, arguments);
    Plorin.filesChanged();
    return result;
  };
  FS.unlink = function () {
    var result = unlink.apply(FS, arguments);
    Plorin.filesChanged();
    return result;
  };
}]);
