// The chart's thinning of a line to about one point per pixel column,
// under node: the page's own chart.js, on small lines whose every point
// is known. A plate in a column of its own is drawn as given; a column
// of several plates keeps its first, its lowest, its highest and its
// last, in the plates' order, or its first alone when they fall within
// one pixel; plates of 0 calibers and plates outside the chart are left
// out, and a value beyond single precision breaks the line.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { columnsOf, pathOf } from '../../web/page/chart.js';

// Four pixels a caliber; y grows downwards, as on the screen.
const scale = { x: (cal) => cal * 4, lowCal: 0, highCal: 100 };
const y = (value) => 100 - value;
const path = (cals, values, range = scale) => pathOf(columnsOf(Float32Array.from(cals), range),
  Float32Array.from(values), y);

test('one point per plate where each plate has a pixel column of its own', () => {
  assert.equal(path([1, 2, 3], [10, 20.5, 30.25]), 'M4 90L8 79.5L12 70');
});

test('a column keeps its first, lowest, highest and last plate, in order', () => {
  const cases = [
    // Plates 10 to 10.2 fall in pixel column 10 at one plate per pixel,
    // and plate 12 in a column of its own.
    { values: [50, 10, 90, 60, 70], want: 'M10 50L10 90L10 10L10 40L12 30', why: 'low, then high' },
    { values: [50, 90, 10, 60, 70], want: 'M10 50L10 10L10 90L10 40L12 30', why: 'high, then low' },
    { values: [10, 50, 60, 90, 70], want: 'M10 90L10 10L12 30', why: 'the first is the lowest, the last the highest' },
    { values: [50, 50.2, 50.4, 50.3, 70], want: 'M10 50L12 30', why: 'within one pixel: the first alone' },
  ];
  for (const { values, want, why } of cases) {
    assert.equal(path([10, 10.05, 10.1, 10.2, 12], values, { ...scale, x: (cal) => cal }), want, why);
  }
});

test('plates of 0 calibers and plates off the chart are left out; overflow breaks the line', () => {
  assert.equal(path([0, 1, 2], [5, 10, 20]), 'M4 90L8 80');
  assert.equal(path([1, 2, 3, 4], [10, 20, 30, 40], { ...scale, lowCal: 2, highCal: 3 }), 'M8 80L12 70');
  assert.equal(path([1, 2, 3, 4], [10, Infinity, 30, 40]), 'M4 90M12 70L16 60');
  assert.equal(path([1, 2, 3], [NaN, NaN, NaN]), '');
});
