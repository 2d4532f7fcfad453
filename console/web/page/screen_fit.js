// The screen's size and place on the page: as large as the room allows at
// the PC's 4:3, never under one device pixel a pixel (every stroke of every
// letter shown, the pixels kept sharp), and on whole device pixels (its size
// and its place), so that no edge of the picture bleeds into the opposite
// one. A room too small for that pans instead of shrinking the screen.
//
// A phone held upright would give 80 columns less than 5 CSS pixels each: the
// screen is shown there at the next whole number of device pixels a pixel
// that makes a column at least 9 CSS pixels wide (the VGA cell's own width),
// wider than the phone; it pans with a finger and follows the cursor while a
// line is typed, and the on-screen keys take what it leaves below it.
//
// The page's own control (the language) stands outside the screen: on a
// touch screen among the on-screen keys, elsewhere in the page's top right
// corner, which the screen leaves free when there is room beside or above
// it; when there is none, the screen stands below the control where it
// still fits whole.

const kColumns = 80;
const kTextWidth = 720;  // the text mode's frame; the picture's is 320
// The narrowest column a player reads comfortably on a phone: the VGA cell's
// own nine pixels as CSS pixels.
const kReadableColumnCss = 9;
// How far a place may move from the middle to stand on whole pixels.
const kPlaceSearchCss = 8;
// The cursor's column is kept this far from the screen's shown edges.
const kCursorMarginColumns = 4;

// The screen's size in device pixels for a frame `width` pixels wide in a
// room of `roomWidth` x `roomHeight` device pixels: never under one device
// pixel a pixel, at least `readable` where the room's height allows it; the
// width a multiple of 4, so that the 4:3 height is whole too.
export function screenSize(width, roomWidth, roomHeight, readable = 1) {
  const tallest = roomHeight * 4 / 3 / width;
  const scale = Math.max(1, Math.min(Math.max(roomWidth / width, readable), tallest));
  // The frames' widths are multiples of 4: at a scale of 1 the width stays.
  const across = Math.floor(width * scale / 4 + 1e-6) * 4;
  return {width: across, height: across * 3 / 4};
}

// The place nearest `css` that is whole CSS pixels and whole device pixels
// both: a browser draws a picture placed between its own layout units a
// device pixel off here and there.
export function placeOn(css, ratio) {
  const near = Math.round(css);
  for (let away = 0; away <= kPlaceSearchCss; away++) {
    for (const place of [near - away, near + away]) {
      if (place >= 0 && Math.abs(place * ratio - Math.round(place * ratio)) < 1e-6) return place;
    }
  }
  return near;
}

