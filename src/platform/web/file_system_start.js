// emscripten's file system as it starts (linked with --js-library, after emscripten's own
// libraries): the same folders, devices and errors, without the two things that cost most
// before the first frame.
// - Every folder and device it makes first looks its name up, and a name that is not there
//   throws an error. The first error thrown from plorin.js's start-up code costs a second
//   reading of all of plorin.js (the browser wants the source position of the throw), about
//   2 ms. In memory (MEMFS) every node is in the name table, so a name not found there is
//   free: the check needs no throw.
// - Its error type is made with an Error as its prototype, which takes a stack trace; with the
//   browser's developer tools attached (the tests, the measurements) that stack trace costs the
//   same second reading. The Debug build keeps emscripten's own, which names the errors.
(function () {
  const start = LibraryManager.library.$FS__postset;
  if (!start) throw new Error('file_system_start.js: emscripten\'s file system library has no $FS__postset');
  const Before = `
FS.mayCreate = (function (mayCreate) {
  return function (dir, name) {
    if (dir.node_ops.lookup !== MEMFS.node_ops.lookup) return mayCreate(dir, name);
    if (!FS.mayLookup(dir)) {
      for (var node = FS.nameTable[FS.hashName(dir.id, name)]; node; node = node.name_next) {
        if (node.parent.id === dir.id && node.name === name) return 20;  // EEXIST
      }
    }
    return FS.nodePermissions(dir, 'wx');
  };
})(FS.mayCreate);
` + (ASSERTIONS ? '' : `
FS.ErrnoError = function ErrnoError(errno, node) {
  this.node = node;
  this.setErrno = function (errno) { this.errno = errno; };
  this.setErrno(errno);
  this.message = 'FS error';
};
FS.ErrnoError.prototype = Object.create(Error.prototype);
FS.ErrnoError.prototype.constructor = FS.ErrnoError;
FS.genericErrors[44] = new FS.ErrnoError(44);  // ENOENT
FS.genericErrors[44].stack = '<generic error, no stack>';
`);
  mergeInto(LibraryManager.library, {
    $FS__postset: function () {
      return Before + (typeof start === 'function' ? start() : start);
    },
  });
})();
