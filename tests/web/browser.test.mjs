// The page in a real browser: Debian's chromium, headless, driven by
// puppeteer-core against the page served by web/serve.mjs on a free
// loopback port. Types values as a person would and checks the table,
// the report and the messages against native nbl-table; downloads the
// CSV; round-trips the address and walks Back and Forward; uses the
// chart from the keyboard, a pointer and a finger; keeps shots for
// comparison, and from a pasted list of shots against nbl-table --shots;
// times an update of 6,000 plates at five obliquities; downloads a
// 6001 x 81 table while measuring frames and the renderer's memory; runs
// axe-core in the page's states; saves screenshots at 360x740, 390x844
// and 1280x800 and a print PDF (as PNGs where pdftoppm is found) into
// the build folder. Any console error, page error, failed request, request to
// another host or breach of the content security policy fails the test.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { accessSync, constants, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serveSite, CONTENT_SECURITY_POLICY } from '../../web/serve.mjs';
import { argumentsOf } from './command_line.mjs';
import { siteDir, nblTable, buildDir } from './paths.mjs';

// NBL_CHROMIUM, or the first chromium on the PATH.
function findChromium() {
  if (process.env.NBL_CHROMIUM) return process.env.NBL_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch { /* not here */ }
    }
  }
  throw new Error('no chromium on the PATH; set NBL_CHROMIUM to its path');
}

let server;
let origin;
let browser;
let page;
let profileDir;
let downloadDir;
let session;
const problems = [];

function watch(target, at = () => origin) {
  target.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  target.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  target.on('requestfailed', (request) => problems.push(`failed request: ${request.url()}`));
  target.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  target.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(at()) && !url.startsWith('data:') && !url.startsWith('blob:')) {
      problems.push(`request to another host: ${url}`);
    }
  });
}

before(async () => {
  ({ server, url: origin } = await serveSite(siteDir, 0));
  profileDir = mkdtempSync(join(tmpdir(), 'nbl-chromium-'));
  downloadDir = mkdtempSync(join(tmpdir(), 'nbl-downloads-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  // Chromium refuses to start as root with its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
    userDataDir: profileDir });
  page = await browser.newPage();
  watch(page);
  // Each breach of the page's content security policy, as the page sees it.
  await page.evaluateOnNewDocument(() => {
    window.policyViolations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.policyViolations.push(`${event.violatedDirective}: ${event.blockedURI}`);
    });
  });
  session = await page.createCDPSession();
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(profileDir, { recursive: true, force: true });
  rmSync(downloadDir, { recursive: true, force: true });
});

function native(args) {
  return execFileSync(nblTable, args, { encoding: 'latin1' });
}

// The bytes of the download behind link `format`, followed by keyboard:
// focus the link and press Enter. Each download lands in a folder of its own.
async function download(format, name) {
  const folder = mkdtempSync(join(downloadDir, `${format}-`));
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await page.focus(`#download-${format}`);
  await page.keyboard.press('Enter');
  for (let wait = 0; wait < 200 && !readdirSync(folder).includes(name); wait++) {
    await new Promise((done) => setTimeout(done, 50));
  }
  return readFileSync(join(folder, name), 'latin1');
}

async function open(query = '') {
  await page.goto(`${origin}${query}`);
  await page.waitForSelector('body[data-ready="true"]');
  assert.deepEqual(await page.evaluate(() => window.policyViolations), [], 'content security policy');
}

async function fieldValues() {
  return page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#inputs input:not([type=radio])')]
    .map((input) => [input.name, input.value]).concat(['nose', 'units'].map((name) =>
      [name, document.querySelector(`input[name=${name}]:checked`)?.value]))));
}

// Replaces a field's text by typing, then leaves it with Tab.
async function typeInto(name, text) {
  await page.focus(`#${name}`);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  if (text) await page.keyboard.type(text);
  await page.keyboard.press('Tab');
}

// A CSV line as the page's table shows it: the thickness first, yes and
// no for the flags.
function asShown(line) {
  const cells = line.split(',');
  const order = [1, 0, ...cells.keys()].filter((index, at, all) => all.indexOf(index) === at);
  return order.map((index) => ({ true: 'yes', false: 'no' })[cells[index]] ?? cells[index]).join(',');
}

async function shownRows() {
  return page.$$eval('#plates-table tbody tr', (rows) =>
    rows.map((row) => [...row.cells].map((cell) => cell.textContent).join(',')));
}

// What the page shows of numbers: table cells, report cells, inverse
// answers and chart lines.
async function shownNumbers() {
  return page.evaluate(() => ({
    tableRows: document.querySelectorAll('#plates-table tbody tr').length,
    reportCells: document.querySelectorAll('#report td').length,
    inverse: document.querySelectorAll('#inverse dd').length,
    lines: document.querySelectorAll('#chart path').length,
    downloadable: document.getElementById('download-csv').hasAttribute('href'),
    text: document.querySelector('main').innerText,
  }));
}

