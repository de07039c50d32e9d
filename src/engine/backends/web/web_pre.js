// Runs in the program's script before the program starts (--pre-js): the writable folder in
// IndexedDB, the text element, and what the page can ask of the running app.

// The writable folder: mounted on IndexedDB and read back before main() runs, so the app starts
// with the settings, progress and searches of the last visit. Where the browser keeps no
// IndexedDB (some private modes), the folder lives in memory for this visit, said once.
var WickStore = {
  folder: "/data",
  mounted: false,
  running: false,
  again: false,
  saves: 0,
  failed: false,
  retried: false,
  waiters: [],

  load: function() {
    FS.mkdirTree(WickStore.folder);
    try {
      FS.mount(IDBFS, {}, WickStore.folder);
    } catch (e) {
      err("Storage: no IndexedDB; progress is kept for this visit only (" + e + ")");
      return;
    }
    WickStore.mounted = true;
    addRunDependency("wick-storage");
    FS.syncfs(true, function(error) {
      if (error) {
        WickStore.mounted = false;
        err("Storage: cannot read the saved files; starting afresh for this visit (" + error + ")");
      }
      removeRunDependency("wick-storage");
    });
  },

  // Called inside the program's write (an fsync comes before a transaction's end, while its
  // journal still exists): the save starts once the program has returned to the browser, so it
  // lists the folder as the finished write left it. Writes are whole within a turn of the loop.
  save: function() {
    if (!WickStore.mounted)
      return;
    if (WickStore.running) {
      WickStore.again = true;
      return;
    }
    WickStore.running = true;
    setTimeout(WickStore.run, 0);
  },

  run: function() {
    FS.syncfs(false, function(error) {
      WickStore.running = false;
      if (error && !WickStore.retried) {
        WickStore.retried = true; // a file may have gone between listing and reading: once more
        WickStore.again = true;
      } else if (error && !WickStore.failed) {
        WickStore.failed = true;
        err("Storage: cannot save to IndexedDB (" + error + ")");
      } else if (!error) {
        WickStore.retried = false;
      }
      if (WickStore.again) {
        WickStore.again = false;
        WickStore.save();
        return;
      }
      WickStore.saves++;
      var waiting = WickStore.waiters;
      WickStore.waiters = [];
      waiting.forEach(function(resolve) { resolve(WickStore.saves); });
    });
  },

  // Resolves once no save is running or due (for tests, and before the page goes away).
  settled: function() {
    if (!WickStore.running)
      return Promise.resolve(WickStore.saves);
    return new Promise(function(resolve) { WickStore.waiters.push(resolve); });
  },
};

// The element that takes text while an edit box has focus (see web_text_input.h).
var WickText = {
  el: null,
  keys: {Backspace: 7, Enter: 35, Escape: 6},
  longestPaste: 10000,

  report: function(kind, key, text) {
    Module.ccall("wick_web_text_event", null, ["number", "number", "string"], [kind, key, text]);
  },

  element: function() {
    if (WickText.el)
      return WickText.el;
    var canvas = Module.canvas;
    var el = document.createElement("input");
    el.type = "text";
    el.id = "wick-text";
    el.autocomplete = "off";
    el.spellcheck = false;
    el.setAttribute("autocapitalize", "off");
    el.setAttribute("aria-label", "text");
    // Invisible but there: the field the user sees is the app's; the browser's IME window
    // still opens at this element's place.
    el.style.cssText = "position:absolute;display:none;margin:0;padding:0;border:0;outline:0;" +
        "background:transparent;color:transparent;caret-color:transparent;font-size:16px;";
    el.addEventListener("compositionupdate", function(e) { WickText.report(1, 0, e.data || ""); });
    el.addEventListener("compositionend", function(e) {
      WickText.report(1, 0, "");
      if (e.data)
        WickText.report(0, 0, e.data);
      el.value = "";
    });
    el.addEventListener("input", function(e) {
      if (e.isComposing || !el.value)
        return;
      WickText.report(0, 0, el.value);
      el.value = "";
    });
    el.addEventListener("paste", function(e) {
      e.preventDefault();
      var data = e.clipboardData || window.clipboardData;
      var text = data ? data.getData("text") : "";
      if (text)
        WickText.report(0, 0, text.slice(0, WickText.longestPaste));
    });
    var onKey = function(e) {
      if (e.isComposing || e.keyCode === 229)
        return; // the IME's own editing
      var key = WickText.keys[e.key];
      if (!key)
        return;
      e.preventDefault();
      WickText.report(e.type === "keyup" ? 3 : (e.repeat ? 4 : 2), key, "");
    };
    el.addEventListener("keydown", onKey);
    el.addEventListener("keyup", onKey);
    canvas.parentNode.appendChild(el);
    WickText.el = el;
    return el;
  },

  show: function(left, top, width, height) {
    var el = WickText.element();
    el.style.left = left + "%";
    el.style.top = top + "%";
    el.style.width = width + "%";
    el.style.height = height + "%";
    el.style.display = "block";
    el.focus({preventScroll: true});
  },

  hide: function() {
    if (!WickText.el || WickText.el.style.display === "none")
      return;
    WickText.el.blur();
    WickText.el.style.display = "none";
    if (Module.canvas)
      Module.canvas.focus({preventScroll: true});
  },
};

Module["preRun"] = [].concat(Module["preRun"] || [], [WickStore.load]);
Module["wickStorage"] = WickStore;
// Where the page's settings give a feedback server, it overrides the packaged settings (as the
// FABLEWICK_SERVER_BASE variable does on the desktop).
Module["preRun"].push(function() {
  var settings = Module["fablewickSettings"] || {};
  if (settings.serverBase)
    ENV["FABLEWICK_SERVER_BASE"] = settings.serverBase;
  if (settings.policyBase)
    ENV["FABLEWICK_POLICY_BASE"] = settings.policyBase;
});
// The state the headless dumps give, as an object (see the runtime's dump writer); null until
// the program runs.
Module["dump"] = function() {
  if (!Module["calledRun"])
    return null;
  return JSON.parse(UTF8ToString(Module.ccall("wick_web_dump", "number", [], [])));
};
window.addEventListener("pagehide", function() { WickStore.save(); });
