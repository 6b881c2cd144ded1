// The program's windows and its report box as parts of the page, for shell/web/window.cpp and
// application.cpp. Loaded into the program's module after platform/web/controls.js (--pre-js).

var Suite = Suite || {};

// The program's name, from its script's: the path it is started with, which its default title
// (the report box's) is made from.
if (typeof document !== 'undefined' && document.currentScript)
  Module['thisProgram'] = document.currentScript.src.replace(/[?#].*$/, '').replace(/^.*\//, '').replace(/\.js$/, '');

// What the page asks for, it asks for from a callback once this script has run, not from its top
// level: DevTools, where they are attached (as in the tests and the benchmark), record the stack
// that made each request, and a stack through the top level costs the source positions of the
// whole script, another reading of it (a millisecond).
const later = (what) => Promise.resolve().then(what);

// The program starts once the controls' font is there, as a caption measures its text when it is
// made; where it cannot be had, with the browser's own. It is asked for at once, so that it loads
// while the module compiles; the loader's preRun, where the program waits for it, comes only once
// the module is there.
if (typeof document !== 'undefined' && document.fonts) {
  const font = later(() => document.fonts.load('11px "DejaVu Sans"'));
  Module['preRun'] = [].concat(Module['preRun'] || [], () => {
    addRunDependency('font');
    const started = () => removeRunDependency('font');
    font.then(started, started);
  });
}

// The module, compiled while it streams in where the host says it is WebAssembly
// (application/wasm), else after its download, as the loader itself would; unless the page has
// its own way (the window tests' page, e2e/web/window_tests.js).
if (typeof document !== 'undefined' && !Module['instantiateWasm']) {
  Module['instantiateWasm'] = (imports, receive) => {
    const fetched = () => fetch(wasmBinaryFile, { credentials: 'same-origin' });
    later(() => WebAssembly.instantiateStreaming(fetched(), imports))
      .catch(() => fetched().then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.instantiate(bytes, imports)))
      .then((result) => receive(result.instance, result.module), (reason) => abort(reason));
    return {};
  };
}

// main returns to the page and the program lives on in it. The loader would still end main as if
// by exit(), throwing its ExitStatus and catching it again at once, a throw that took a millisecond
// of the page's start (its stack trace); that one is not thrown, every other failure is.
Module['quit'] = (status, reason) => {
  if (!(reason instanceof ExitStatus)) throw reason;
};

(function (S) {
  const desktop = () => document.getElementById('desktop');

  S.makeWindow = () => {
    const w = S.make('section', 'window');
    w.hidden = true;
    const title = S.make('h1', 'title');
    const client = S.make('div', 'client');
    // Where the program's results are told to a screen reader (announceResult).
    const status = S.make('div', 'announcer', { role: 'status', 'aria-live': 'polite' });
    w.append(title, client, status);
    // A press on the window itself, off its controls, leaves the focus where it was, as on the
    // desktop, where only a control takes the focus.
    w.addEventListener('mousedown', (event) => {
      if (event.target === w || event.target === title || event.target === client) event.preventDefault();
    });
    desktop().appendChild(w);
    const id = S.windows.length;
    S.windows.push({ element: w, title, client, status, stops: [], results: [] });
    return id;
  };

  S.removeWindow = (id) => {
    S.windows[id].element.remove();
    S.windows[id] = null;
  };

  S.prepareWindow = (id, caption, color) => {
    const w = S.windows[id];
    w.title.textContent = caption;
    // The window is a region of the page named by its caption, as a screen reader names a window.
    w.element.setAttribute('aria-label', caption);
    w.client.style.backgroundColor = '#' + color.toString(16).padStart(6, '0');
  };

  S.setClientSize = (id, width, height) => {
    const c = S.windows[id].client;
    c.style.width = width + 'px';
    c.style.height = height + 'px';
  };

  S.showWindow = (id) => {
    const w = S.windows[id];
    w.element.hidden = false;
    if (w.stops.length) w.stops[0].focus();
  };

  S.setAccessibleName = (id, name) => S.elements[id].setAttribute('aria-label', name);

  // The caption is the field's label: a screen reader names the field by it, and a click on it
  // puts the focus in the field.
  S.setLabel = (caption, field) => {
    const f = S.elements[field];
    f.id = f.id || 'control' + field;
    S.elements[caption].htmlFor = f.id;
  };

  // Tab and Shift+Tab follow the chain and wrap around within the window, as in a window of the
  // desktop; what is not in the chain takes no focus by Tab. The elements stand in the page in
  // the chain's order, which is also the order a screen reader reads them in.
  S.setTabChain = (id, ids) => {
    const w = S.windows[id];
    const stops = ids.map((i) => S.elements[i]);
    for (const e of w.client.querySelectorAll('button, input, [tabindex]')) e.tabIndex = -1;
    const rest = Array.from(w.client.children).filter((e) => !stops.includes(e));
    w.client.replaceChildren(...stops, ...rest);
    stops.forEach((e) => { e.tabIndex = 0; });
    w.stops = stops;
    if (w.tabListener) w.client.removeEventListener('keydown', w.tabListener);
    w.tabListener = (event) => {
      if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey || !stops.length) return;
      const at = stops.indexOf(document.activeElement);
      const next = (at + (event.shiftKey ? stops.length - 1 : 1) + (at < 0 ? 1 : 0)) % stops.length;
      event.preventDefault();
      stops[next].focus();
    };
    w.client.addEventListener('keydown', w.tabListener);
  };

  // ---- Results told to a screen reader -------------------------------------------------------

  // The results a handler writes are told once it has ended, each control's latest only: one by
  // its text alone ("120"), several each after its control's name ("D(a,b)= 6, n(a,b)= 72"). Each
  // telling is a new piece of the live region, so the same text written again is told again.
  S.announceResult = (id, text) => {
    const e = S.elements[id];
    const w = e && S.windows.find((x) => x && x.client.contains(e));
    if (!w || w.element.hidden) return;
    if (w.results.length === 0) setTimeout(() => S.tellResults(w));
    const same = w.results.find((r) => r.element === e);
    if (same) same.text = text; else w.results.push({ element: e, text });
  };

  S.accessibleName = (e) => e.getAttribute('aria-label') || (e.labels && e.labels[0] && e.labels[0].textContent) || '';

  S.tellResults = (w) => {
    const results = w.results.filter((r) => r.element.isConnected);
    w.results = [];
    if (!results.length) return;
    const said = results.length === 1 ? results[0].text
      : results.map((r) => (S.accessibleName(r.element) + ' ' + r.text).trim()).join(', ');
    const piece = document.createElement('span');
    piece.textContent = said;
    w.status.replaceChildren(piece);
  };

  // ---- The report box ------------------------------------------------------------------------

  const reportFont = '11px "DejaVu Sans", sans-serif';
  let measure = null;
  S.reportTextWidth = (text) => {
    measure = measure || document.createElement('canvas').getContext('2d');
    measure.font = reportFont;
    return Math.round(measure.measureText(text).width);
  };
  S.characterBoundaries = (text, countPtr) => {
    const at = [0];
    let units = 0;
    for (const { segment } of new Intl.Segmenter(undefined, { granularity: 'grapheme' }).segment(text)) {
      units += segment.length;
      at.push(units);
    }
    const ptr = _malloc(4 * at.length);
    HEAP32.set(at, ptr >> 2);
    HEAP32[countPtr >> 2] = at.length;
    return ptr;
  };
  // Letters and digits of the right-to-left scripts, and the marks that change a direction. Made at
  // the first report, not as the page starts: the Unicode sets behind it take a while to build.
  let ownDirection = null;
  const makeOwnDirection = () => new RegExp('[\\p{Script=Hebrew}\\p{Script=Arabic}\\p{Script=Syriac}\\p{Script=Thaana}' +
    '\\p{Script=Nko}\\p{Script=Samaritan}\\p{Script=Mandaic}\\p{Script=Adlam}\\p{Script=Hanifi_Rohingya}' +
    '\\u202A-\\u202E\\u2066-\\u2069]', 'u');
  S.hasOwnDirection = (text) => (ownDirection = ownDirection || makeOwnDirection()).test(text);
  S.screenWidth = () => window.screen.availWidth || window.innerWidth;

  // A modal dialog: the title, the stop sign, the text and one OK button. While it is open nothing
  // else on the page takes input; as it closes, the browser gives the focus back where it was (a
  // modal dialog's own rule, at once; a close handler doing it again would come after keys that
  // follow).
  S.showReport = (title, text) => {
    const dialog = document.getElementById('report');
    dialog.querySelector('.report-title').textContent = title;
    dialog.querySelector('.report-text').textContent = text;
    dialog.showModal();
    dialog.querySelector('button').focus();
  };

  // The program has ended: its windows go, and the page says so.
  S.end = () => {
    setTimeout(() => {
      for (const w of S.windows) if (w) w.element.hidden = true;
      document.getElementById('ended').hidden = false;
    });
  };
})(Suite);
