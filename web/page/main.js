//# allFunctionsCalledOnLoad
// The page's start and its one update step: read the fields, let the
// module check and compute, then show the messages or the summary, the
// chart, the table, the report and the inverse, and keep the address in
// step. A change that leaves a field bad shows its message and takes
// every number off the page, so nothing stale looks current. Until the
// module is ready the fields say they are loading; what is typed
// meanwhile is kept and computed once it is. Typing is computed once per
// frame, just after the keys are painted, and a large table in slices;
// the address follows when typing pauses.
import loadCalculator from './calculator.mjs';
import { compiledWasm, compiledNow } from './wasm_start.js';
import { readFields, Fields } from './fields.js';
import { fieldsFromAddress, addressOf, partialThickness, pinsFromAddress, MAX_PINS } from './address.js';
import { Chart } from './chart.js';
import { PlateTable, countText } from './table.js';
import { showReport, showInverse, clearReports, showComparison, summaryLines } from './report.js';
import { KeptShots } from './compare.js';
import { keepForOffline } from './offline.js';
import { Downloads } from './download.js';

const form = document.getElementById('inputs');
const status = document.getElementById('status');
const byId = (id) => document.getElementById(id);

// The module instantiates the WebAssembly that wasm_start.js compiled.
// When that is in as this script runs, as it mostly is, the module
// starts inside this script, and so does the page: ahead of the
// browser's own work at the end of parsing (its scan of the form), which
// would otherwise come first. Else the module starts once it is in.
let startedAtOnce = false;
let failLoading;
const settings = {
  instantiateWasm(imports, receive) {
    const start = (wasm) => receive(new WebAssembly.Instance(wasm, imports), wasm);
    const wasm = compiledNow();
    if (wasm) start(wasm);
    else compiledWasm.then(start).catch(failLoading);
    return {};
  },
  onRuntimeInitialized() {
    startedAtOnce = true;
  },
};
const loading = new Promise((done, fail) => {
  failLoading = fail;
  loadCalculator(settings).then(done, fail);
});
const module = startedAtOnce ? settings : await loading.catch((error) => {
  status.textContent = 'The calculator could not start; it needs a browser with WebAssembly.';
  byId('summary').textContent = status.textContent;
  document.body.dataset.state = 'failed';
  throw error;
});
const calculator = new module.Calculator();
const reportRows = module.reportRows();
const command = byId('command');
const downloads = { csv: byId('download-csv'), json: byId('download-json'), chart: byId('download-chart') };
const reportContainer = byId('report');
const inverseContainer = byId('inverse');
const comparisonContainer = byId('comparison');
const summary = byId('summary');
const usePlate = byId('use-plate');
const actionStatus = byId('action-status');
const thicknessNote = byId('thickness-note');
const table = new PlateTable(byId('plates'), byId('table-obliquity'), byId('table-all-columns'));

let result = null;
// The thickness value of the address when it was not FROM:TO:STEP, until
// one of its fields is edited.
let givenThickness = null;

const chart = new Chart(byId('chart'), byId('chart-legend'), byId('chart-readout'), {
  // Nothing is read while a computation is under way.
  rowAt: (tableIndex, rowIndex) => (computing ? undefined : calculator.shownRows(tableIndex, rowIndex, 1)[0]),
  onChoose: (plateText) => {
    form.elements.plate.value = plateText;
    form.elements.plateunit.value = 'cal';
    update();
    remember('change');
  },
  onRead: (reading) => { usePlate.disabled = !reading; },
});
usePlate.addEventListener('click', () => chart.choose());

const kept = new KeptShots(module, byId('kept-shots'), () => {
  byId('keep').disabled = kept.full;
  update();
  remember('change');
});

const NOT_COMPUTED = 'Nothing is computed while a field is bad; its message says what it accepts.';

// The module computes in slices of about SLICE_MS, and the chart is drawn
// in slices of the same length, so that a large table (81 obliquities of
// 6,001 plates) never holds the page's thread for long: keys, scrolling
// and frames go on between the slices, the numbers shown are marked as
// being recomputed, and a new edit drops the computation or drawing under
// way. A table that fits in one slice is shown at once, with its chart.
const SLICE_MS = 8;
const SLICE_PLATES = 1500;
let computation = 0;
let computing = false;
const slices = new MessageChannel();
let sliceStep = null;
slices.port1.onmessage = () => sliceStep?.();

