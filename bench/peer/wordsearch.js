// The peer of `vonk make CROWDED --count N --format json -o FILE`: the same
// 30 words, N puzzles of 22 rows by 23 letters in eight directions, made
// with the npm package `wordsearch` and written as one JSON document.
//
//   npm install --prefix bench/peer wordsearch@0.1.0
//   node bench/peer/wordsearch.js N FILE
'use strict';
const fs = require('fs');
const path = require('path');
const wordsearch = require(path.join(__dirname, 'node_modules', 'wordsearch'));

const words = [
  'ELECTROMAGNETIC', 'THERMODYNAMICS', 'SUPERCONDUCTOR', 'SPECTROSCOPY', 'CRYSTALLOGRAPHY', 'BIOLUMINESCENCE',
  'PALEONTOLOGIST', 'MICROORGANISMS', 'PHOTOELECTRIC', 'ASTROPHYSICS', 'NANOTECHNOLOGY', 'GEOMORPHOLOGY',
  'OCEANOGRAPHER', 'RADIOCARBON', 'HYDROELECTRIC', 'SEISMOGRAPHS', 'VOLCANOLOGIST', 'METEOROLOGIST',
  'BIOCHEMISTRY', 'ENTOMOLOGIST', 'MINERALOGY', 'GLACIOLOGY', 'TOPOGRAPHIC', 'CARTOGRAPHER',
  'LABORATORIES', 'ACCELERATORS', 'TELESCOPES', 'CHROMATOGRAPH', 'EXPERIMENTAL', 'HYPOTHESISES'];

const count = Number(process.argv[2] || 1000);
const out = fs.openSync(process.argv[3] || 'peer.json', 'w');
fs.writeSync(out, '{"puzzles":[\n');
for (let k = 0; k < count; ++k) {
  const search = wordsearch(words, 23, 22);
  const doc = {grid: search.grid.map((row) => row.join('')), words: words, unplaced: search.unplaced};
  fs.writeSync(out, (k > 0 ? ',\n' : '') + JSON.stringify(doc));
}
fs.writeSync(out, '\n]}\n');
fs.fsyncSync(out);
fs.closeSync(out);
