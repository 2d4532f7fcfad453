// The screen's text: hidden from the eye but there for a screen reader, and
// for selecting and copying, the screen's rows (or the page's words for the
// picture) lie over the canvas cell over cell. What is new on the screen is
// announced, politely.

export function attachScreenText({canvas, screenText, news}) {
  // Rows as high as the canvas's rows, characters stretched to its columns.
  const measure = document.createElement('canvas').getContext('2d');
  function fit() {
    const rowHeight = canvas.clientHeight / 25;
    if (!(rowHeight > 0)) return;
    screenText.style.fontSize = `${rowHeight}px`;
    screenText.style.lineHeight = `${rowHeight}px`;
    screenText.style.left = `${canvas.offsetLeft}px`;
    screenText.style.top = `${canvas.offsetTop}px`;
    measure.font = `${rowHeight}px ${getComputedStyle(screenText).fontFamily}`;
    const advance = measure.measureText('M'.repeat(80)).width / 80;
    if (advance > 0) screenText.style.transform = `scaleX(${canvas.clientWidth / 80 / advance})`;
  }
  if (window.ResizeObserver) new ResizeObserver(fit).observe(canvas);
  fit();

  // Shows the screen's text (or, for the picture, the page's words for it)
  // and announces `newText` (the picture's words); returns what it shows and
  // what it announced ('' for nothing).
  function show(text, newText, picture) {
    const shown = picture ? screenText.dataset.picture || '' : text;
    screenText.textContent = shown;
    const told = picture ? shown : newText;
    if (told) {
      // A fresh node, so that the same words said again are read again.
      const line = document.createElement('p');
      line.textContent = told;
      news.replaceChildren(line);
    }
    return {shown, told};
  }

  return {show};
}
