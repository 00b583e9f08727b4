// The page's module under node against native nbl-table: on a grid of
// inputs for both noses and both unit systems, the downloads are
// nbl-table's bytes, the page's table rows are the CSV's rows, the
// single-plate reports are nbl-table's rows for that plate and the
// inverse is nbl-table's --perforated-by; every bad field value the page
// refuses, nbl-table refuses too, and the page then computes nothing.
import { test, describe, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { argumentsOf } from './command_line.mjs';
import { siteDir, nblTable } from './paths.mjs';

let module;
let calculator;
before(async () => {
  const { default: load } = await import(pathToFileURL(`${siteDir}/calculator.mjs`).href);
  // Under node the module is given the wasm's bytes instead of fetching them.
  module = await load({ wasmBinary: readFileSync(`${siteDir}/calculator.wasm`) });
  calculator = new module.Calculator();
});

function native(args) {
  return execFileSync(nblTable, args, { encoding: 'latin1', maxBuffer: 1 << 28 });
}

// Both noses x four shots x three obliquity sets x four velocities; the
// other inputs rotate through their values along the grid, and every
// third set is given in metric units (the same values, as the page
// writes them when switched to metric).
function grid() {
  const shots = [['3', '13'], ['0.5', '1.2'], ['8', '260'], ['14.96', '1500']];
  const obliquities = ['0', '0,30,60', '15,45.5,80'];
  const velocities = ['', '900', '1800', '3500'];
  const qualities = ['1', '0.85', '1.3'];
  const densities = ['0.2833', '0.0972', '0.2422'];
  const ranges = [['0', '2', '0.01'], ['0.05', '3.5', '0.037'], ['1.2', '6', '0.15'],
    ['0.001', '0.3', '0.001']];
  const plates = ['0.55', '1', '2.3', '0.001', '6'];
  const cases = [];
  for (const nose of ['full', 'tapered']) {
    for (const [diameter, weight] of shots) {
      for (const obliquity of obliquities) {
        for (const velocity of velocities) {
          const n = cases.length;
          const fields = { ...module.defaultFields(nose, 'english'), diameter, weight, obliquity, velocity };
          fields.quality = qualities[n % 3];
          fields.density = densities[Math.floor(n / 3) % 3];
          if (n % 5 === 0) fields.shatter = '1.05';
          [fields.from, fields.to, fields.step] = ranges[n % 4];
          fields.plate = plates[n % 5];
          cases.push(n % 3 === 2 ? module.fieldsIn(fields, 'metric') : fields);
        }
      }
    }
  }
  return cases;
}

describe('module against native nbl-table', () => {
  test('grid of inputs: downloads, table rows and reports', () => {
    const cases = grid();
    let rows = 0;
    let reports = 0;
    let metric = 0;
    for (const fields of cases) {
      const name = JSON.stringify(fields);
      const result = calculator.update(fields);
      assert.equal(result.computed, true, `${name}: ${JSON.stringify(result.messages)}`);
      const args = argumentsOf(fields);
      if (fields.units === 'metric') metric++;
      assert.deepEqual(result.command, [...args, '--format', 'csv'], name);

      const csv = native([...args, '--format', 'csv']);
      assert.equal(calculator.download('csv'), csv, `${name}: CSV bytes`);
      assert.equal(calculator.download('json'), native([...args, '--format', 'json']),
        `${name}: JSON bytes`);

      const lines = csv.split('\r\n').slice(0, -1);
      assert.equal(result.header.join(','), lines[0], `${name}: header`);
      assert.equal(result.rowCount, lines.length - 1, `${name}: row count`);
      const shown = calculator.rows(0, result.rowCount).map((cells) => cells.join(','));
      assert.deepEqual(shown, lines.slice(1), `${name}: table rows`);
      rows += result.rowCount;

      if (!fields.velocity) {
        assert.equal(result.reports.rows.length, 0, name);
        assert.equal(result.inverse.rows.length, 0, name);
        continue;
      }
      const shot = ['--nose', fields.nose, '--units', fields.units, '--diameter', fields.diameter,
        '--weight', fields.weight, '--quality', fields.quality, '--density', fields.density,
        '--shatter', fields.shatter, '--obliquity', fields.obliquity];
      const reportLines = native([...shot, '--plate', fields.plate, '--velocity', fields.velocity,
        '--format', 'csv']).split('\r\n').slice(0, -1);
      assert.deepEqual([result.reports.header.join(','),
        ...result.reports.rows.map((cells) => cells.join(','))], reportLines, `${name}: reports`);
      reports += reportLines.length - 1;
      const inverseLines = native([...shot, '--perforated-by', fields.velocity, '--format', 'csv'])
        .split('\r\n').slice(0, -1);
      assert.deepEqual([result.inverse.header.join(','),
        ...result.inverse.rows.map((cells) => cells.join(','))], inverseLines, `${name}: inverse`);
    }
    console.log(`grid: ${cases.length} input sets (${metric} metric), ${rows} table rows, ` +
      `${reports} reports and as many inverse rows`);
  });
});

// A bad value for one field, the others at their defaults: the field's
// message names it and what it accepts, nothing is computed, and
// nbl-table refuses the same value.
const BAD_VALUES = [
  { field: 'nose', text: 'round', kind: 'not-offered', says: 'Nose: “round” is not offered; choose full flat or tapered flat.' },
  { field: 'diameter', text: '0', kind: 'out-of-range', says: 'Diameter: 0 is out of range; enter inches greater than 0.' },
  { field: 'diameter', text: '3abc', kind: 'not-a-number', says: 'Diameter: “3abc” is not a number; enter inches greater than 0.' },
  { field: 'diameter', text: '', kind: 'empty', says: 'Diameter: enter inches greater than 0.' },
  { field: 'diameter', text: '1e39', kind: 'beyond', says: 'Diameter: 1e39 is beyond what the model can compute for this shot; enter inches greater than 0, at most ' },
  { field: 'weight', text: '-13', kind: 'out-of-range', says: 'Weight: -13 is out of range; enter pounds greater than 0.' },
  { field: 'weight', text: 'inf', kind: 'not-a-number', says: 'Weight: “inf” is not a number' },
  { field: 'quality', text: '1 1', kind: 'not-a-number', says: 'Plate quality: “1 1” is not a number; enter a factor greater than 0 (1 is STS).' },
  { field: 'density', text: '0x1p-2', kind: 'not-a-number', says: 'Density: “0x1p-2” is not a number' },
  { field: 'shatter', text: 'nan', kind: 'not-a-number', says: 'Shatter thickness at right angles: “nan” is not a number; enter calibers greater than 0.' },
  { field: 'obliquity', text: '0,95', kind: 'out-of-range', says: 'Obliquities: 95 is out of range; enter degrees from 0 to 80, one or more separated by commas.' },
  { field: 'obliquity', text: '0,,30', kind: 'together', says: 'Obliquities: a value between commas is missing' },
  { field: 'units', text: 'imperial', kind: 'not-offered', says: 'Units: “imperial” is not offered; choose English or metric.' },
  { field: 'velocity', text: '1067', units: 'metric', kind: 'out-of-range', says: 'Striking velocity: 1067 is out of range; enter metres/second from 0.1524 to below 1066.9524' },
  { field: 'diameter', text: '-76.2', units: 'metric', kind: 'out-of-range', says: 'Diameter: -76.2 is out of range; enter millimetres greater than 0.' },
  { field: 'density', text: '0', units: 'metric', kind: 'out-of-range', says: 'Density: 0 is out of range; enter kilograms per cubic metre greater than 0.' },
  { field: 'from', text: '0:1', kind: 'not-a-number', says: 'Thickness from: “0:1” is not a number; enter calibers from 0 to 2.' },
  { field: 'obliquity', text: '-1', kind: 'out-of-range', says: 'Obliquities: -1 is out of range' },
  { field: 'from', text: '2.5', kind: 'out-of-range', says: 'Thickness from: 2.5 is out of range; enter calibers from 0 to 2.' },
  { field: 'to', text: '6.01', kind: 'out-of-range', says: 'Thickness to: 6.01 is out of range; enter calibers at least 0.001 above Thickness from, at most 6.' },
  { field: 'to', text: '0', kind: 'out-of-range', says: 'Thickness to: 0 is out of range' },
  { field: 'step', text: '', kind: 'empty', says: 'Thickness step: enter calibers from 0.001 to Thickness to less Thickness from.' },
  { field: 'step', text: '0.0004', kind: 'out-of-range', says: 'Thickness step: 0.0004 is out of range' },
  { field: 'step', text: '2.5', kind: 'out-of-range', says: 'Thickness step: 2.5 is out of range' },
  { field: 'velocity', text: '1500.5', kind: 'not-whole', says: 'Striking velocity: 1500.5 is not a whole number; enter a whole number of feet/second from 1 to 3500.' },
  { field: 'velocity', text: '3501', kind: 'out-of-range', says: 'Striking velocity: 3501 is out of range' },
  { field: 'plate', text: '6.001', kind: 'out-of-range', says: 'Plate of the report: 6.001 is out of range; enter calibers from 0.001 to 6.' },
  // Accepted alone, but the shot's figures would leave single precision.
  // Past the full flat nose's model range: its size scale factor is not
  // positive beyond 3 e^(1/0.45) = 27.683443 inches (703.1594 mm).
  { field: 'diameter', text: '1e30', kind: 'beyond-model', says: "Diameter: 1e30 is beyond the model's range: its size scale factor is not positive there; enter inches greater than 0, at most 27.683443." },
  { field: 'diameter', text: '152', kind: 'beyond-model', says: "Diameter: 152 is beyond the model's range: its size scale factor is not positive there; enter inches greater than 0, at most 27.683443." },
  { field: 'diameter', text: '1e-30', kind: 'beyond', says: 'Diameter: 1e-30 is beyond what the model can compute for this shot; enter inches greater than 0, at least ' },
  { field: 'quality', text: '1e38', kind: 'beyond', says: 'Plate quality: 1e38 is beyond what the model can compute for this shot; enter a factor greater than 0 (1 is STS), at most ' },
  // In metric the core's limit reads in millimetres.
  { field: 'diameter', text: '1e14', units: 'metric', kind: 'beyond-model', says: "Diameter: 1e14 is beyond the model's range: its size scale factor is not positive there; enter millimetres greater than 0, at most 703.1594." },
];

// Values at the edges of their limits that both accept.
const EDGE_VALUES = [
  { obliquity: '80' }, { obliquity: '0,80' }, { from: '2', to: '6', step: '4' },
  { from: '0', to: '0.001', step: '0.001' }, { velocity: '3500' }, { velocity: '1' },
  { diameter: '1e-3' }, { plate: '0.001' }, { plate: '6' }, { velocity: '' }, { plate: '' },
  { units: 'metric', velocity: '0.1524' }, { units: 'metric', velocity: '1066.95' },
];

describe('field checks', () => {
  test('a bad value is named with what it accepts and stops every number', () => {
    for (const row of BAD_VALUES) {
      const fields = { ...module.defaultFields('full', row.units ?? 'english'), [row.field]: row.text };
      const result = calculator.update(fields);
      assert.equal(result.computed, false, row.text);
      assert.equal(result.tables, undefined, row.text);
      assert.equal(calculator.download('csv'), '', row.text);
      assert.deepEqual(result.messages.map((m) => [m.field, m.kind]), [[row.field, row.kind]], row.text);
      assert.ok(result.messages[0].message.startsWith(row.says),
        `${row.field} ${row.text}: ${result.messages[0].message}`);
      assert.doesNotMatch(result.messages[0].message, /--|FROM|TO |STEP|accepted:/, row.text);
      if (row.field === 'plate') continue;  // the page's plate is not nbl-table's
      const refused = spawnSync(nblTable, argumentsOf(fields), { encoding: 'utf8' });
      assert.equal(refused.status, 2, `nbl-table accepts ${row.field} '${row.text}'`);
    }
  });

  test('every bad field gets its own message at once', () => {
    const fields = { ...module.defaultFields('tapered', 'english'), diameter: 'x', weight: '0',
      obliquity: '81', velocity: '0', plate: '7' };
    const result = calculator.update(fields);
    assert.deepEqual(result.messages.map((m) => m.field),
      ['diameter', 'weight', 'obliquity', 'velocity', 'plate']);
  });

  test('blanks around a number are ignored, and the command carries the number', () => {
    const fields = { ...module.defaultFields('full', 'english'), diameter: ' 2 ', weight: '\t5', obliquity: ' 0,30 ',
      velocity: '1500 ' };
    const result = calculator.update(fields);
    assert.equal(result.computed, true, JSON.stringify(result.messages));
    const trimmed = { ...fields, diameter: '2', weight: '5', obliquity: '0,30', velocity: '1500' };
    assert.deepEqual(result.command, [...argumentsOf(trimmed), '--format', 'csv']);
    assert.equal(calculator.download('csv'), native([...argumentsOf(trimmed), '--format', 'csv']));
  });

  test('the chart download is nbl-table\'s --plot file for the same fields', () => {
    const folder = mkdtempSync(join(tmpdir(), 'nbl-plot-'));
    try {
      for (const change of [{ obliquity: '0,30', quality: '0.9', shatter: '1.05' },
        { units: 'metric', obliquity: '10,45', velocity: '500' }]) {
        const fields = { ...module.defaultFields('tapered', change.units ?? 'english'), ...change };
        calculator.update(fields);
        const file = join(folder, 'chart.svg');
        native([...argumentsOf(fields), '--format', 'csv', '--plot', file]);
        assert.equal(calculator.chart(), readFileSync(file, 'latin1'), JSON.stringify(change));
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test('metric figures carry no more digits than the English ones', () => {
    const fields = { ...module.defaultFields('full', 'metric'), obliquity: '0,30' };
    const result = calculator.update(fields);
    const keys = result.keys;
    const csv = calculator.rows(0, 2)[1];
    const shown = calculator.shownRows(0, 1, 1)[0];
    // From the CSV's 0.762 mm and 106.68 m/s (0.03 in, 350 ft/s).
    const at = (cells, key) => cells[keys.indexOf(key)];
    assert.deepEqual([at(csv, 'thickness_in'), at(csv, 'nbl_actual_fps')], ['0.762', '106.68']);
    assert.deepEqual([at(shown, 'thickness_in'), at(shown, 'nbl_actual_fps'), at(shown, 'hole')],
      ['0.76', '106.7', 'yes']);
    assert.equal(result.ceiling, '1066.8');
    assert.equal(result.velocity, '457.2');
  });

  test('values at the edges of their limits are accepted by both', () => {
    for (const change of EDGE_VALUES) {
      const fields = { ...module.defaultFields('full', 'english'), ...change };
      const result = calculator.update(fields);
      assert.equal(result.computed, true, `${JSON.stringify(change)}: ${JSON.stringify(result.messages)}`);
      assert.equal(calculator.download('csv'), native([...argumentsOf(fields), '--format', 'csv']),
        JSON.stringify(change));
    }
  });

  test('the defaults are the dialogue\'s for each nose', () => {
    assert.equal(module.defaultShatter('full'), '0.8');
    assert.equal(module.defaultShatter('tapered'), '1.1073');
    const fields = module.defaultFields('tapered', 'english');
    assert.deepEqual([fields.nose, fields.diameter, fields.weight, fields.quality, fields.density,
      fields.shatter, fields.velocity], ['tapered', '3', '13', '1', '0.2833', '1.1073', '1500']);
    const metric = module.defaultFields('full', 'metric');
    assert.deepEqual([metric.units, metric.diameter, metric.weight, metric.density, metric.velocity],
      ['metric', '76.2', '5.896701', '7841.717', '457.2']);
  });

  test('switching units rewrites the good values and keeps the rest', () => {
    const english = { ...module.defaultFields('full', 'english'), diameter: '6', weight: 'x',
      velocity: '2000' };
    const metric = module.fieldsIn(english, 'metric');
    assert.deepEqual([metric.units, metric.diameter, metric.weight, metric.velocity,
      metric.quality], ['metric', '152.4', 'x', '609.6', '1']);
    const back = module.fieldsIn(metric, 'english');
    assert.deepEqual([back.units, back.diameter, back.weight, back.velocity], ['english', '6', 'x', '2000']);
    assert.deepEqual(module.materials('metric').map((m) => m.density), ['7841.717', '2690.4868', '6704.0728']);
  });
});

describe('the lists the page offers', () => {
  test('noses, materials and report rows are nbl-table\'s', () => {
    const noses = module.noses();
    assert.deepEqual(noses.map(({ key }) => key), ['full', 'tapered']);
    for (const { key, name } of noses) {
      const inputs = JSON.parse(native(['--nose', key, '--plate', '0.5', '--format', 'json'])).inputs;
      assert.equal(inputs.nose, key);
      assert.match(native(['--nose', key, '--plate', '0.5']), new RegExp(`^${name[0].toUpperCase()}${name.slice(1)} nose:`));
    }
    // Each material the page offers is nbl-table's --material of that word.
    const materials = module.materials('english');
    assert.equal(materials.length, 3);
    for (const { key, density } of materials) {
      const inputs = JSON.parse(native(['--material', key, '--plate', '0.5', '--format', 'json'])).inputs;
      assert.equal(String(inputs.density_lb_per_in3), density, key);
    }
    // The report's rows are columns of nbl-table's report, in its order.
    const header = native(['--plate', '0.5', '--velocity', '1500', '--format', 'csv']).split('\r\n')[0].split(',');
    const rows = module.reportRows();
    const at = rows.map(({ column }) => header.indexOf(column));
    assert.ok(at.every((index, n) => index >= 0 && (n === 0 || index > at[n - 1])), rows.map((r) => r.column).join());
    const units = module.unitTexts('english');
    for (const { column, label, unit } of rows) {
      assert.ok(label.length > 0 && (unit in units || unit === '°'), `${column}: ${label} (${unit})`);
    }
  });
});