// The renderers' resident memory, in bytes, by process id: the browser's
// descendants started as renderers.
function rendererResident() {
  const children = new Map();
  const commands = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'latin1');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
      commands.set(Number(entry), readFileSync(`/proc/${entry}/cmdline`, 'latin1'));
    } catch { /* gone meanwhile */ }
  }
  const resident = new Map();
  const walk = (pid) => {
    for (const child of children.get(pid) ?? []) {
      if (commands.get(child)?.includes('--type=renderer')) {
        try {
          const kb = /VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${child}/status`, 'latin1'));
          if (kb) resident.set(child, Number(kb[1]) * 1024);
        } catch { /* gone meanwhile */ }
      }
      walk(child);
    }
  };
  walk(browser.process().pid);
  return resident;
}

// The cells of a CSV line, quotes left on.
function csvCells(line) {
  return [...line.matchAll(/(?:^|,)("(?:[^"]|"")*"|[^,]*)/g)].map((match) => match[1]);
}

// axe-core's violations in the page as it is.
async function axeViolations() {
  await page.evaluate(readFileSync(new URL('./node_modules/axe-core/axe.min.js', import.meta.url), 'utf8'));
  return page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'] })).violations
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
}

describe('the page in chromium', () => {
  test('typed values update the table and the report with nbl-table\'s numbers', async () => {
    await open();
    await page.click('input[name=nose][value=tapered]');
    assert.equal((await fieldValues()).shatter, '1.1073', 'the shatter thickness follows the nose');
    await typeInto('diameter', '4.5');
    await typeInto('weight', '33');
    // A plate of quality 0.9 with its own shatter thickness: NBL(Actual)
    // differs from NBL(STS Default), and shattered from STS-shattered.
    await typeInto('quality', '0.9');
    await typeInto('shatter', '1.05');
    await typeInto('obliquity', '0,35');
    await typeInto('velocity', '1700');
    await typeInto('plate', '0.62');
    const fields = await fieldValues();
    const csv = native([...argumentsOf(fields), '--format', 'csv']).split('\r\n');
    const rows = csv.slice(1, -1).map((line) => line.split(','));
    assert.ok(rows.some((cells) => cells[3] !== cells[4]), 'NBL(Actual) and NBL(STS Default) differ');
    assert.ok(rows.some((cells) => cells[5] !== cells[6]), 'shattered and STS-shattered differ');
    assert.deepEqual(await shownRows(), csv.slice(1, 51).map(asShown));
    const headers = await page.$$eval('#plates-table thead th', (cells) => cells.map((c) => [c.dataset.key, c.textContent]));
    assert.equal(headers.map(([key]) => key).join(','), asShown(csv[0]));
    const heading = Object.fromEntries(headers);
    assert.deepEqual([heading.thickness_in, heading.nbl_actual_fps, heading.nbl_sts_fps, heading.shattered],
      ['Plate, in', 'NBL(Actual), ft/s', 'NBL(STS Default), ft/s', 'Shot shattered']);

    const report = native(['--nose', 'tapered', '--diameter', '4.5', '--weight', '33', '--quality', '0.9',
      '--shatter', '1.05', '--obliquity', '0,35', '--plate', '0.62', '--velocity', '1700', '--format', 'csv']).split('\r\n');
    const columns = report[0].split(',');
    const shown = await page.$$eval('#report-table tbody tr[data-column]', (rows) =>
      Object.fromEntries(rows.map((row) => [row.dataset.column, [...row.cells].slice(1).map((c) => c.textContent)])));
    // The module's report rows, in the report's words with the units shown.
    assert.deepEqual(await page.$$eval('#report-table tbody tr[data-column] th', (cells) => cells.map((c) => c.textContent)),
      ['Plate thickness (in)', 'NBL(Actual) (ft/s)', 'NBL(STS Default) (ft/s)', 'Energy density (ft-lb/in3)',
        'Energy density × cos²(obliquity) (ft-lb/in3)', 'Exit angle (°)', 'Plug weight (lb)', 'Plug velocity (ft/s)',
        'Projectile velocity after (ft/s)']);
    for (const [index, line] of report.slice(1, -1).entries()) {
      const cells = line.split(',');
      for (const name of Object.keys(shown)) {
        const expected = cells[columns.indexOf(name)];
        if (expected) assert.equal(shown[name][index], expected, `${name} at obliquity ${cells[0]}`);
        else assert.doesNotMatch(shown[name][index], /\d/, `${name} at obliquity ${cells[0]}`);
      }
    }
    // The summary in view says the same as the report.
    const summary = await page.$$eval('#summary tbody tr', (rows) => rows.map((row) => row.cells[1].textContent));
    assert.deepEqual(summary, shown.nbl_actual_fps.map((text) => `${text} ft/s`));
    // The chart follows: two lines and a shatter mark per obliquity.
    assert.equal(await page.$$eval('#chart path', (paths) => paths.length), 4);
    const derived = JSON.parse(native([...argumentsOf(fields), '--format', 'json'])).derived;
    assert.deepEqual(await page.$$eval('#chart-legend li:not(.legend-key)', (items) => items.map((i) => i.textContent)),
      derived.map((d) => `${d.obliquity_deg}°: shatter thickness ${d.shatter_thickness_cal} cal`));
    assert.match(await page.$eval('#chart-legend .legend-key', (item) => item.textContent),
      /solid: NBL\(Actual\).*dashed: NBL\(STS Default\).*shatter thickness/);
    // Next page of the table, by keyboard.
    await page.focus('#table-next');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shownRows(), csv.slice(51, 101).map(asShown));
    // The last page disables Next and Last; the focus stays in the pager.
    await page.focus('#table-last');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shownRows(), csv.slice(1, -1).slice(-((csv.length - 2) % 50 || 50)).map(asShown));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'table-position');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    await page.keyboard.press('Enter');
    assert.match(await page.$eval('#table-position', (node) => node.textContent), /^Rows 351–400 of /);
    // One obliquity: its rows only, from its first plate.
    await page.select('#table-obliquity', '1');
    const at35 = csv.slice(1, -1).filter((line) => line.startsWith('35,'));
    assert.deepEqual(await shownRows(), at35.slice(0, 50).map(asShown));
    assert.match(await page.$eval('#table-position', (node) => node.textContent), /^Rows 1–50 of 201$/);
    // The less-used columns are hidden until asked for.
    const visible = () => page.$$eval('#plates-table thead th', (cells) => cells.filter((c) => c.offsetWidth > 0).length);
    assert.equal(await visible(), 8);
    await page.click('#table-all-columns');
    assert.equal(await visible(), 15);
  });

  test('the report\'s plate in inches is the dialogue\'s single-plate entry, kept in the address', async () => {
    // The dialogue, given 13 in for a 16-in shot of 2700 lb at 30 degrees
    // and 1500 ft/s, reports NBL 480 and a plug of 1132.404 lb; the
    // nearest plate in calibers, 0.812 (12.992 in), gives 479 and 1131.738.
    const reportOf = () => page.$$eval('#report-table tbody tr[data-column]', (rows) =>
      Object.fromEntries(rows.map((row) => [row.dataset.column, row.cells[1].textContent])));
    const cases = [
      ['?diameter=16&weight=2700&obliquity=30&velocity=1500&plate-in=13', 'length',
        'Plate 0.813 cal = 13 in', { thickness_in: '13', nbl_actual_fps: '480', plug_weight_lb: '1132.404' }],
      ['?diameter=16&weight=2700&obliquity=30&velocity=1500&plate=0.812', 'cal',
        'Plate 0.812 cal = 12.992 in', { thickness_in: '12.992', nbl_actual_fps: '479', plug_weight_lb: '1131.738' }],
    ];
    for (const [query, unit, plate, expected] of cases) {
      await open(query);
      assert.equal(await page.$eval('#plateunit', (select) => select.value), unit, query);
      assert.match(await page.$eval('#report', (node) => node.textContent), new RegExp(plate), query);
      const shown = await reportOf();
      for (const [name, value] of Object.entries(expected)) assert.equal(shown[name], value, `${name} for ${query}`);
      assert.match(await page.evaluate(() => location.search), unit === 'length' ? /&plate-in=13(&|$)/ : /&plate=0\.812(&|$)/);
    }
    // Chosen by hand, then written in metric: the same plate in mm, the
    // same report, and the address says plate-mm.
    await open('?diameter=16&weight=2700&obliquity=30&velocity=1500&plate=1');
    await page.select('#plateunit', 'length');
    await typeInto('plate', '13');
    assert.equal((await reportOf()).nbl_actual_fps, '480');
    await page.click('input[name=units][value=metric]');
    assert.equal(await page.$eval('#plate', (input) => input.value), '330.2');
    const metric = await reportOf();
    assert.deepEqual([metric.thickness_in, metric.nbl_actual_fps], ['330.20', '146.3']);
    assert.match(await page.evaluate(() => location.search), /&plate-mm=330\.2(&|$)/);
    // A plate thinner than 0.001 caliber of this shot is refused with the range in mm.
    await page.click('input[name=units][value=english]');
    await typeInto('plate', '0.01');
    assert.equal(await page.$eval('#plate-message', (node) => node.textContent),
      'Plate of the report: 0.01 is out of range; enter inches from 0.016 to 96 (0.001 to 6 calibers).');
    assert.equal(await page.$eval('body', (body) => body.dataset.state), 'computed');
    assert.equal(await page.$$eval('#report-table', (tables) => tables.length), 0, 'no report for a refused plate');
  });

  test('says which inputs lie outside the model\'s data, with a link to what the data are', async () => {
    const note = () => page.$eval('#data-note', (node) => ({ hidden: node.hidden, text: node.textContent,
      link: node.querySelector('a')?.getAttribute('href') ?? null,
      summary: document.getElementById('summary').textContent }));
    const cases = [
      ['', null],
      ['?nose=full&diameter=3&weight=13&obliquity=0,60', null],
      ['?nose=full&diameter=16&weight=2700&obliquity=0,70', /diameter 16 in \(data: 0\.7874 in to 3 in\); obliquity 70° \(data: 0° to 60°\)/],
      ['?nose=full&diameter=3.001&weight=13&obliquity=0', /diameter 3\.001 in/],
      ['?nose=full&diameter=3&weight=40', /weight 40 lb \(data at this diameter: 10 lb to 24\.0\d* lb\)/],
      ['?nose=tapered&thickness=0.2:0.67:0.01&plate=0.5&obliquity=75', null],
      ['?nose=tapered&thickness=0.2:0.68:0.01&plate=0.1', /plates thicker than 0\.67 cal.*the report's plate 0\.1 cal/],
      ['?nose=tapered&units=metric&diameter=76.2&weight=5.896701', /plates thinner than 0\.2 cal/],
    ];
    for (const [query, expected] of cases) {
      await open(query);
      const shown = await note();
      if (!expected) {
        assert.equal(shown.hidden, true, `${query}: ${shown.text}`);
        assert.doesNotMatch(shown.summary, /Extrapolated/, query);
        continue;
      }
      assert.equal(shown.hidden, false, query);
      assert.match(shown.text, expected, query);
      assert.match(shown.summary, /Extrapolated/, query);
      assert.equal(shown.link, '#term-data');
    }
    // The link opens the glossary at its entry, which the page ships.
    await page.click('#data-note a');
    assert.equal(await page.$eval('#glossary', (details) => details.open), true);
    assert.match(await page.$eval('#term-data + dd', (node) => node.textContent), /0\.7874 to 3 inches.*0\.2 to 0\.67 caliber/s);
    assert.deepEqual(await axeViolations(), []);
    // A bad field takes the note away with every number.
    await typeInto('diameter', '0');
    assert.equal((await note()).hidden, true);
  });

  test('a bad value in each field shows its message and no number', async () => {
    const bad = {
      diameter: ['0', 'Diameter: 0 is out of range; enter inches greater than 0.'],
      weight: ['abc', 'Weight: “abc” is not a number; enter pounds greater than 0.'],
      quality: ['-1', 'Plate quality: -1 is out of range'],
      density: ['0', 'Density: 0 is out of range; enter pounds per cubic inch greater than 0.'],
      shatter: ['x', 'Shatter thickness at right angles: “x” is not a number'],
      obliquity: ['95', 'Obliquities: 95 is out of range'], from: ['3', 'Thickness from: 3 is out of range'],
      to: ['7', 'Thickness to: 7 is out of range'], step: ['', 'Thickness step: enter calibers'],
      velocity: ['1700.5', 'Striking velocity: 1700.5 is not a whole number'],
      plate: ['9', 'Plate of the report: 9 is out of range; enter calibers from 0.001 to 6.'],
    };
    await open();
    for (const [name, [text, says]] of Object.entries(bad)) {
      const before = (await fieldValues())[name];
      await typeInto(name, text);
      const message = await page.$eval(`#${name}-message`, (node) => node.textContent);
      assert.ok(message.startsWith(says), `${name}: ${message}`);
      const state = await page.$eval(`#${name}`, (input) => ({
        invalid: input.getAttribute('aria-invalid'),
        describedBy: input.getAttribute('aria-describedby'),
      }));
      assert.equal(state.invalid, 'true', name);
      assert.ok(state.describedBy.split(' ').includes(`${name}-message`), name);
      // Only the field edited is marked.
      assert.equal(await page.$$eval('#inputs .message', (nodes) => nodes.filter((n) => n.textContent).length), 1, name);
      const numbers = await shownNumbers();
      assert.deepEqual([numbers.tableRows, numbers.reportCells, numbers.inverse, numbers.lines,
        numbers.downloadable], [0, 0, 0, 0, false], name);
      assert.doesNotMatch(numbers.text, /NaN|Infinity/, name);
      assert.match(await page.$eval('#summary', (node) => node.textContent), /^Nothing computed: correct /, name);
      await typeInto(name, before);
      assert.equal(await page.$eval(`#${name}-message`, (node) => node.textContent), '', name);
      assert.ok((await shownNumbers()).tableRows > 0, name);
    }
    // Spaces around a number are ignored.
    await typeInto('diameter', ' 4 ');
    assert.equal(await page.$eval('#diameter-message', (node) => node.textContent), '');
    assert.match(await page.$eval('#command', (node) => node.textContent), /--diameter 4 /);
    // A nose the page does not offer can come only from an address.
    await open('?nose=round');
    assert.match(await page.$eval('#nose-message', (node) => node.textContent), /^Nose: “round” is not offered/);
    assert.equal((await shownNumbers()).tableRows, 0);
    // Reset then takes the first nose's defaults.
    await page.click('#reset');
    assert.equal((await fieldValues()).nose, 'full');
    assert.equal(await page.$eval('#nose-message', (node) => node.textContent), '');
    assert.ok((await shownNumbers()).tableRows > 0);
    // A partial thickness is shown as given, explained, and kept in the address.
    await open('?thickness=0:2');
    assert.deepEqual(await page.evaluate(() => ['from', 'to', 'step'].map((id) => document.getElementById(id).value)), ['0', '2', '']);
    assert.match(await page.$eval('#step-message', (node) => node.textContent), /^Thickness step: enter calibers/);
    assert.match(await page.$eval('#thickness-note', (node) => node.textContent), /gave the plates as “0:2”/);
    assert.match(await page.evaluate(() => location.search), /&thickness=0:2&/);
  });

  test('the downloads are nbl-table\'s bytes', async () => {
    await open('?nose=tapered&diameter=6&weight=105&obliquity=0,20,40&thickness=0:3:0.005&velocity=2100&plate=1');
    const fields = await fieldValues();
    const name = 'nbl-tapered-6in-105lb-0-3cal-0_20_40deg';
    for (const format of ['csv', 'json']) {
      assert.equal(await download(format, `${name}.${format}`), native([...argumentsOf(fields), '--format', format]), format);
    }
    const folder = mkdtempSync(join(downloadDir, 'plot-'));
    native([...argumentsOf(fields), '--format', 'csv', '--plot', join(folder, 'chart.svg')]);
    assert.equal(await download('chart', `${name}.svg`), readFileSync(join(folder, 'chart.svg'), 'latin1'));
  });

  test('the address round-trips, and Back and Forward restore the fields', async () => {
    await open();
    await typeInto('obliquity', '10,50');
    await typeInto('from', '0.2');
    await typeInto('step', '0.05');
    const address = await page.evaluate(() => location.search);
    assert.equal(address, '?nose=full&units=english&diameter=3&weight=13&quality=1&density=0.2833&shatter=0.8' +
      '&obliquity=10,50&thickness=0.2:2:0.05&velocity=1500&plate=1');
    const fields = await fieldValues();
    const rows = await shownRows();
    await open(address);
    assert.deepEqual(await fieldValues(), fields);
    assert.deepEqual(await shownRows(), rows);
    assert.equal(await page.evaluate(() => location.search), address);

    await typeInto('velocity', '2000');
    await page.goBack();
    assert.equal((await fieldValues()).velocity, '1500');
    await page.goBack();
    assert.equal((await fieldValues()).step, '0.01');
    await page.goForward();
    await page.goForward();
    assert.equal((await fieldValues()).velocity, '2000');
    assert.ok((await shownRows()).length > 0);
  });

  test('the units switch rewrites the fields and shows nbl-table\'s metric table', async () => {
    await open('?obliquity=0,30&thickness=0.5:1.5:0.01&velocity=1500&plate=1');
    // Arrow keys move along a radio group.
    await page.focus('input[name=units][value=english]');
    await page.keyboard.press('ArrowRight');
    const fields = await fieldValues();
    assert.deepEqual([fields.units, fields.diameter, fields.weight, fields.density, fields.velocity],
      ['metric', '76.2', '5.896701', '7841.717', '457.2']);
    assert.equal(await page.$eval('#material', (select) => select.selectedOptions[0].textContent),
      'Iron and steel (7841.717 kg/m3)');
    assert.equal(await page.$eval('[data-unit=length]', (span) => span.textContent), '(millimetres)');
    const csv = native([...argumentsOf(fields), '--format', 'csv']).split('\r\n');
    assert.match(csv[0], /thickness_mm,nbl_actual_mps/);
    // Shown to the English figures' places: a whole ft/s to 0.1 m/s.
    const shownMetric = await shownRows();
    const nbl = (line) => line.split(',')[3];
    assert.deepEqual(shownMetric.map(nbl), csv.slice(1, 51).map(asShown).map((line) => Number(nbl(line)).toFixed(1)));
    assert.match(await page.evaluate(() => location.search), /&units=metric&diameter=76\.2&/);
    assert.equal(await download('csv', 'nbl-full-76.2mm-5.896701kg-0.5-1.5cal-0_30deg.csv'), csv.join('\r\n'));
    await page.goBack();
    const english = await fieldValues();
    assert.deepEqual([english.units, english.diameter, english.velocity], ['english', '3', '1500']);
  });

  test('the chart reads a plate by keyboard, pointer and touch, and marks the chosen one', async () => {
    await open('?obliquity=0,30&thickness=0.5:1:0.1&velocity=1500&plate=1');
    const readout = () => page.$eval('#chart-readout', (node) => node.textContent);
    const caption = () => page.$eval('#report-table caption', (node) => node.textContent);
    const lineX = (selector) => page.$eval(selector, (line) => Number(line.getAttribute('x1')));
    // The chart is the next stop of Tab after the fields, their actions
    // and the list of shots; the keys start from the report's plate,
    // which is marked.
    await page.focus('#keep-list');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'chart');
    assert.match(await readout(), /^Plate 1 cal = 3 in: /);
    const chosenAtOne = await lineX('#chart .chosen line');
    for (let key = 0; key < 4; key++) await page.keyboard.press('ArrowLeft');
    const csv = native(['--obliquity', '0,30', '--thickness', '0.5:1:0.1', '--format', 'csv']).split('\r\n');
    const [, , inches, actual, sts] = csv[2].split(',');
    const [, , , actual30, sts30] = csv[8].split(',');
    const at06 = `Plate 0.6 cal = ${inches} in: 0°: NBL(Actual) ${actual} ft/s, ` +
      `NBL(STS Default) ${sts} ft/s; 30°: NBL(Actual) ${actual30} ft/s, NBL(STS Default) ${sts30} ft/s.`;
    assert.equal(await readout(), at06);
    await page.keyboard.press('Enter');
    assert.equal((await fieldValues()).plate, '0.6');
    // Choosing keeps the readout, moves the mark, and the keys go on from there.
    assert.equal(await readout(), at06);
    assert.ok(await lineX('#chart .chosen line') < chosenAtOne);
    assert.equal(await lineX('#chart .chosen line'), await lineX('#chart .cursor line'));
    await page.keyboard.press('ArrowRight');
    assert.match(await readout(), /^Plate 0\.7 cal /);
    // A click reads the plate under it and never changes the report; the
    // button makes it the report's plate.
    const box = await page.$eval('#chart', (svg) => {
      const { left, right, top, height } = svg.getBoundingClientRect();
      return { left, right, top, height };
    });
    await page.mouse.click(box.right - 3, box.top + box.height / 2);
    assert.match(await readout(), /^Plate 1 cal = 3 in: /);
    assert.match(await caption(), /^Plate 0\.6 cal/);
    await page.click('#use-plate');
    assert.match(await caption(), /^Plate 1 cal/);
    assert.match(await readout(), /^Plate 1 cal = 3 in: /);
    // A tap reads too.
    const viewport = page.viewport();
    // Touch comes with a reload of the page, as of the same address.
    await page.setViewport({ ...viewport, hasTouch: true });
    await page.waitForSelector('body[data-ready="true"]');
    const tapBox = await page.$eval('#chart', (svg) => {
      svg.scrollIntoView({ block: 'center' });
      const { left, top, height } = svg.getBoundingClientRect();
      return { left, top, height };
    });
    await page.touchscreen.tap(tapBox.left + 56, tapBox.top + tapBox.height / 2);
    assert.match(await readout(), /^Plate 0\.5 cal /);
    assert.match(await caption(), /^Plate 1 cal/);
    await page.setViewport(viewport);
    assert.equal(await page.$$eval('#chart path', (paths) => paths.length), 4);
    assert.equal(await page.$$eval('#chart .shatter', (lines) => lines.length), 2);
  });

  test('keeps shots for comparison, in the address too', async () => {
    await open('?obliquity=0,30&velocity=1500&plate=1');
    await page.click('#keep');
    await typeInto('diameter', '4');
    await typeInto('weight', '30');
    const legend = () => page.$$eval('#chart-legend li.kept', (items) => items.map((i) => i.textContent));
    assert.deepEqual(await legend(), ['Kept 1: full flat, 3 in, 13 lb, quality 1, at 0,30°']);
    assert.equal(await page.$$eval('#chart path.kept', (paths) => paths.length), 4);
    const kept = native(['--obliquity', '0,30', '--plate', '1', '--velocity', '1500', '--format', 'csv']).split('\r\n');
    const rows = await page.$$eval('#comparison-table tbody tr', (rows) => rows.map((row) => row.textContent));
    assert.equal(rows.length, 4);
    assert.ok(rows[2].includes(kept[1].split(',')[3]), rows[2]);
    const address = await page.evaluate(() => location.search);
    assert.match(address, /&pin=nose=full;units=english;diameter=3;weight=13;.*;thickness=0:2:0.01;velocity=1500;plate=1$/);
    await open(address);
    assert.deepEqual(await legend(), ['Kept 1: full flat, 3 in, 13 lb, quality 1, at 0,30°']);
    assert.equal((await fieldValues()).diameter, '4');
    await page.click('#kept-shots button');
    assert.deepEqual(await legend(), []);
    assert.doesNotMatch(await page.evaluate(() => location.search), /pin=/);
  });

  test('keeps a pasted list of shots with nbl-table --shots\'s figures, and names a bad row', async () => {
    await open('?obliquity=0,30&velocity=1500&plate=1');
    // A byte-order mark, a quoted name with a comma, CRLF, the columns in
    // an order of their own and a blank line at the end.
    const list = '\ufeffname,weight,diameter,quality\r\n"Gun A, 4in",30,4,0.9\r\nGun B,20,3.5,\r\n\r\n';
    const paste = async (text) => {
      await page.$eval('#shot-list', (area, value) => { area.value = value; }, text);
      await page.focus('#keep-list');
      await page.keyboard.press('Enter');
    };
    await paste(list);
    const legend = () => page.$$eval('#chart-legend li.kept', (items) => items.map((i) => i.textContent));
    assert.deepEqual(await legend(), ['Kept 1: Gun A, 4in', 'Kept 2: Gun B']);
    assert.equal(await page.$eval('#shot-list-message', (node) => node.textContent), '');
    // Each kept shot's figures are nbl-table's for the same list: the
    // report's NBL(Actual) at the plate, and the thickest plate perforated.
    const folder = mkdtempSync(join(downloadDir, 'shots-'));
    const file = join(folder, 'shots.csv');
    writeFileSync(file, list, 'utf8');
    const fields = await fieldValues();
    // The page's command line for a single plate, and for the inverse.
    const shotArgs = argumentsOf({ ...fields, velocity: '' });
    shotArgs.splice(shotArgs.indexOf('--thickness'), 2);
    const withList = (...more) => native([...shotArgs, '--shots', file, ...more, '--format', 'csv'])
      .split('\r\n').slice(0, -1).map(csvCells);
    const reports = withList('--plate', '1', '--velocity', '1500');
    const inverse = withList('--perforated-by', '1500');
    const column = (rows, name) => rows.slice(1).map((cells) => cells[rows[0].indexOf(name)]);
    const shown = await page.$$eval('#comparison-table tbody tr.kept-row', (rows) =>
      rows.map((row) => [...row.cells].slice(-2).map((cell) => cell.textContent)));
    assert.deepEqual(shown.map(([nbl]) => nbl), column(reports, 'nbl_actual_fps'));
    assert.deepEqual(shown.map(([, thickest]) => thickest), column(inverse, 'thickest_perforated_cal'));
    assert.notEqual(shown[0][0], shown[2][0], 'the two shots differ');
    assert.equal(await page.$$eval('#chart path.kept', (paths) => paths.length), 8);

    // More shots than there is room for: the first one fits, and the page says so.
    await paste('diameter\n5\n6\n7\n');
    assert.deepEqual((await legend()).length, 3);
    assert.match(await legend().then((items) => items[2]), /^Kept 3: full flat, 5 in,/);
    assert.equal(await page.$eval('#shot-list-message', (node) => node.textContent),
      'The list has 3 shots; the first shot was kept, as at most 3 are kept at a time. Remove a kept shot to keep more.');
    await page.click('#kept-shots button');

    // A bad list: each bad cell by its row and column, nothing kept, and
    // the message tied to the box; axe finds nothing in that state.
    const cases = [
      ['diameter,weight\r\n4,30\r\n-1,abc\r\n', /^Row 3, diameter: .*out of range.*Row 3, weight: /],
      ['calibre,weight\n4,30\n', /^Row 1: column .calibre. is not known \(accepted: name, nose, diameter/],
      ['', /^The list is empty/],
    ];
    for (const [text, says] of cases) {
      await paste(text);
      assert.match(await page.$eval('#shot-list-message', (node) => node.textContent), says, text);
      assert.equal((await legend()).length, 2, text);
      assert.deepEqual(await page.$eval('#shot-list', (area) => [area.getAttribute('aria-invalid'),
        area.getAttribute('aria-describedby')]), ['true', 'shot-list-message'], text);
    }
    assert.deepEqual(await axeViolations(), [], 'a bad list');
    // Typing in the box computes nothing and leaves the address alone.
    const address = await page.evaluate(() => location.search);
    await page.focus('#shot-list');
    await page.keyboard.type('x');
    assert.equal(await page.evaluate(() => location.search), address);
  });

  test('copies the link and the command, and resets to the nose\'s defaults', async () => {
    await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await open('?nose=tapered&diameter=5&obliquity=0,30');
    await page.click('#copy-command');
    await page.waitForFunction(() => document.getElementById('action-status').textContent === 'Command copied.');
    const commandText = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(commandText, await page.$eval('#command', (node) => node.textContent));
    const args = commandText.split(' ').slice(1);
    assert.equal(native(args), native([...argumentsOf(await fieldValues()), '--format', 'csv']));
    await page.click('#copy-link');
    await page.waitForFunction(() => document.getElementById('action-status').textContent === 'Link copied.');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), await page.evaluate(() => location.href));
    await page.click('#reset');
    const fields = await fieldValues();
    assert.deepEqual([fields.nose, fields.diameter, fields.shatter, fields.obliquity], ['tapered', '3', '1.1073', '0']);
    assert.equal(await page.$eval('#action-status', (node) => node.textContent), 'The fields are the tapered flat nose\'s defaults.');
    assert.equal(await page.$eval('#shatter-hint', (node) => node.textContent),
      'Default 0.8 for the full flat nose, 1.1073 for the tapered flat nose.');
  });

  test('6,000 plates at 5 obliquities update and paint in time', async () => {
    await open('?obliquity=0,10,20,30,40&thickness=0.001:6:0.001&velocity=1500&plate=1');
    assert.equal(await page.$eval('#table-position', (node) => node.textContent), 'Rows 1–50 of 30,000');
    const times = [];
    for (let run = 0; run < 9; run++) {
      times.push(await page.evaluate(async (velocity) => {
        const input = document.getElementById('velocity');
        const before = document.body.dataset.updates;
        const started = performance.now();
        input.value = String(velocity);
        input.dispatchEvent(new Event('input', { bubbles: true }));
        // Until the frame with the new values has been drawn.
        while (document.body.dataset.updates === before) await new Promise((done) => setTimeout(done, 1));
        await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
        return performance.now() - started;
      }, 1400 + run * 50));
    }
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    console.log(`update of 30,000 plates: median ${median.toFixed(1)} ms, ` +
      `slowest ${times[times.length - 1].toFixed(1)} ms over ${times.length} changes`);
    // The aims are 50 ms to paint a keystroke (below); these guards are
    // wide, since CI machines may be small or busy: they catch an update
    // that does the work several times over, not a few milliseconds.
    assert.ok(median < 250, `median update ${median} ms`);

    // Keystroke to paint as the browser times it (Event Timing: from the
    // key's event to the frame painted after its handlers), over real
    // keys that each change the velocity and so recompute every plate.
    // The browser reports only interactions of 16 ms or more; a key it
    // does not report took less. Beside it, each key's time to the paint
    // that shows its numbers: from the key's event to the frame after the
    // page's update.
    await page.evaluate(() => {
      window.keyTimes = new Map();
      window.resultTimes = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          if (!entry.interactionId) continue;
          window.keyTimes.set(entry.interactionId, Math.max(window.keyTimes.get(entry.interactionId) ?? 0, entry.duration));
        }
      }).observe({ type: 'event', durationThreshold: 16, buffered: false });
      let keyAt = null;
      document.addEventListener('keydown', (event) => { keyAt = event.timeStamp; });
      new MutationObserver(() => {
        if (keyAt === null) return;
        const at = keyAt;
        keyAt = null;
        requestAnimationFrame(() => setTimeout(() => window.resultTimes.push(performance.now() - at), 0));
      }).observe(document.body, { attributes: true, attributeFilter: ['data-updates'] });
    });
    await page.focus('#velocity');
    await page.keyboard.press('End');
    const pressed = 20;
    for (let key = 0; key < pressed; key++) {
      // 1800 and 180, both computed.
      await page.keyboard.press(key % 2 ? 'Digit0' : 'Backspace');
      await new Promise((done) => setTimeout(done, 120));
    }
    const reported = await page.evaluate(() => [...window.keyTimes.values()]);
    const keys = [...reported, ...Array(Math.max(0, pressed - reported.length)).fill(16)].sort((a, b) => a - b);
    const results = (await page.evaluate(() => window.resultTimes)).sort((a, b) => a - b);
    assert.equal(results.length, pressed, 'every key updated the numbers');
    const keyMedian = keys[Math.floor(keys.length / 2)];
    const resultMedian = results[Math.floor(results.length / 2)];
    console.log(`keystroke to paint at 30,000 plates: median ${keyMedian} ms, slowest ${keys[keys.length - 1]} ms ` +
      `over ${pressed} keys (${pressed - reported.length} under 16 ms); key to its numbers painted: median ` +
      `${resultMedian.toFixed(1)} ms, slowest ${results[results.length - 1].toFixed(1)} ms (aims: 50 ms median, 100 ms slowest)`);
    assert.ok(keyMedian <= 250, `keystroke to paint: median ${keyMedian} ms`);
    assert.ok(resultMedian <= 250, `key to its numbers painted: median ${resultMedian} ms`);
  });

  test('a 6001 x 81 table downloads in pieces, as nbl-table writes it, the page responsive', async () => {
    const obliquity = Array.from({ length: 81 }, (_, degrees) => degrees).join(',');
    // A context of its own, so the tab's renderer is a process of its own
    // (the one that appears with it), holding nothing of the other tests.
    const context = await browser.createBrowserContext();
    const others = new Set(rendererResident().keys());
    const page = await context.newPage();
    watch(page);
    const session = await page.createCDPSession();
    let peakResident = 0;
    let peakHeap = 0;
    let sampling = true;
    const sampler = (async () => {
      while (sampling) {
        for (const [pid, bytes] of rendererResident()) if (!others.has(pid)) peakResident = Math.max(peakResident, bytes);
        peakHeap = Math.max(peakHeap, (await page.metrics()).JSHeapUsedSize);
        await new Promise((done) => setTimeout(done, 100));
      }
    })();
    try {
      await page.goto(`${origin}?obliquity=${obliquity}&thickness=0:6:0.001&velocity=1500&plate=1`);
      await page.waitForSelector('body[data-ready="true"]');
      assert.equal(await page.$eval('#table-position', (node) => node.textContent), 'Rows 1–50 of 486,081');
      const updateMs = Number(await page.$eval('body', (body) => body.dataset.updateMs));
      // An edit at this size: computed in slices, so the page's thread is
      // never held for a long task and frames go on being drawn; the
      // figures shown are then the new ones.
      const edit = await page.evaluate(async () => {
        const gaps = [];
        const tasks = [];
        const observer = new PerformanceObserver((list) => {
          for (const entry of list.getEntries()) tasks.push(entry.duration);
        });
        observer.observe({ type: 'longtask' });
        let last = performance.now();
        let framing = true;
        const tick = (now) => {
          gaps.push(now - last);
          last = now;
          if (framing) requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
        await new Promise((done) => setTimeout(done, 100));
        const before = document.body.dataset.updates;
        const started = performance.now();
        const input = document.getElementById('velocity');
        input.value = '1600';
        input.dispatchEvent(new Event('input', { bubbles: true }));
        const states = new Set();
        while (document.body.dataset.updates === before) {
          states.add(document.body.dataset.state);
          await new Promise((done) => setTimeout(done, 5));
        }
        const took = performance.now() - started;
        await new Promise((done) => setTimeout(done, 100));
        framing = false;
        observer.disconnect();
        return { took, gaps, tasks, states: [...states], state: document.body.dataset.state,
          summary: document.getElementById('summary').textContent,
          lines: document.querySelectorAll('#chart path.actual, #chart path.sts').length,
          emptyLines: [...document.querySelectorAll('#chart path')].filter((path) => !/^M[\d.]+ [\d.]+L/.test(path.getAttribute('d'))).length,
          chartBusy: document.querySelector('.chart-part').getAttribute('aria-busy') };
      });
      edit.gaps.sort((a, b) => a - b);
      console.log(`6001 x 81 plates: an edit is shown after ${edit.took.toFixed(0)} ms; ${edit.gaps.length} frames meanwhile, ` +
        `slowest gap ${edit.gaps.at(-1).toFixed(1)} ms; long tasks ${edit.tasks.length} (longest ${Math.max(0, ...edit.tasks).toFixed(0)} ms)`);
      // The computing and the drawing of the chart's 162 lines of 6,001
      // plates both run in slices. The aim is no task over 50 ms (the
      // browser reports none here); this guard, wide for a busy machine,
      // catches a return to computing or drawing in one piece.
      console.log(`  aim: no task over 50 ms; longest ${Math.max(0, ...edit.tasks).toFixed(0)} ms`);
      assert.ok(Math.max(0, ...edit.tasks) < 250, `longest task during an edit: ${Math.max(0, ...edit.tasks)} ms`);
      // The chart drawn in slices is whole when the edit is shown: both
      // lines of every obliquity, each a line of several points.
      assert.equal(edit.lines, 162, 'the chart\'s lines');
      assert.equal(edit.emptyLines, 0, 'lines without points');
      assert.equal(edit.chartBusy, null, 'the chart is no longer being drawn');
      assert.ok(edit.states.includes('computing'), `states while computing: ${edit.states}`);
      assert.equal(edit.state, 'computed');
      assert.match(edit.summary, /1600 ft\/s/);
      const openedResident = peakResident;
      // The gaps between frames and the long tasks while the CSV is built.
      await page.evaluate(() => {
        window.frameGaps = [];
        window.longTasks = [];
        let last = performance.now();
        const tick = (now) => {
          window.frameGaps.push(now - last);
          last = now;
          if (!window.stopFrames) requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
        new PerformanceObserver((list) => {
          for (const entry of list.getEntries()) window.longTasks.push(entry.duration);
        }).observe({ type: 'longtask' });
      });
      const folder = mkdtempSync(join(downloadDir, 'large-'));
      await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder,
        browserContextId: context.id });
      const started = Date.now();
      await page.focus('#download-csv');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => /ready/.test(document.getElementById('download-status').textContent),
        { timeout: 120_000, polling: 100 });
      const builtMs = Date.now() - started;
      const { gaps, tasks, status } = await page.evaluate(() => {
        window.stopFrames = true;
        return { gaps: window.frameGaps, tasks: window.longTasks,
          status: document.getElementById('download-status').textContent };
      });
      const expected = execFileSync(nblTable, ['--nose', 'full', '--diameter', '3', '--weight', '13', '--quality', '1',
        '--density', '0.2833', '--shatter', '0.8', '--obliquity', obliquity, '--thickness', '0:6:0.001',
        '--velocity', '1600', '--format', 'csv'], { maxBuffer: 1 << 30 });
      let name;
      for (let wait = 0; wait < 600; wait++) {
        name = readdirSync(folder).find((file) => file === 'nbl-full-3in-13lb-0-6cal-0_to_80deg.csv');
        if (name && statSync(join(folder, name)).size === expected.length) break;
        await new Promise((done) => setTimeout(done, 100));
      }
      const hash = (bytes) => createHash('sha256').update(bytes).digest('hex');
      const got = readFileSync(join(folder, name));
      assert.equal(got.length, expected.length, 'download size');
      assert.equal(hash(got), hash(expected), 'download bytes');
      sampling = false;
      await sampler;
      gaps.sort((a, b) => a - b);
      const slowest = gaps[gaps.length - 1];
      console.log(`6001 x 81 plates: update ${updateMs} ms; CSV of ${expected.length} bytes built in ${builtMs} ms ` +
        `(${status}); ${gaps.length} frames meanwhile, median gap ${gaps[gaps.length >> 1].toFixed(1)} ms, ` +
        `slowest ${slowest.toFixed(1)} ms; long tasks ${tasks.length} (longest ${Math.max(0, ...tasks).toFixed(0)} ms); ` +
        `peak renderer RSS ${(openedResident / 1e6).toFixed(0)} MB until the table was shown, ${(peakResident / 1e6).toFixed(0)} MB in all, peak JS heap ${(peakHeap / 1e6).toFixed(1)} MB`);
      assert.ok(gaps.length >= 10, `${gaps.length} frames drawn while the download was built`);
      assert.ok(slowest < 250, `the longest frame took ${slowest} ms`);
      assert.ok(peakResident < 400e6, `renderer resident ${peakResident} bytes`);
    } finally {
      sampling = false;
      await sampler;
      await context.close();
    }
  });

  test('fits phones and laptops: readable chart, summary in view, every state passes axe', async () => {
    const shots = [];
    const query = '?obliquity=0,30,60&thickness=0:2:0.01&velocity=1500&plate=1';
    for (const [width, height, shot] of [[360, 740, true], [390, 844, true], [1920, 1080, false], [1280, 800, true]]) {
      await page.setViewport({ width, height });
      await open(query);
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - innerWidth);
      assert.ok(overflow <= 0, `${width} px wide: ${overflow} px too wide`);
      // Every label of the chart at 11 CSS px or more.
      const smallest = await page.$eval('#chart', (svg) => {
        const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
        return Math.min(...[...svg.querySelectorAll('text')].map((text) => parseFloat(getComputedStyle(text).fontSize) * scale));
      });
      assert.ok(smallest >= 11, `${width} px: chart labels at ${smallest.toFixed(1)} px`);
      // While the last field is edited, the summary is in view.
      await page.focus('#plate');
      const inView = await page.$eval('#summary', (node) => {
        const box = node.getBoundingClientRect();
        return box.top >= 0 && box.bottom <= innerHeight && node.querySelectorAll('tbody tr').length === 3;
      });
      assert.ok(inView, `${width} px: the summary is in view while editing`);
      if (shot) {
        await page.evaluate(() => window.scrollTo(0, 0));
        shots.push(`screenshot-${width}x${height}.png`);
        await page.screenshot({ path: join(buildDir, shots.at(-1)) });
      }
    }
    // Printed: every row of the table, the report's explanation, the chart within the margins.
    await page.setViewport({ width: 1280, height: 800 });
    await open('?obliquity=0,30&thickness=0:2:0.01&velocity=1500&plate=1&pin=diameter=4;weight=30');
    await page.emulateMediaType('print');
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    const printed = await page.evaluate(() => ({
      rows: document.querySelectorAll('#plates-table tbody tr').length,
      explanation: getComputedStyle(document.querySelector('#report .explanation')).display,
      chart: document.getElementById('chart').getBoundingClientRect().right <= document.documentElement.clientWidth,
    }));
    assert.deepEqual(printed, { rows: 402, explanation: 'block', chart: true });
    const pdf = join(buildDir, 'print.pdf');
    await page.pdf({ path: pdf, format: 'A4', margin: { top: '12mm', bottom: '12mm', left: '12mm', right: '12mm' } });
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    await page.emulateMediaType(null);
    try {
      execFileSync('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '3', pdf, join(buildDir, 'print')]);
      shots.push('print-1.png ... print-3.png');
    } catch {
      console.log('pdftoppm not found: the print PDF is not rendered to PNG');
    }
    console.log(`screenshots in ${buildDir}: ${shots.join(', ')}, print.pdf`);

    // axe-core finds nothing in the default, typical, bad-field, compare and dark states.
    const axeSource = readFileSync(new URL('./node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');
    const violations = async (state) => {
      await page.evaluate(axeSource);
      const found = await page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'] })).violations
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
      assert.deepEqual(found, [], state);
    };
    for (const [width, height] of [[390, 844], [1280, 800]]) {
      await page.setViewport({ width, height });
      await open();
      await violations(`default at ${width}`);
      await open('?nose=tapered&diameter=4.5&weight=33&quality=0.9&shatter=1.05&obliquity=0,35&velocity=1700&plate=0.62');
      await page.$eval('#chart', (svg) => svg.focus());
      await page.keyboard.press('ArrowLeft');
      await violations(`typical at ${width}`);
      await typeInto('diameter', 'x');
      await violations(`bad field at ${width}`);
      await open(`${query}&pin=diameter=4;weight=30&pin=quality=0.8`);
      await violations(`compare at ${width}`);
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
      await open(`${query}&pin=diameter=4;weight=30`);
      await violations(`dark at ${width}`);
      if (width === 1280) await page.screenshot({ path: join(buildDir, 'screenshot-dark-1280x800.png') });
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    }
    console.log('axe-core: 0 violations in the default, typical, bad-field, compare and dark states at 390 and 1280 px');
  });

  test('works under the server\'s content security policy', async () => {
    const response = await page.goto(`${origin}?obliquity=0,30&velocity=1500`);
    await page.waitForSelector('body[data-ready="true"]');
    const headers = response.headers();
    assert.equal(headers['content-security-policy'], CONTENT_SECURITY_POLICY);
    assert.match(CONTENT_SECURITY_POLICY, /^default-src 'self' 'wasm-unsafe-eval';/);
    assert.doesNotMatch(CONTENT_SECURITY_POLICY, /'unsafe-inline'|'unsafe-eval'|data:|blob:/);
    assert.equal(headers['x-content-type-options'], 'nosniff');
    assert.equal(headers['referrer-policy'], 'no-referrer');
    assert.ok((await shownNumbers()).tableRows > 0);
    assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
  });

  test('shows that it is loading, and keeps what is typed meanwhile', async () => {
    // A context of its own, whose wasm is held back until the typing is done.
    const context = await browser.createBrowserContext();
    try {
      const slow = await context.newPage();
      watch(slow);
      await slow.setRequestInterception(true);
      let release;
      const held = new Promise((done) => { release = done; });
      slow.on('request', async (request) => {
        if (request.url().endsWith('/calculator.wasm')) await held;
        await request.continue();
      });
      await slow.goto(`${origin}?diameter=4&velocity=1700&obliquity=0,30`, { waitUntil: 'domcontentloaded' });
      const loading = await slow.evaluate(() => ({
        state: document.body.dataset.state,
        busy: document.getElementById('inputs').getAttribute('aria-busy'),
        placeholders: [...document.querySelectorAll('#inputs input:not([type=radio])')].map((input) => input.placeholder),
        status: document.getElementById('status').textContent,
      }));
      assert.deepEqual(loading, { state: 'loading', busy: 'true', placeholders: Array(11).fill('loading…'),
        status: 'Loading the calculator…' });
      await slow.type('#diameter', '5');
      await slow.type('#weight', '20');
      await slow.click('input[name=nose][value=tapered]');
      release();
      await slow.waitForSelector('body[data-ready="true"]');
      const fields = await slow.evaluate(() => Object.fromEntries(['diameter', 'weight', 'velocity', 'obliquity',
        'shatter', 'from'].map((name) => [name, document.getElementById(name).value])
        .concat([['nose', document.querySelector('input[name=nose]:checked').value]])));
      assert.deepEqual(fields, { diameter: '5', weight: '20', velocity: '1700', obliquity: '0,30',
        shatter: '1.1073', from: '0', nose: 'tapered' });
      const csv = native(['--nose', 'tapered', '--diameter', '5', '--weight', '20', '--obliquity', '0,30',
        '--thickness', '0:2:0.01', '--velocity', '1700', '--format', 'csv']).split('\r\n');
      assert.deepEqual(await slow.$$eval('#plates-table tbody tr', (rows) =>
        rows.map((row) => [...row.cells].map((cell) => cell.textContent).join(','))), csv.slice(1, 51).map(asShown));
      assert.deepEqual(await slow.evaluate(() => [document.querySelectorAll('#inputs [placeholder]').length,
        document.getElementById('inputs').hasAttribute('aria-busy')]), [0, false]);
    } finally {
      await context.close();
    }
  });

  test('says what the page needs when scripts are off', async () => {
    const context = await browser.createBrowserContext();
    try {
      const off = await context.newPage();
      await off.setJavaScriptEnabled(false);
      await off.goto(origin);
      const text = (await off.accessibility.snapshot({ interestingOnly: false }));
      const words = JSON.stringify(text);
      assert.match(words, /needs JavaScript and\s+WebAssembly turned on/);
    } finally {
      await context.close();
    }
  });

  test('weighs little, opens offline after one visit and loads in time', async () => {
    // A server of its own, whose bytes sent are counted, and fresh browser
    // contexts: each its own empty HTTP cache, no service worker, no
    // compiled code kept, and a renderer process of its own. Three cold
    // loads, of which the median counts; the last context then visits
    // again, and opens the page once more after the server has gone.
    // A load is timed from the start of its navigation (the page's time
    // origin: the request, the page's files, compiling the module, the
    // first computation): to when the first row of the table is in the
    // page, and to the end of the frame that then paints the results
    // (requestAnimationFrame and a task after it, as the keystroke's
    // "painted" below; the table itself lies below the fold of the
    // 800x600 view, so that frame paints the summary of the same numbers).
    const { server: counted, url } = await serveSite(siteDir, 0);
    const sockets = new Set();
    counted.on('connection', (socket) => sockets.add(socket));
    const sent = () => [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
    const address = `${url}?obliquity=0,30&thickness=0:2:0.01&velocity=1500&plate=1`;
    const contexts = [];
    try {
      const cold = [];
      let firstBytes;
      let visit;
      let warnings;
      let encodings;
      const load = async () => {
        await visit.goto(address);
        await visit.waitForSelector('body[data-ready="true"]');
        await visit.evaluate(() => navigator.serviceWorker.ready);
        return visit.waitForFunction(() => window.firstPaintedMs && [window.firstTableMs, window.firstPaintedMs])
          .then((handle) => handle.jsonValue());
      };
      for (let run = 0; run < 3; run++) {
        const context = await browser.createBrowserContext();
        contexts.push(context);
        visit = await context.newPage();
        watch(visit, () => url);
        warnings = [];
        visit.on('console', (message) => warnings.push(message.text()));
        encodings = {};
        visit.on('response', (response) => { encodings[response.url().slice(url.length)] = response.headers()['content-encoding']; });
        // When the first row of the table is in the page, and when the
        // frame after it has been painted, from the start of the navigation.
        // And which parts the browser laid out (content-visibility) before
        // that frame: the table and the glossary, out of view at 800x600,
        // are to stay unlaid-out for the first result, and the chart and
        // the report, below the fields, for the loading page.
        await visit.evaluateOnNewDocument(() => {
          window.partsLaidOut = [];
          window.partsLaidOutLoading = [];
          document.addEventListener('contentvisibilityautostatechange', (event) => {
            if (!event.skipped && !window.firstPaintedMs) window.partsLaidOut.push(event.target.className);
            if (!event.skipped && document.body.dataset.state === 'loading') {
              window.partsLaidOutLoading.push(event.target.className);
            }
          }, true);
          new MutationObserver((changes, observer) => {
            if (!document.querySelector('#plates-table tbody tr')) return;
            window.firstTableMs = performance.now();
            observer.disconnect();
            requestAnimationFrame(() => setTimeout(() => { window.firstPaintedMs = performance.now(); }, 0));
          }).observe(document, { childList: true, subtree: true });
        });
        const before = sent();
        cold.push(await load());
        firstBytes ??= sent() - before;
        const laidOut = await visit.evaluate(() => window.partsLaidOut);
        assert.deepEqual(laidOut.filter((part) => /table-part|glossary-part/.test(part)), [],
          `parts laid out for the first result: ${laidOut.join(', ')}`);
        assert.deepEqual(await visit.evaluate(() => window.partsLaidOutLoading), [],
          'parts laid out while loading');
      }
      const before = sent();
      const [repeatMs] = await load();
      const repeatBytes = sent() - before;
      const medianOf = (values) => [...values].sort((a, b) => a - b)[1];
      const coldMs = cold.map(([table]) => table);
      const median = medianOf(coldMs);
      const paintedMedian = medianOf(cold.map(([, painted]) => painted));
      console.log(`first visit: ${firstBytes} bytes; first table after ${coldMs.map((ms) => ms.toFixed(1)).join(', ')} ms ` +
        `cold (median ${median.toFixed(1)}), painted after ${cold.map(([, ms]) => ms.toFixed(1)).join(', ')} ms ` +
        `(median ${paintedMedian.toFixed(1)}); repeat visit: ${repeatBytes} bytes, first table after ${repeatMs.toFixed(1)} ms`);
      assert.equal(encodings['calculator.wasm'], 'br');
      assert.equal(encodings['calculator.mjs'], 'br');
      assert.deepEqual(warnings.filter((text) => /wasm|offline/i.test(text)), [], 'streaming compile and worker');
      assert.ok(firstBytes <= 200_000, `first visit ${firstBytes} bytes`);
      assert.ok(repeatBytes <= 10_000, `repeat visit ${repeatBytes} bytes`);
      // The aim is 100 ms to the first table; on a shared machine it
      // measures about 90 to 150 ms, so the test guards against a clear
      // loss only (the bytes above guard the page's weight exactly).
      console.log(`  aim: the first table within 100 ms of a cold navigation; median ${median.toFixed(1)} ms, ` +
        `painted at ${paintedMedian.toFixed(1)} ms`);
      assert.ok(median <= 400, `cold load to the first table: median ${median} ms`);
      assert.ok(paintedMedian <= 500, `cold load to the first table painted: median ${paintedMedian} ms`);

      // Without the server, the page opens from the kept copy and computes.
      await new Promise((done) => { counted.close(done); counted.closeAllConnections(); });
      await visit.goto(`${url}?obliquity=0,45&velocity=1800`);
      await visit.waitForSelector('body[data-ready="true"]');
      assert.equal(await visit.$eval('body', (body) => body.dataset.state), 'computed');
      const csv = native(['--obliquity', '0,45', '--thickness', '0:2:0.01', '--velocity', '1800',
        '--format', 'csv']).split('\r\n');
      assert.deepEqual(await visit.$$eval('#plates-table tbody tr', (rows) =>
        rows.map((row) => [...row.cells].map((cell) => cell.textContent).join(','))), csv.slice(1, 51).map(asShown));
    } finally {
      for (const context of contexts) await context.close();
      counted.close();
      counted.closeAllConnections();
    }
  });

  test('no console error, page error or failed request', () => {
    assert.deepEqual(problems, []);
  });
});