function computeSlice() {
  const until = performance.now() + SLICE_MS;
  let done;
  do done = calculator.step(SLICE_PLATES); while (!done && performance.now() < until);
  return done;
}

// An update shows the numbers once they are computed, then draws the
// chart, each in slices; at the page's start the chart, and the table's
// rows past those a view holds, are made after the frame that shows the
// first table.
function update() {
  const started = performance.now();
  const fields = readFields(form);
  const token = ++computation;
  calculator.begin(fields);
  let shown = false;
  const work = () => {
    if (!shown) {
      const sliceStarted = performance.now();
      if (!computeSlice()) return 'computing';
      shown = true;
      showNumbers(fields);
      if (starting && chart.drawing && document.visibilityState === 'visible') return 'after-paint';
      // Numbers that took long to show (81 obliquities) leave the chart
      // to a task of its own; a small table and its chart come together.
      if (chart.drawing && performance.now() - sliceStarted > 2 * SLICE_MS) return 'drawing';
    }
    table.complete();
    return chart.step(performance.now() + SLICE_MS) ? 'done' : 'drawing';
  };
  sliceStep = () => {
    if (token !== computation) return;
    const state = work();
    if (state === 'done') {
      sliceStep = null;
      finishUpdate(started);
      return;
    }
    if (state === 'computing' && !computing) {
      computing = true;
      document.body.dataset.state = 'computing';
      status.textContent = 'Computing…';
    }
    if (state === 'after-paint') requestAnimationFrame(() => slices.port2.postMessage(0));
    else slices.port2.postMessage(0);
  };
  sliceStep();
}

// The figures computed, or the messages: everything but the chart, which
// draw() starts and the slices go on drawing.
function showNumbers(fields) {
  computing = false;
  result = calculator.result();
  fieldControls.showMessages(result.messages);
  thicknessNote.hidden = givenThickness === null;
  thicknessNote.textContent = givenThickness === null ? '' : `The address gave the plates as “${givenThickness}”, ` +
    'not as from:to:step; the fields show it as given.';
  if (!result.computed) {
    chart.clear(NOT_COMPUTED);
    table.clear(NOT_COMPUTED);
    clearReports(reportContainer, inverseContainer, NOT_COMPUTED);
    showDataNote([]);
    comparisonContainer.replaceChildren();
    command.textContent = '';
    command.parentElement.hidden = true;
    for (const link of Object.values(downloads)) {
      link.removeAttribute('href');
      link.setAttribute('aria-disabled', 'true');
    }
    document.body.dataset.state = 'bad-input';
  } else {
    showResult(fields);
    document.body.dataset.state = 'computed';
  }
  showSummary();
}

function finishUpdate(started) {
  const took = performance.now() - started;
  document.body.dataset.updateMs = took.toFixed(1);
  document.body.dataset.updates = String(Number(document.body.dataset.updates ?? 0) + 1);
  status.textContent = result.computed
    ? `${countText(result.rowCount)} plates computed in ${Math.round(took)} ms.`
    : `${result.messages.length} field${result.messages.length === 1 ? '' : 's'} to correct.`;
  if (starting) {
    starting = false;
    document.body.dataset.ready = 'true';
  }
}

function showResult(fields) {
  const shots = kept.computed(result.units);
  const reports = result.reports;
  const plateCal = reports.rows.length ? Number(reports.rows[0][reports.keys.indexOf('thickness_cal')]) : null;
  table.show({
    keys: result.keys,
    unitTexts: result.unitTexts,
    tables: result.tables,
    rows: (index, first, count) => (computing ? [] : calculator.shownRows(index, first, count)),
  }, starting ? rowsInView() : Infinity);
  chart.draw(result, (index) => calculator.series(index), plateCal, shots.filter((shot) => shot.result?.computed)
    .map((shot) => ({ label: shot.label, series: shot.series })));
  showReport(reportContainer, result, reportRows);
  showDataNote(result.outsideData);
  showInverse(inverseContainer, result);
  showComparison(comparisonContainer, result, shots);
  command.textContent = commandLine();
  command.parentElement.hidden = false;
  const name = downloadName(fields);
  for (const [format, link] of Object.entries(downloads)) {
    link.href = `#download-${format}`;
    link.download = `${name}.${format === 'chart' ? 'svg' : format}`;
    link.removeAttribute('aria-disabled');
  }
}

// The table's rows that its scroller can show at its tallest (three
// quarters of the view, a row some 18 px high): at the page's start
// these are made with the first result, the rest of the page after the
// frame that paints it.
function rowsInView() {
  return Math.ceil((window.innerHeight * 0.75) / 18);
}

