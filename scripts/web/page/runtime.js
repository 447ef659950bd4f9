// The game's side of the page, run inside crosstown.js before the program starts (emcc --pre-js).
//
// The player's files: the data directory ($XDG_DATA_HOME/crosstown) lies in /data, a folder in
// memory that is filled from the page's IndexedDB before the program starts and copied back to it
// whenever the program asks (Module.flushData: after every whole-file write and when the page is
// hidden). One copy runs at a time; asking meanwhile copies once more when it is done.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('crosstown-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('Crosstown: the saved game could not be read: ' + error);
    removeRunDependency('crosstown-data');
  });
});

(function () {
  var copying = false;
  var again = false;
  function copy() {
    copying = true;
    again = false;
    FS.syncfs(false, function (error) {
      if (error) console.error('Crosstown: the game could not be saved: ' + error);
      copying = false;
      if (again) copy();
    });
  }
  Module['flushData'] = function () {
    if (copying) again = true;
    else copy();
  };
})();
