// The page's offline copy: the service worker (service_worker.js) keeps
// every file of the site, so the page opens and plays without the network.
// A device without room for the copy says so on the page, which would else
// never learn that no copy, or no new version, was kept.

// `notice`: the page's notice, whose paragraphs #no-room-first and
// #no-room-update say which copy found no room.
export function keepOfflineCopy(notice) {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.addEventListener('message', (e) => {
    const which = e.data && e.data.noRoom;
    if (which !== 'first' && which !== 'update') return;
    for (const line of notice.querySelectorAll('p')) line.hidden = line.id !== `no-room-${which}`;
    notice.hidden = false;
  });
  navigator.serviceWorker.startMessages();
  notice.querySelector('button').addEventListener('click', () => { notice.hidden = true; });
  navigator.serviceWorker.register('service_worker.js')
      .catch((e) => console.warn(`Ossin Grillikoju: no offline copy: ${e.message}`));
}
