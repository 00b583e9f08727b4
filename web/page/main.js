// The page's start and its one update step: read the fields, let the
// module check and compute, then show the messages or the chart, the
// table, the report and the inverse, and keep the address in step. A
// change that leaves a field bad shows its message and takes every
// number off the page, so nothing stale looks current. Until the module
// is ready the fields say they are loading; what is typed meanwhile is
// kept and computed once it is.
import loadCalculator from './calculator.mjs';
import { compiledWasm } from './wasm_start.js';
import { readFields, Fields } from './fields.js';
import { fieldsFromAddress, addressOf } from './address.js';
import { Chart } from './chart.js';
import { PlateTable, countText } from './table.js';
import { showReport, showInverse, clearReports } from './report.js';
import { keepForOffline } from './offline.js';

const form = document.getElementById('inputs');
const status = document.getElementById('status');

// The module instantiates the WebAssembly that wasm_start.js compiled.
const module = await new Promise((done, fail) => {
  loadCalculator({
    instantiateWasm(imports, receive) {
      compiledWasm.then((wasm) => WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm)))
        .catch(fail);
      return {};
    },
  }).then(done, fail);
}).catch((error) => {
  status.textContent = 'The calculator could not start; it needs a browser with WebAssembly.';
  document.body.dataset.state = 'failed';
  throw error;
});
const calculator = new module.Calculator();
const command = document.getElementById('command');
const downloads = {
  csv: document.getElementById('download-csv'),
  json: document.getElementById('download-json'),
};
const reportContainer = document.getElementById('report');
const inverseContainer = document.getElementById('inverse');
const table = new PlateTable(document.getElementById('plates'));

let result = null;
let rowOffsets = [];

const chart = new Chart(document.getElementById('chart'), document.getElementById('chart-legend'),
  document.getElementById('chart-readout'), {
    rowsAt: (tableIndex, rowIndex) => calculator.rows(rowOffsets[tableIndex] + rowIndex, 1)[0],
    onChoose: (plateText) => {
      form.elements.plate.value = plateText;
      update();
      remember('change');
    },
  });

const NOT_COMPUTED = 'Nothing is computed while a field is bad; its message says what it accepts.';

function update() {
  const started = performance.now();
  const fields = readFields(form);
  result = calculator.update(fields);
  fieldControls.showMessages(result.messages);
  if (!result.computed) {
    chart.clear(NOT_COMPUTED);
    table.clear(NOT_COMPUTED);
    clearReports(reportContainer, inverseContainer, NOT_COMPUTED);
    command.textContent = '';
    command.parentElement.hidden = true;
    for (const link of Object.values(downloads)) {
      link.removeAttribute('href');
      link.setAttribute('aria-disabled', 'true');
    }
    document.body.dataset.state = 'bad-input';
  } else {
    showResult();
    document.body.dataset.state = 'computed';
  }
  const took = performance.now() - started;
  document.body.dataset.updateMs = took.toFixed(1);
  status.textContent = result.computed
    ? `${countText(result.rowCount)} plates computed in ${Math.round(took)} ms.`
    : `${result.messages.length} field${result.messages.length === 1 ? '' : 's'} to correct.`;
}

function showResult() {
  let offset = 0;
  rowOffsets = result.tables.map((summary) => {
    const start = offset;
    offset += summary.rowCount;
    return start;
  });
  const series = result.tables.map((summary, index) => calculator.series(index));
  chart.draw(result, series);
  table.show({
    header: result.header,
    rowCount: result.rowCount,
    rows: (first, count) => calculator.rows(first, count),
  });
  showReport(reportContainer, result);
  showInverse(inverseContainer, result);
  command.textContent = ['nbl-table', ...result.command].join(' ');
  command.parentElement.hidden = false;
  for (const [format, link] of Object.entries(downloads)) {
    link.href = `#download-${format}`;
    link.removeAttribute('aria-disabled');
  }
}

// The bytes are made when asked for: nbl-table's output for the fields.
let downloadUrl = null;
for (const [format, link] of Object.entries(downloads)) {
  link.addEventListener('click', (event) => {
    if (!result?.computed) {
      event.preventDefault();
      return;
    }
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    const type = format === 'csv' ? 'text/csv' : 'application/json';
    downloadUrl = URL.createObjectURL(new Blob([calculator.download(format)], { type }));
    link.href = downloadUrl;
  });
}

// An edit starts a history entry and replaces it while typing goes on, so
// Back returns to the value before the edit.
let editing = false;
function remember(kind) {
  const address = addressOf(readFields(form));
  if (address !== location.search) {
    if (editing) history.replaceState(null, '', address);
    else history.pushState(null, '', address);
  }
  editing = kind === 'input';
}

function fillFromAddress() {
  const query = new URLSearchParams(location.search);
  const defaults = module.defaultFields(query.get('nose') ?? 'full', query.get('units') ?? 'english');
  fieldControls.write(fieldsFromAddress(location.search, defaults));
  update();
}

// The fields changed while the module loaded: text in an empty field, a
// radio other than the page's default.
function typedWhileLoading() {
  const typed = {};
  for (const input of form.querySelectorAll('input')) {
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
  if (typed.units && typed.units !== fields.units) fields = module.fieldsIn(fields, typed.units);
  for (const input of form.querySelectorAll('input[placeholder]')) input.removeAttribute('placeholder');
  form.removeAttribute('aria-busy');
  fieldControls.write({ ...fields, ...typed });
  update();
}

const fieldControls = new Fields(form, module, (kind) => {
  if (kind === 'input') update();
  remember(kind);
});

window.addEventListener('popstate', () => {
  editing = false;
  fillFromAddress();
});

fillAtStart();
history.replaceState(null, '', addressOf(readFields(form)));
document.body.dataset.ready = 'true';
keepForOffline();
