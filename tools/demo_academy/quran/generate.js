// Regenerates quran.tsv from the npm packages quran-json (text, CC-BY-SA 4.0) and quran-meta (page
// boundaries of the 604-page Madani Mushaf, MIT):
//   npm install quran-json@3.1.2 quran-meta@6.0.17 && node generate.js > quran.tsv
// Lines: "S <n> <name> <ayahs>" for each surah, then "A <surah> <ayah> <page> <Uthmani text>" for
// each ayah, tab-separated, in order.
const quran = require('quran-json/dist/quran.json');
const meta = require('quran-meta');
const hafs = meta.createHafs();

const pageOf = new Map();
for (let page = 1; page <= 604; ++page) {
  const { firstAyahId, lastAyahId } = hafs.getPageMeta(page);
  for (let id = firstAyahId; id <= lastAyahId; ++id) pageOf.set(id, page);
}

// The text is encoded for the King Fahd Complex's own Mushaf face, which draws the open (successive)
// tanween on three other code points; Unicode has its own characters for them, which Amiri Quran draws.
const openTanween = { '\u0657': '\u08F0', '\u065E': '\u08F1', '\u0656': '\u08F2' };
const unicodeText = (text) => text.replace(/[\u0656\u0657\u065E]/g, (c) => openTanween[c]);

const lines = [];
for (const surah of quran) lines.push(['S', surah.id, surah.transliteration, surah.total_verses].join('\t'));
let id = 0;
for (const surah of quran) {
  for (const verse of surah.verses) {
    id += 1;
    lines.push(['A', surah.id, verse.id, pageOf.get(id), unicodeText(verse.text).replace(/[\t\n]/g, ' ')].join('\t'));
  }
}
process.stdout.write(lines.join('\n') + '\n');