// The inputs that lie outside the model's data, beside the results,
// with a link to what the data are.
const dataNote = byId('data-note');
function showDataNote(phrases) {
  const text = phrases.join('; ');
  if (dataNote.dataset.text === text) return;
  dataNote.dataset.text = text;
  dataNote.hidden = !phrases.length;
  if (!phrases.length) {
    dataNote.replaceChildren();
    return;
  }
  const link = Object.assign(document.createElement('a'), { href: '#term-data', textContent: 'where the model rests on data' });
  dataNote.replaceChildren(`Outside the model's data, so extrapolated: ${text}. See `, link, '.');
}

// The kept shots' fields by the address's keys.
function commandLine() {
  const quoted = (text) => (/^[A-Za-z0-9_.,:=+\/-]+$/.test(text) ? text : `'${text.replace(/'/g, "'\\''")}'`);
  return ['nbl-table', ...result.command].map(quoted).join(' ');
}

// "nbl-full-3in-13lb-0-2cal", with the obliquities when not only 0: up
// to six by name, more as the first and the last ("0_to_80deg"), so the
// name stays short enough for a file system.
function downloadName(fields) {
  const { length, mass } = result.unitTexts;
  let name = `nbl-${fields.nose}-${fields.diameter}${length.symbol}-${fields.weight}${mass.symbol}-` +
    `${fields.from}-${fields.to}cal`;
  const obliquities = fields.obliquity.split(',').map((text) => text.trim());
  const named = obliquities.length > 6 ? [obliquities[0], 'to', obliquities.at(-1)] : obliquities;
  if (fields.obliquity.trim() !== '0') name += `-${named.join('_')}deg`;
  return name.replace(/\s+/g, '').replace(/[^A-Za-z0-9._-]/g, '_');
}

function showSummary() {
  const parts = [];
  if (!result.computed) {
    const paragraph = document.createElement('p');
    paragraph.append('Nothing computed: correct ');
    result.messages.forEach((message, index) => {
      if (index) paragraph.append(index === result.messages.length - 1 ? ' and ' : ', ');
      const link = document.createElement('a');
      link.href = `#${message.field}`;
      link.textContent = message.message.split(':')[0];
      paragraph.append(link);
    });
    paragraph.append('.');
    parts.push(paragraph);
  } else if (!result.velocity) {
    parts.push(Object.assign(document.createElement('p'), { textContent: 'Give a striking velocity to see what it perforates.' }));
  } else {
    const reports = result.reports;
    const plate = reports.shown[0];
    const velocity = result.unitTexts.velocity.symbol;
    const grid = document.createElement('table');
    grid.append(Object.assign(document.createElement('caption'), { textContent: plate
      ? `Plate ${plate[reports.keys.indexOf('thickness_cal')]} cal at ${result.velocity} ${velocity}`
      : `At ${result.velocity} ${velocity}` }));
    const head = grid.createTHead().insertRow();
    for (const text of ['', 'NBL(Actual)', 'Verdict', 'Thickest perforated']) {
      head.append(Object.assign(document.createElement('th'), { textContent: text, scope: 'col' }));
    }
    head.cells[0].append(Object.assign(document.createElement('span'), { className: 'visually-hidden', textContent: 'Obliquity' }));
    const body = grid.createTBody();
    for (const line of summaryLines(result)) {
      const row = body.insertRow();
      row.append(Object.assign(document.createElement('th'), { textContent: `${line.obliquity}°`, scope: 'row' }));
      const unit = (text, symbol) => (/\d/.test(text) ? `${text} ${symbol}` : text);
      for (const text of [unit(line.nbl, velocity), line.verdict, unit(line.thickest, 'cal')]) {
        row.insertCell().textContent = text;
      }
    }
    parts.push(grid);
  }
  if (result.computed && result.outsideData.length) {
    const paragraph = document.createElement('p');
    paragraph.append(Object.assign(document.createElement('a'), { href: '#data-note',
      textContent: 'Extrapolated: some inputs lie outside the model\'s data' }), '.');
    parts.push(paragraph);
  }
  summary.replaceChildren(...parts);
}