// `display`: the screen's frame, which scrolls across on a phone held
// upright; `overlay`: the screen's text over the canvas, which goes where
// the canvas goes; `statusLine`: the line under the screen once the game
// has ended; `control`: the page's own control in the corner (null: none),
// and `keysPanel`, the on-screen keys, which hold it on a touch screen.
export function attachScreenFit({canvas, display, overlay, statusLine, control = null,
                                 keysPanel = null}) {
  let frameWidth = canvas.width;
  let cursor = {column: 1, row: 1, shown: false};
  let layout = null;

  const phoneUpright = () => document.body.classList.contains('touch') &&
                             window.matchMedia('(orientation: portrait)').matches;

  // The room the keys take on a touch screen, from the page's style.
  const keysRoom = (name) =>
    parseFloat(getComputedStyle(document.body).getPropertyValue(name)) || 0;

  // The control among the keys on a touch screen, else in the corner.
  function placeControl(touch) {
    if (!control || !keysPanel) return;
    const home = touch ? keysPanel : document.body;
    if (control.parentElement === home) return;
    if (touch) {
      keysPanel.insertBefore(control, keysPanel.children[1] || null);
    } else {
      document.body.prepend(control);
    }
  }

  function place() {
    const ratio = window.devicePixelRatio || 1;
    // The screen and the keys share their frame (the page's <main>); what
    // else the page shows stands outside it.
    const frame = display.parentElement;
    const statusHeight = statusLine.hidden ? 0 : statusLine.offsetHeight;
    const upright = phoneUpright();
    const touch = document.body.classList.contains('touch');
    placeControl(touch);
    const roomWidth = frame.clientWidth - (touch ? keysRoom('--keys-across') : 0);
    const fullHeight = frame.clientHeight - statusHeight - (touch ? keysRoom('--keys-down') : 0);
    const text = frameWidth === kTextWidth;
    const readable = upright && text
      ? Math.ceil(kReadableColumnCss * kColumns * ratio / frameWidth) : 1;
    const fit = (room) => {
      const size = screenSize(frameWidth, roomWidth * ratio, room * ratio, readable);
      const across = size.width / ratio;
      const down = size.height / ratio;
      // In the middle of the room that it leaves, at the start of the screen
      // that pans on a phone held upright.
      return {width: across, height: down,
              left: placeOn(Math.max(0, (roomWidth - across) / 2), ratio),
              top: upright ? 0 : placeOn(Math.max(0, (room - down) / 2), ratio)};
    };
    let roomHeight = fullHeight;
    let shown = fit(roomHeight);
    // The corner is free when the screen leaves the control's width beside
    // it or its height above it; otherwise the screen stands below it, if it
    // still fits whole there. (A window too small for the screen at one
    // device pixel a pixel and the control beside each other keeps the
    // screen whole, with the control over its corner.)
    let above = 0;
    if (control && !touch) {
      const cornerFree = roomWidth - shown.left - shown.width >= control.offsetWidth ||
                         shown.top >= control.offsetHeight;
      const below = placeOn(control.offsetHeight, ratio);
      const lower = fit(fullHeight - below);
      if (!cornerFree && lower.height <= fullHeight - below + 0.5 / ratio &&
          lower.width <= roomWidth + 0.5 / ratio) {
        above = below;
        roomHeight = fullHeight - below;
        shown = lower;
      }
    }
    const {width, height, left} = shown;
    const top = shown.top + above;
    const pans = width > roomWidth + 0.5 / ratio || height > roomHeight + 0.5 / ratio;
    display.classList.toggle('pans', pans);
    Object.assign(canvas.style, {width: `${width}px`, height: `${height}px`, left: `${left}px`,
                                 top: `${top}px`});
    overlay.style.left = `${left}px`;
    overlay.style.top = `${top}px`;
    statusLine.style.top = `${top + height}px`;
    display.style.width = `${roomWidth}px`;
    display.style.height = `${(upright ? height : roomHeight) + above + statusHeight}px`;
    layout = {width, pans};
    follow();
  }

  // While a line is typed on a screen that pans, the typed column stays in
  // sight.
  function follow() {
    if (!layout || !layout.pans || !cursor.shown) return;
    const column = layout.width / kColumns;
    const x = (Math.min(cursor.column, kColumns) - 1) * column;
    const shown = display.clientWidth;
    const margin = kCursorMarginColumns * column;
    if (x - margin < display.scrollLeft) {
      display.scrollLeft = Math.max(0, x - margin);
    } else if (x + column + margin > display.scrollLeft + shown) {
      display.scrollLeft = x + column + margin - shown;
    }
  }

  window.addEventListener('resize', place);
  if (window.ResizeObserver) new ResizeObserver(place).observe(display.parentElement);
  new MutationObserver(place).observe(document.body, {attributes: true,
                                                     attributeFilter: ['class']});
  new MutationObserver(place).observe(statusLine, {attributes: true, attributeFilter: ['hidden']});
  place();

  return {
    // The frame's own width (720 in text, 320 for the picture).
    frameSize(width) {
      if (width === frameWidth) return;
      frameWidth = width;
      place();
    },
    // The machine's cursor: its column and row from 1, and whether it shows.
    showCursor(column, row, shown) {
      cursor = {column, row, shown};
      follow();
    },
  };
}
