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
  var waiting = [];
  function copy() {
    copying = true;
    again = false;
    var done = waiting;
    waiting = [];
    FS.syncfs(false, function (error) {
      if (error) console.error('Crosstown: the game could not be saved: ' + error);
      copying = false;
      done.forEach(function (resolve) { resolve(!error); });
      if (again) copy();
    });
  }
  // Resolves (true when it worked) once what was written up to now is in the database.
  Module['flushData'] = function () {
    var finished = new Promise(function (resolve) { waiting.push(resolve); });
    if (copying) again = true;
    else copy();
    return finished;
  };
})();
