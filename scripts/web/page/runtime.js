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

// The network time (platform/services/OriginClock.h): a page cannot send UDP, so the game reads
// the clock of the page's own server, the Date header of its answer to a HEAD request for the
// page's own address (never answered from a cache), given up after one second. Asked now, as the
// program starts, and again at each reading; a reading is the newest answer moved on by the
// steady clock since it came, or why there is none.
Module['originClock'] = (function () {
  var kLimitMs = 1000;
  var kSecondsFrom1900To1970 = 2208988800;
  var answer = null;  // { serverMs, receivedAt } of the newest request that worked
  var error = "no answer from the page's server yet";
  var asking = false;

  function settle(serverMs, why) {
    asking = false;
    answer = why ? null : { serverMs: serverMs, receivedAt: performance.now() };
    error = why || '';
  }

  function ask() {
    if (asking) return;
    asking = true;
    var controller = new AbortController();
    var timer = setTimeout(function () { controller.abort(); }, kLimitMs);
    fetch(location.pathname, { method: 'HEAD', cache: 'no-store', signal: controller.signal }).then(function (response) {
      clearTimeout(timer);
      var serverMs = Date.parse(response.headers.get('Date') || '');
      if (isNaN(serverMs)) settle(0, "the page's server sent no time (no Date header)");
      else settle(serverMs, '');
    }, function (failure) {
      clearTimeout(timer);
      settle(0, controller.signal.aborted ? "no answer from the page's server within " + kLimitMs + ' ms'
                                          : "the page's server could not be reached: " + failure.message);
    });
  }

  ask();
  return {
    read: function () {
      var reading = answer
        ? { seconds: (answer.serverMs + performance.now() - answer.receivedAt) / 1000 + kSecondsFrom1900To1970 }
        : { error: error };
      ask();
      return reading;
    },
  };
})();
