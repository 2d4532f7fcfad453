// The printed report opens as a plain-text page of its own, which the
// browser's print dialog prints. Where a popup blocker refuses the page, the
// report is downloaded as a text file instead.
const kReportFile = 'grillikoju.txt';
// The new page or the download may read the address a while later.
const kReportKeepMs = 60000;

function download(url) {
  const link = document.createElement('a');
  if (!('download' in link)) return false;
  link.href = url;
  link.download = kReportFile;
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
  return true;
}

// False when the browser can do neither.
export function openReport(text) {
  try {
    const url = URL.createObjectURL(new Blob([text], {type: 'text/plain;charset=utf-8'}));
    setTimeout(() => URL.revokeObjectURL(url), kReportKeepMs);
    return !!window.open(url, '_blank') || download(url);
  } catch (e) {
    return false;
  }
}
