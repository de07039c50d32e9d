// The browser side of the web backend, linked into the program's script (--js-library).
//
// Durable writes: the writable folder is an IndexedDB file system (IDBFS), which keeps its files
// in memory and writes them to the browser's database only when asked. The program asks the way
// it asks any file system, with fsync (the key-value store syncs every committed write, the
// database copy syncs the finished file), so each fsync here starts a save of the folder. Saves
// run one at a time; writes during a save are saved by one more save right after it.
mergeInto(LibraryManager.library, {
  // SDL's audio needs these two, which nothing else pulls in (the browser starts the page's audio
  // only after a gesture of the user's, and autoResumeAudioContext waits for it). fsync is linked
  // into every build, so they come with it.
  fd_sync__deps: ['$autoResumeAudioContext', '$dynCall'],
  fd_sync: function(fd) {
    WickStore.save();
    return 0;
  },
  __syscall_fdatasync: function(fd) {
    WickStore.save();
    return 0;
  },
});
