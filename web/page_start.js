// The page's start: the page's words in the language chosen, the page's parts
// over its elements, the machine (the module grilli.js, every program in it)
// started on them with the program that the page's address names and the
// language (GRILLI_LANGUAGE, as the native programs read it), the data files
// the programs read, and the offline copy.
import createMachine from './grilli.js';
import {attachDeviceKeyboard} from './device_keyboard.js';
import {makeKeyQueue} from './key_queue.js';
import {openJournalStorage} from './journal_storage.js';
import {attachKeyboard} from './keyboard.js';
import {keepOfflineCopy} from './offline_copy.js';
import {attachNewGame} from './new_game.js';
import {makeBridge} from './page_bridge.js';
import {linkPainter} from './painter_link.js';
import {applyLanguage, attachLanguageChoice, chooseLanguage, kSourceLanguage}
  from './page_language.js';
import {openReport} from './printed_report.js';
import {attachScreenFit} from './screen_fit.js';
import {attachScreenText} from './screen_text.js';
import {makeSpeaker} from './speaker.js';

const storage = (() => {
  try {
    return window.localStorage;
  } catch (e) {
    return null;  // a browser that keeps nothing for the page
  }
})();
const language = chooseLanguage(location, storage);
applyLanguage(document, language);
attachLanguageChoice(document.getElementById('language-choice'), language, location, storage);

// The animations in another language are files of their own beside the
// game's (nakki.en.anm), which the player takes in that language.
const kAnimations = ['nakki', 'ajo'];
const kDataFiles = [...kAnimations.map((name) => `${name}.anm`), 'tuho.pal', 'tuho.kuv',
                    ...(language === kSourceLanguage ? []
                                                     : kAnimations.map((name) => `${name}.${language}.anm`))];

// The files the programs read, fetched while the module loads.
const fetched = Promise.all(kDataFiles.map((name) => fetch(name).then((r) => {
  if (!r.ok) throw new Error(`${name}: ${r.status}`);
  return r.arrayBuffer();
}).then((data) => [name, new Uint8Array(data)])));
// A page left before its files came (a language chosen at once) drops them
// without a word; the programs' start reports a file that did not come.
fetched.catch(() => {});

const element = (id) => document.getElementById(id);
const canvas = element('screen');
const queue = makeKeyQueue();
const speaker = makeSpeaker();
const painter = linkPainter(canvas);
const typing = element('typing');
const deviceKeys = element('device-keys');
const toggleDeviceKeyboard = attachDeviceKeyboard({typing, deviceKeys, queue});
attachKeyboard({canvas, screenText: element('screen-text'), keysPanel: element('keys'), deviceKeys,
                typing, queue, onGesture: speaker.unlock, onDeviceKeys: toggleDeviceKeyboard,
                pageControls: element('page-controls')});
const screenFit = attachScreenFit({canvas, display: element('display'),
                                   overlay: element('screen-text'), statusLine: element('ended'),
                                   control: element('page-controls'), keysPanel: element('keys')});
const screenText = attachScreenText({canvas, screenText: element('screen-text'),
                                     news: element('news')});
const bridge = makeBridge({queue, painter, screenFit, screenText, speaker, openReport,
                           endedLine: element('ended')});

// What the machine says of its journal (a game resumed, one that could not
// be), over the top of the page for a while.
const journalNotice = element('journal-notice');
let noticeShown = 0;
function sayOnPage(text) {
  journalNotice.textContent = text;
  journalNotice.hidden = false;
  clearTimeout(noticeShown);
  noticeShown = setTimeout(() => { journalNotice.hidden = true; }, 8000);
}
// The site's journal, held by this page while it lives if no other holds it,
// and the page's control that starts over.
bridge.journal = await openJournalStorage({storage, notice: sayOnPage});
attachNewGame({buttons: [element('new-game')], journal: bridge.journal, language});

const program = new URLSearchParams(location.search).get('program') || '';
const machine = {
  page: bridge,
  arguments: program ? [program] : [],
  preRun: [() => {
    machine.ENV.GRILLI_LANGUAGE = language;
    machine.addRunDependency('data files');
    fetched.then((files) => {
      for (const [name, data] of files) machine.FS.writeFile(`/${name}`, data);
    }).catch((e) => console.warn(`Ossin Grillikoju: ${e.message}`))
      .finally(() => machine.removeRunDependency('data files'));
  }],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
};

// The browser tests' one way in: a page opened with `window.grilliTest`
// set loads the test entry, which watches and steers the parts from outside.
if (window.grilliTest) {
  const {attachTest} = await import('./page_test_entry.js');
  attachTest(window.grilliTest, {bridge, painter, machine});
}
createMachine(machine);

keepOfflineCopy(element('notice'));