// The bytes are made when asked for: the chart here, at once; the CSV
// and JSON in pieces by a worker, after which the link is followed again
// with the file behind it.
const builder = new Downloads(compiledWasm);
const downloadStatus = byId('download-status');
const building = new Set();
let downloadUrl = null;
for (const [format, link] of Object.entries(downloads)) {
  link.addEventListener('click', (event) => {
    if (link.dataset.built === 'true') {
      delete link.dataset.built;
      return;
    }
    const type = { csv: 'text/csv', json: 'application/json', chart: 'image/svg+xml' }[format];
    if (result?.computed && format === 'chart') {
      link.href = urlOf(new Blob([calculator.chart()], { type }));
      return;
    }
    event.preventDefault();
    if (!result?.computed || building.has(format)) return;
    building.add(format);
    const what = format.toUpperCase();
    downloadStatus.textContent = `Preparing the ${what}…`;
    builder.build(readFields(form), format, type, (bytes) => {
      downloadStatus.textContent = `Preparing the ${what}: ${(bytes / 1e6).toFixed(1)} MB so far…`;
    }).then((blob) => {
      building.delete(format);
      downloadStatus.textContent = blob ? `The ${what} is ready: ${(blob.size / 1e6).toFixed(1)} MB.`
        : 'Correct the marked fields first; there is nothing to download for them.';
      if (blob) follow(link, blob);
    });
  });
}

function urlOf(blob) {
  if (downloadUrl) URL.revokeObjectURL(downloadUrl);
  downloadUrl = URL.createObjectURL(blob);
  return downloadUrl;
}

function follow(link, blob) {
  link.href = urlOf(blob);
  link.dataset.built = 'true';
  link.click();
}

// An edit starts a history entry and replaces it while typing goes on, so
// Back returns to the value before the edit. While typing the address
// waits for a pause: writing it costs the browser a style and layout.
let editing = false;
let pending = 0;
function remember(kind) {
  clearTimeout(pending);
  if (kind === 'input') pending = setTimeout(() => record(true), 400);
  else record(false);
}

function record(typing) {
  const address = addressOf(readFields(form), kept.fields);
  if (address !== location.search) {
    if (editing) history.replaceState(null, '', address);
    else history.pushState(null, '', address);
  }
  editing = typing;
}

const defaultsOf = (nose, units) => module.defaultFields(nose, units);

function fillFromAddress() {
  const query = new URLSearchParams(location.search);
  const defaults = module.defaultFields(query.get('nose') ?? 'full', query.get('units') ?? 'english');
  givenThickness = partialThickness(location.search);
  kept.set(pinsFromAddress(location.search, defaultsOf));
  byId('keep').disabled = kept.full;
  fieldControls.write(fieldsFromAddress(location.search, defaults));
  update();
}

// The fields changed while the module loaded: text in an empty field, a
// radio other than the page's default.
function typedWhileLoading() {
  const typed = {};
  for (const input of form.querySelectorAll('input[name]')) {
    if (input.type === 'radio' ? input.checked && !input.defaultChecked : input.value !== input.defaultValue) {
      typed[input.name] = input.value;
    }
  }
  return typed;
}

// The address's fields (in the units chosen while loading, if any) with
// what was typed over them.
function fillAtStart() {
  const typed = typedWhileLoading();
  const query = new URLSearchParams(location.search);
  const defaults = module.defaultFields(typed.nose ?? query.get('nose') ?? 'full', query.get('units') ?? 'english');
  let fields = fieldsFromAddress(location.search, defaults);
  givenThickness = partialThickness(location.search);
  if (['from', 'to', 'step'].some((key) => key in typed)) givenThickness = null;
  if (typed.units && typed.units !== fields.units) fields = module.fieldsIn(fields, typed.units);
  kept.set(pinsFromAddress(location.search, defaultsOf));
  byId('keep').disabled = kept.full;
  for (const input of form.querySelectorAll('input[placeholder]')) input.removeAttribute('placeholder');
  form.removeAttribute('aria-busy');
  fieldControls.write({ ...fields, ...typed });
  update();
}

// Typing is computed once per frame, however many keys the frame saw,
// just after the frame that shows the keys is painted, so a key appears
// at once and its numbers in the frame after.
let frame = 0;
const afterPaint = new MessageChannel();
afterPaint.port1.onmessage = () => {
  if (!frame) return;
  frame = 0;
  update();
};
function scheduleUpdate() {
  if (frame) return;
  frame = requestAnimationFrame(() => afterPaint.port2.postMessage(0));
}
function cancelScheduled() {
  if (!frame) return false;
  cancelAnimationFrame(frame);
  frame = 0;
  return true;
}

