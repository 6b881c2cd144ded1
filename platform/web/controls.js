// The controls as elements of the page, for platform/web/controls.cpp: made, placed and written
// from C++, and their events sent back to it (Module._web_click and the others), one call per
// event of the browser's. Loaded into the program's module before its code (--pre-js).

var Suite = Suite || {};

(function (S) {
  S.elements = [null];  // by number; 0 is no element
  S.windows = [null];

  // Texts from the program's memory, UTF-8 or UTF-16, given by their start and length.
  S.utf8 = (ptr, length) => new TextDecoder().decode(HEAPU8.slice(ptr, ptr + length));
  S.utf16 = (ptr, length) => new TextDecoder('utf-16le').decode(HEAPU8.slice(ptr, ptr + 2 * length));
  // A text into malloc'ed memory as UTF-8, its length in bytes written to *lengthPtr.
  S.toHeap = (text, lengthPtr) => {
    const bytes = new TextEncoder().encode(text);
    const ptr = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, ptr);
    HEAP32[lengthPtr >> 2] = bytes.length;
    return ptr;
  };
  S.call = (name, ...args) => Module['_' + name](...args);
  // A new element of the tag given, with its class and attributes.
  S.make = (tag, className, attributes = {}) => {
    const e = document.createElement(tag);
    e.className = className;
    // Not by destructuring in the loop, which emscripten's optimiser of the script drops.
    for (const name of Object.keys(attributes)) e.setAttribute(name, attributes[name]);
    return e;
  };

  const kinds = { 1: 'button', 2: 'edit', 3: 'caption', 4: 'image', 5: 'grid' };

  S.makeElement = (kind, window) => {
    const type = kinds[kind];
    const e = document.createElement(
      { button: 'button', edit: 'input', caption: 'label', image: 'canvas', grid: 'div' }[type]);
    e.className = 'control ' + type;
    const id = S.elements.length;
    S.elements.push(e);
    e.dataset.id = id;
    S.windows[window].client.appendChild(e);
    S[type + 'Made'](e, id);
    return id;
  };

  S.removeElement = (id) => {
    const e = S.elements[id];
    if (e) e.remove();
    S.elements[id] = null;
  };

  S.setBounds = (id, left, top, width, height) => {
    const e = S.elements[id];
    e.style.left = left + 'px';
    e.style.top = top + 'px';
    if (e.classList.contains('caption')) return;  // a caption sizes itself to its text
    e.style.width = width + 'px';
    e.style.height = height + 'px';
    if (e.tagName === 'CANVAS') {
      e.width = width;
      e.height = height;
    }
  };

  // A caption's size as the page lays it out: its text's in the controls' font (page.css: 11
  // pixels, 13 to the line), the width rounded up. A caption is given its text before its window
  // is shown, and a hidden window's elements have no size; measuring the text alone spares a
  // layout of the whole window for every caption (2 ms of gcdlcm's start).
  const captionFont = '11px "DejaVu Sans", Verdana, sans-serif';
  let captionMeasure = null;
  S.captionSize = (id) => {
    const text = S.elements[id].textContent;
    if (!text) return 0;
    captionMeasure = captionMeasure || document.createElement('canvas').getContext('2d');
    captionMeasure.font = captionFont;
    const lines = text.split('\n');
    const width = Math.max(...lines.map((line) => Math.ceil(captionMeasure.measureText(line).width)));
    return (width & 0xffff) | (((13 * lines.length) & 0xffff) << 16);
  };

  S.setText = (id, text) => {
    const e = S.elements[id];
    if (e.tagName === 'INPUT') {
      e.value = text;
      // A written value is shown from its first character, its sign included, however long it is.
      e.setSelectionRange(0, 0);
      e.scrollLeft = 0;
    } else {
      e.textContent = text;
    }
  };

  S.text = (id) => S.elements[id].value;

  // ---- Buttons -------------------------------------------------------------------------------

  S.buttonMade = (e, id) => {
    e.type = 'button';
    e.addEventListener('click', () => S.call('web_click', id));
    // Enter and the keypad's Enter press the focused button, as the space bar does, but never
    // with a modifier held: the browser would press it on Shift+Enter too.
    e.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      if (!event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey && !event.repeat) e.click();
    });
  };

  // ---- Fields --------------------------------------------------------------------------------

  S.editMade = (e, id) => {
    e.type = 'text';
    e.spellcheck = false;
    e.autocomplete = 'off';
    e.addEventListener('input', () => S.call('web_changed', id));
    // Focus that comes by the keyboard, or back from the report, selects the whole text, so
    // typing replaces it; a mouse press places the cursor instead.
    let pressed = false;
    e.addEventListener('mousedown', () => { pressed = true; });
    e.addEventListener('mouseup', () => { pressed = false; });
    e.addEventListener('focus', () => {
      if (!pressed) e.select();
      pressed = false;
    });
  };

  S.captionMade = () => {};

  // ---- The image -----------------------------------------------------------------------------

  // Presses reach an image from mousedown, which a press of a second button while another is
  // held also fires (pointerdown does not). While the left button pressed on the image is held,
  // the image holds the pointer, so presses elsewhere go to it and to nothing under them; which
  // presses it takes, TImage::MousePressed says.
  S.imageMade = (e) => {
    e.addEventListener('contextmenu', (event) => event.preventDefault());
    const hold = (event) => {
      e.setPointerCapture(event.pointerId);
      e.dataset.pointer = event.pointerId;
      e.dataset.held = '1';
    };
    // The hold ends with the left button's release, or where something else takes the pointer.
    const release = () => {
      if (e.dataset.held !== '1') return;
      e.dataset.held = '0';
      S.call('web_mouse_released', Number(e.dataset.id));
    };
    e.addEventListener('pointerdown', (event) => { if (event.button === 0) hold(event); });
    e.addEventListener('pointerup', (event) => { if (!(event.buttons & 1)) release(); });
    // The left button pressed or released while another is held fires no pointerdown or pointerup,
    // only a pointermove whose button is the left one.
    e.addEventListener('pointermove', (event) => {
      if (event.button !== 0) return;
      if (event.buttons & 1) hold(event); else release();
    });
    e.addEventListener('lostpointercapture', release);
  };

  // The keys and buttons held, one bit each in THeld's order (ShiftStateOf makes the shift state).
  S.held = (event) =>
    (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0) |
    (event.buttons & 1 ? 8 : 0) | (event.buttons & 2 ? 16 : 0) | (event.buttons & 4 ? 32 : 0);

  document.addEventListener('mousedown', (event) => {
    const button = { 0: 0, 1: 1, 2: 2 }[event.button];
    if (button === undefined) return;
    for (const image of document.querySelectorAll('canvas.image')) {
      const r = image.getBoundingClientRect();
      // The pixel whose square holds the position: cut down, never rounded.
      const x = Math.floor(event.clientX - r.left), y = Math.floor(event.clientY - r.top);
      if (S.call('web_mouse_down', Number(image.dataset.id), button, S.held(event), x, y)) event.preventDefault();
    }
  }, true);

  S.releasePointer = () => {
    for (const image of document.querySelectorAll('canvas.image')) {
      const pointer = Number(image.dataset.pointer);
      if (image.dataset.pointer && image.hasPointerCapture(pointer)) image.releasePointerCapture(pointer);
    }
  };

  S.showPixels = (id, ptr, width, height) => {
    const canvas = S.elements[id];
    const data = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4).slice(), width, height);
    canvas.getContext('2d').putImageData(data, 0, 0);
  };

  // At most one paint per element and frame, however often it is asked for.
  const pending = new Set();
  S.requestPaint = (id) => {
    if (pending.size === 0) requestAnimationFrame(() => {
      const ids = Array.from(pending);
      pending.clear();
      for (const i of ids) {
        const e = S.elements[i];
        if (!e) continue;
        if (e.classList.contains('grid')) S.paintGrid(i); else S.call('web_paint', i);
      }
    });
    pending.add(id);
  };

  // ---- The grid ------------------------------------------------------------------------------

  // Only the rows in view are elements of the page, drawn again when the grid scrolls or its
  // texts change; the texts themselves stay in the program (web_grid_cell). A screen reader
  // knows the grid's size from its row and column counts and each cell's place from its indexes.
  S.gridMade = (e, id) => {
    const attributes = { role: 'grid', 'aria-readonly': 'true', 'aria-multiselectable': 'true' };
    for (const name of Object.keys(attributes)) e.setAttribute(name, attributes[name]);
    e.tabIndex = 0;
    const scroller = S.make('div', 'scroller');
    const space = S.make('div', 'space');
    const rows = S.make('div', 'rows', { role: 'rowgroup' });
    space.appendChild(rows);
    scroller.appendChild(space);
    e.appendChild(scroller);
    e.grid = { id, scroller, space, rows, current: null, anchor: null, cols: 0, rowCount: 0 };
    scroller.addEventListener('scroll', () => S.requestPaint(id));
    e.addEventListener('focus', () => S.gridFocused(e));
    e.addEventListener('keydown', (event) => S.gridKey(e, event));
    let dragging = false;
    e.addEventListener('mousedown', (event) => {
      const cell = S.cellAt(e, event);
      if (event.button !== 0 || !cell) return;
      e.focus({ preventScroll: true });
      S.gridSelect(e, cell, event.shiftKey);
      dragging = true;
      event.preventDefault();
    });
    e.addEventListener('mousemove', (event) => {
      if (!dragging || !(event.buttons & 1)) { dragging = false; return; }
      const cell = S.cellAt(e, event);
      if (cell) S.gridSelect(e, cell, true);
    });
  };

  // Ctrl+C copies the selection of the grid that has the focus. The document listens, since
  // browsers differ in where they fire the copy: Chromium at the focused element, Firefox at the
  // page's text selection, which is the body where none is.
  document.addEventListener('copy', (event) => {
    const e = document.activeElement;
    if (!e || !e.grid) return;
    event.clipboardData.setData('text/plain', S.gridSelectionText(e));
    event.preventDefault();
  });

  S.configureGrid = (id, settings) => {
    const e = S.elements[id];
    const g = e.grid;
    g.fixedCols = settings.fixedCols;
    g.fixedRows = settings.fixedRows;
    g.colWidth = settings.colWidth;
    g.rowHeight = settings.rowHeight;
    g.cols = settings.cols;
    g.rowCount = settings.rows;
    g.names = settings.names ? settings.names.split('\n') : [];
    g.current = null;
    g.anchor = null;
    // A grid's widths and heights count the cell alone; the 1-pixel grid line comes on top.
    g.cellWidth = settings.colWidth + 1;
    g.cellHeight = settings.rowHeight + 1;
    e.setAttribute('aria-rowcount', String(settings.rows));
    e.setAttribute('aria-colcount', String(settings.cols));
    g.scroller.style.overflowY = settings.verticalBar ? 'auto' : 'hidden';
    g.scroller.style.overflowX = settings.horizontalBar ? 'auto' : 'hidden';
    g.space.style.width = settings.cols * g.cellWidth + 'px';
    g.space.style.height = settings.rows * g.cellHeight + 'px';
    S.requestPaint(id);
  };

  S.rowInView = (id, row) => {
    const g = S.elements[id].grid;
    const top = Math.floor(g.scroller.scrollTop / g.cellHeight);
    return row >= top && row <= top + Math.ceil(g.scroller.clientHeight / g.cellHeight);
  };

  S.cellText = (g, col, row) => UTF8ToString(S.call('web_grid_cell', g.id, col, row));
  S.isFixed = (g, col, row) => col < g.fixedCols || row < g.fixedRows;
  S.inRange = (g, col, row) => {
    if (!g.current || !g.anchor) return false;
    const [c0, c1] = [Math.min(g.anchor.col, g.current.col), Math.max(g.anchor.col, g.current.col)];
    const [r0, r1] = [Math.min(g.anchor.row, g.current.row), Math.max(g.anchor.row, g.current.row)];
    return col >= c0 && col <= c1 && row >= r0 && row <= r1;
  };

  S.paintGrid = (id) => {
    const e = S.elements[id];
    if (!e) return;
    const g = e.grid;
    // Painted now (as when it takes the focus), it needs no paint at the next frame for what was
    // asked before; writes from now on ask for one again (TStringGrid::Painting).
    pending.delete(id);
    S.call('web_paint', id);
    const top = Math.floor(g.scroller.scrollTop / g.cellHeight);
    const count = Math.ceil(g.scroller.clientHeight / g.cellHeight) + 1;
    const last = Math.min(g.rowCount, top + count);
    g.rows.style.top = top * g.cellHeight + 'px';
    g.rows.replaceChildren();
    for (let row = top; row < last; ++row) {
      const r = document.createElement('div');
      r.className = 'row';
      r.setAttribute('role', 'row');
      r.setAttribute('aria-rowindex', String(row + 1));
      for (let col = 0; col < g.cols; ++col) {
        const c = document.createElement('div');
        const fixed = S.isFixed(g, col, row);
        c.className = 'cell' + (fixed ? ' fixed' : '') + (S.inRange(g, col, row) && !fixed ? ' selected' : '');
        c.setAttribute('role', fixed ? 'rowheader' : 'gridcell');
        c.setAttribute('aria-colindex', String(col + 1));
        if (g.names[col]) c.setAttribute('aria-description', g.names[col]);
        if (!fixed) c.setAttribute('aria-selected', S.inRange(g, col, row) ? 'true' : 'false');
        c.style.width = g.cellWidth + 'px';
        c.style.height = g.cellHeight + 'px';
        c.style.lineHeight = g.rowHeight + 'px';
        c.textContent = S.cellText(g, col, row);
        c.dataset.col = col;
        c.dataset.row = row;
        if (g.current && g.current.col === col && g.current.row === row) {
          c.id = 'grid' + id + '-current';
          c.classList.add('current');
        }
        r.appendChild(c);
      }
      g.rows.appendChild(r);
    }
    if (g.current && document.getElementById('grid' + id + '-current'))
      e.setAttribute('aria-activedescendant', 'grid' + id + '-current');
    else
      e.removeAttribute('aria-activedescendant');
  };

  S.cellAt = (e, event) => {
    const cell = event.target.closest && event.target.closest('.cell');
    if (!cell) return null;
    const col = Number(cell.dataset.col), row = Number(cell.dataset.row);
    return S.isFixed(e.grid, col, row) ? null : { col, row };
  };

  // Makes the cell the current one, extending the selection from its anchor or starting anew,
  // and scrolls it into view.
  S.gridSelect = (e, cell, extend) => {
    const g = e.grid;
    const from = g.current;
    g.current = cell;
    if (!extend || !g.anchor) g.anchor = extend && from ? from : cell;
    const top = cell.row * g.cellHeight, bottom = top + g.cellHeight;
    if (top < g.scroller.scrollTop) g.scroller.scrollTop = top;
    else if (bottom > g.scroller.scrollTop + g.scroller.clientHeight)
      g.scroller.scrollTop = bottom - g.scroller.clientHeight;
    const left = cell.col * g.cellWidth, right = left + g.cellWidth;
    if (left < g.scroller.scrollLeft) g.scroller.scrollLeft = left;
    else if (right > g.scroller.scrollLeft + g.scroller.clientWidth)
      g.scroller.scrollLeft = right - g.scroller.clientWidth;
    S.paintGrid(g.id);
  };

  // A grid without a current cell takes the first cell of its top visible row that is not
  // fixed, so the arrow and page keys move and scroll at once.
  S.gridFocused = (e) => {
    const g = e.grid;
    if (g.current || g.cols <= g.fixedCols || g.rowCount <= g.fixedRows) return;
    const row = Math.max(Math.floor(g.scroller.scrollTop / g.cellHeight), g.fixedRows);
    // Current, not yet selected.
    g.current = { col: g.fixedCols, row };
    g.anchor = null;
    S.paintGrid(g.id);
  };

  S.gridKey = (e, event) => {
    const g = e.grid;
    if (!g.current) return;
    const page = Math.max(1, Math.floor(g.scroller.clientHeight / g.cellHeight) - 1);
    let { col, row } = g.current;
    switch (event.key) {
      case 'ArrowUp': row -= 1; break;
      case 'ArrowDown': row += 1; break;
      case 'ArrowLeft': col -= 1; break;
      case 'ArrowRight': col += 1; break;
      case 'PageUp': row -= page; break;
      case 'PageDown': row += page; break;
      case 'Home': if (event.ctrlKey) row = g.fixedRows; else col = g.fixedCols; break;
      case 'End': if (event.ctrlKey) row = g.rowCount - 1; else col = g.cols - 1; break;
      case 'a':
      case 'A':
        if (!event.ctrlKey) return;
        g.anchor = { col: g.fixedCols, row: g.fixedRows };
        g.current = { col: g.cols - 1, row: g.rowCount - 1 };
        S.paintGrid(g.id);
        event.preventDefault();
        return;
      default: return;
    }
    event.preventDefault();
    col = Math.min(Math.max(col, g.fixedCols), g.cols - 1);
    row = Math.min(Math.max(row, g.fixedRows), g.rowCount - 1);
    S.gridSelect(e, { col, row }, event.shiftKey);
  };

  // The selected range as a spreadsheet takes it (TStringGrid::RangeText); the current cell alone
  // where nothing is selected.
  S.gridSelectionText = (e) => {
    const g = e.grid;
    if (!g.current) return '';
    const from = g.anchor || g.current;
    return UTF8ToString(S.call('web_grid_range', g.id, from.col, from.row, g.current.col, g.current.row));
  };

  // The browser's own drawing of a text, where the glyph table has none: 255 where the pixel is
  // at least half covered.
  S.rasterize = (text, pixels) => {
    const canvas = document.createElement('canvas');
    const context = canvas.getContext('2d');
    const font = pixels + 'px "DejaVu Sans", sans-serif';
    context.font = font;
    const m = context.measureText(text);
    const width = Math.round(m.width), height = Math.round(pixels * 13 / 11);
    canvas.width = Math.max(width, 1);
    canvas.height = Math.max(height, 1);
    context.font = font;
    context.textBaseline = 'alphabetic';
    context.fillText(text, 0, Math.round(pixels * 10.2 / 11));
    const alpha = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const ptr = _malloc(8 + width * height);
    HEAPU32[ptr >> 2] = width;
    HEAPU32[(ptr >> 2) + 1] = height;
    for (let i = 0; i < width * height; ++i) {
      const y = Math.floor(i / width), x = i % width;
      HEAPU8[ptr + 8 + i] = alpha[(y * canvas.width + x) * 4 + 3] >= 128 ? 255 : 0;
    }
    return ptr;
  };
})(Suite);
