// Before the program starts: the working folder is /plorin, kept in IndexedDB. Every write
// that a file's close ends, and every rename (a save replaces its file by one), is synced
// back to IndexedDB. The program's file names reach the file system in UTF-8, as on the
// native hosts, so the page shows and downloads them as typed.
Module.preRun = (Module.preRun || []).concat([function () {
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