const fieldControls = new Fields(form, module, (kind, target) => {
  if (['from', 'to', 'step'].includes(target?.name)) givenThickness = null;
  if (kind === 'input') scheduleUpdate();
  else if (cancelScheduled()) update();
  remember(kind);
});

window.addEventListener('popstate', () => {
  editing = false;
  fillFromAddress();
});

// The actions beside the fields.
function say(text) {
  actionStatus.textContent = text;
}
async function copy(text, what) {
  try {
    await navigator.clipboard.writeText(text);
    say(`${what} copied.`);
  } catch {
    say(`${what}: ${text}`);
  }
}
byId('copy-link').addEventListener('click', () => {
  clearTimeout(pending);
  record(false);
  copy(location.href, 'Link');
});
byId('copy-command').addEventListener('click', () => {
  if (result?.computed) copy(commandLine(), 'Command');
  else say('Correct the marked fields first; there is no command for them.');
});
byId('reset').addEventListener('click', () => {
  const fields = readFields(form);
  const nose = fieldControls.noseName(fields.nose) ? fields.nose : fieldControls.noses[0].key;
  givenThickness = null;
  fieldControls.write(module.defaultFields(nose, fields.units === 'metric' ? 'metric' : 'english'));
  update();
  remember('change');
  say(`The fields are the ${fieldControls.noseName(nose)} nose's defaults.`);
});
byId('keep').addEventListener('click', () => {
  if (!result?.computed) {
    say('Correct the marked fields first; only a computed shot can be kept.');
    return;
  }
  if (kept.add(readFields(form))) say(`Shot kept for comparison (${kept.shots.length} of 3).`);
  else say('Three shots are kept already; remove one to keep another.');
});

// A pasted list of shots, read by the module as nbl-table reads --shots,
// each shot the fields above with the list's values in their place.
const shotList = byId('shot-list');
const shotListMessage = byId('shot-list-message');
// The list is not one of the fields: typing in it computes nothing.
for (const kind of ['input', 'change']) shotList.addEventListener(kind, (event) => event.stopPropagation());
function showListMessage(text) {
  shotListMessage.textContent = text;
  if (text) shotList.setAttribute('aria-invalid', 'true');
  else shotList.removeAttribute('aria-invalid');
}
byId('keep-list').addEventListener('click', () => {
  if (!result?.computed) {
    showListMessage('Correct the marked fields first: the list takes its other values from them.');
    return;
  }
  const read = module.readShots(shotList.value, readFields(form));
  if (read.faults.length) {
    showListMessage(read.faults.join(' '));
    say('');
    return;
  }
  const room = MAX_PINS - kept.shots.length;
  const taken = read.shots.slice(0, Math.max(0, room));
  for (const shot of taken) kept.add(shot.fields, shot.name);
  const count = read.shots.length;
  const shots = (n) => `${n} shot${n === 1 ? '' : 's'}`;
  if (taken.length < count) {
    const which = { 0: 'none was kept', 1: 'the first shot was kept' }[taken.length] ??
      `the first ${shots(taken.length)} were kept`;
    showListMessage(`The list has ${shots(count)}; ${which}, as at most ${MAX_PINS} are kept at a time. ` +
      'Remove a kept shot to keep more.');
  } else {
    showListMessage('');
  }
  say(`${shots(taken.length)} from the list kept for comparison (${kept.shots.length} of 3).`);
});

// A glossary link opens the glossary.
document.addEventListener('click', (event) => {
  if (event.target.closest?.('a[href^="#term-"]')) byId('glossary').open = true;
});

// The chart's drawing follows its box, one unit a CSS pixel. Its width
// is first known from the frame that lays out the first table (asking
// sooner would lay the page out once more before it): a drawing not yet
// scaled then takes the width as it is, and only a chart drawn at
// another width is drawn again. A page opened out of view has no frame
// to wait for, and asks.
const figure = byId('chart').parentElement;
if (document.visibilityState !== 'visible') chart.resize(figure.clientWidth);
new ResizeObserver((entries) => {
  if (chart.resize(entries[0].contentRect.width) && result && !chart.unscaled) scheduleUpdate();
}).observe(figure);

// Printing shows every row of the table.
window.addEventListener('beforeprint', () => table.print(true));
window.addEventListener('afterprint', () => table.print(false));

// Ready once the first result is shown.
let starting = true;
fillAtStart();
history.replaceState(null, '', addressOf(readFields(form), kept.fields));
keepForOffline();
