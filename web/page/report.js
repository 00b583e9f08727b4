// The single-plate report of the chosen plate at the striking velocity,
// one column per obliquity, and the inverse: for each obliquity the
// thickest plate the velocity perforates and the thinnest that stops it.
// Every value is a cell the module wrote in the units shown (nbl-table's
// rows for --plate and --perforated-by, as the page shows them: yes/no,
// metric figures to the English figures' places); the words around them
// are the report's. The compact summary kept in view while editing says
// the same in a few lines.

function cell(tag, text, attributes = {}) {
  const node = document.createElement(tag);
  node.textContent = text;
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  return node;
}

function verdict(report) {
  if (report.aboveCeiling) return 'No penetration possible';
  if (report.hole) return 'Hole';
  return 'No hole';
}

// Why a value of the report is missing.
function missing(report, name) {
  if (report.aboveCeiling) return 'above the ceiling';
  if (!name.startsWith('energy')) return report.hole ? '' : 'no hole';
  return '';
}

function unitOf(kind, unitTexts) {
  return kind in unitTexts ? unitTexts[kind].symbol : kind;
}

// `rows`: the module's reportRows(), each quantity by its English column
// name with its label and the kind of its unit.
export function showReport(container, result, rows) {
  const reports = result.reports;
  if (reports.rows.length === 0) {
    container.replaceChildren(cell('p', 'Give a striking velocity and a plate to see its report.', { class: 'note' }));
    return;
  }
  const column = (name) => reports.keys.indexOf(name);
  const shown = reports.shown;
  const velocity = `${result.velocity} ${result.unitTexts.velocity.symbol}`;
  const table = document.createElement('table');
  table.id = 'report-table';
  table.append(cell('caption', `Plate ${shown[0][column('thickness_cal')]} cal = ` +
    `${shown[0][column('thickness_in')]} ${result.unitTexts.length.symbol} at ${velocity}`));
  const head = document.createElement('tr');
  head.append(cell('th', 'Obliquity', { scope: 'col' }));
  for (const cells of shown) head.append(cell('th', `${cells[column('obliquity_deg')]}°`, { scope: 'col' }));
  const body = document.createElement('tbody');
  const verdicts = document.createElement('tr');
  verdicts.append(cell('th', 'Verdict', { scope: 'row' }));
  for (const report of reports.verdicts) verdicts.append(cell('td', verdict(report), { class: 'verdict' }));
  body.append(verdicts);
  for (const { column: name, label, unit: kind } of rows) {
    const row = document.createElement('tr');
    row.dataset.column = name;
    row.append(cell('th', `${label} (${unitOf(kind, result.unitTexts)})`, { scope: 'row' }));
    shown.forEach((cells, index) => {
      const text = cells[column(name)];
      const report = reports.verdicts[index];
      row.append(cell('td', text || missing(report, name), text ? {} : { class: 'missing' }));
    });
    body.append(row);
  }
  const thead = document.createElement('thead');
  thead.append(head);
  table.append(thead, body);
  const ceiling = `${result.ceiling} ${result.unitTexts.velocity.symbol}`;
  const explanation = cell('p', `Hole: the striking velocity reaches NBL(Actual), which is at most ${ceiling}; ` +
    'the velocities are along the exit angle, the projectile\'s negative when it rebounds. ' +
    `No hole: the velocity is below NBL(Actual). No penetration possible: NBL(Actual) is above ${ceiling}.`,
  { class: 'hint explanation' });
  container.replaceChildren(table, explanation);
}

export function showInverse(container, result) {
  const inverse = result.inverse;
  if (inverse.rows.length === 0) {
    container.replaceChildren(cell('p', 'Give a striking velocity to see which plates it perforates.',
      { class: 'note' }));
    return;
  }
  const value = (cells, name) => cells[inverse.keys.indexOf(name)];
  const rows = inverse.shown;
  const length = result.unitTexts.length.symbol;
  const velocity = result.unitTexts.velocity.symbol;
  const plate = (cells, prefix, nbl) =>
    `${value(cells, `${prefix}_cal`)} cal = ${value(cells, `${prefix}_in`)} ${length} ` +
    `(NBL(Actual) ${value(cells, nbl)} ${velocity})`;
  const list = document.createElement('dl');
  list.id = 'inverse-list';
  for (const cells of rows) {
    list.append(cell('dt', `At ${value(cells, 'obliquity_deg')}°, ${value(cells, 'velocity_fps')} ${velocity}`));
    list.append(cell('dd', 'Thickest plate perforated: ' + (value(cells, 'thickest_perforated_cal')
      ? plate(cells, 'thickest_perforated', 'nbl_at_thickest_fps')
      : 'none, even 0.001 caliber stops the shot'), { 'data-answer': 'thickest' }));
    list.append(cell('dd', 'Thinnest plate that stops it: ' + (value(cells, 'beyond_6_calibers') === 'yes'
      ? 'none, every plate up to 6 calibers is perforated'
      : plate(cells, 'thinnest_stopping', 'nbl_at_thinnest_stopping_fps')), { 'data-answer': 'thinnest' }));
    if (value(cells, 'perforated_again') === 'yes') {
      list.append(cell('dd', 'A thicker plate is perforated again.', { 'data-answer': 'again' }));
    }
  }
  container.replaceChildren(list);
}

// One line per obliquity: the NBL(Actual) of the report's plate, the
// verdict at the striking velocity and the thickest plate perforated.
export function summaryLines(result) {
  const reports = result.reports;
  const inverse = result.inverse;
  const at = (keys, cells, name) => (cells ? cells[keys.indexOf(name)] : '');
  return result.tables.map((table, index) => {
    const report = reports.shown[index];
    const answer = inverse.shown[index];
    return {
      obliquity: table.obliquityDeg,
      nbl: report ? (at(reports.keys, report, 'nbl_actual_fps') || 'overflow') : '—',
      verdict: report ? verdict(reports.verdicts[index]) : '—',
      thickest: answer ? (at(inverse.keys, answer, 'thickest_perforated_cal') || 'none') : '—',
    };
  });
}

// The kept shots beside the current one: per shot and obliquity, the
// report's verdict and NBL(Actual), and the thickest plate perforated,
// each at that shot's own plate and velocity.
export function showComparison(container, result, kept) {
  if (kept.length === 0) {
    container.replaceChildren();
    return;
  }
  const table = document.createElement('table');
  table.id = 'comparison-table';
  table.append(cell('caption', 'The current shot beside the kept ones, each at its own plate and striking velocity'));
  const head = document.createElement('tr');
  head.append(cell('th', 'Shot', { scope: 'col' }), cell('th', 'Obliquity', { scope: 'col' }),
    cell('th', 'Plate and velocity', { scope: 'col' }), cell('th', 'Verdict', { scope: 'col' }),
    cell('th', `NBL(Actual), ${result.unitTexts.velocity.symbol}`, { scope: 'col' }),
    cell('th', 'Thickest plate perforated, cal', { scope: 'col' }));
  const thead = document.createElement('thead');
  thead.append(head);
  const shots = [{ label: 'Current', result }, ...kept.map((shot, index) => ({ label: `Kept ${index + 1}: ${shot.label}`, result: shot.result }))];
  const bodies = [];
  for (const shot of shots) {
    const body = document.createElement('tbody');
    bodies.push(body);
    const r = shot.result;
    if (!r?.computed) {
      const row = document.createElement('tr');
      row.append(cell('th', shot.label, { scope: 'row' }), cell('td', 'not computed: a field of this shot is bad', { colspan: '5', class: 'missing' }));
      body.append(row);
      continue;
    }
    const reports = r.reports;
    const inverse = r.inverse;
    r.tables.forEach((t, index) => {
      const row = document.createElement('tr');
      if (shot !== shots[0]) row.className = 'kept-row';
      if (index === 0) row.append(cell('th', shot.label, { scope: 'rowgroup', rowspan: String(r.tables.length) }));
      row.append(cell('td', `${t.obliquityDeg}°`));
      const report = reports.shown[index];
      const at = (keys, cells, name) => (cells ? cells[keys.indexOf(name)] : '');
      row.append(cell('td', report ? `${at(reports.keys, report, 'thickness_cal')} cal, ${r.velocity} ${r.unitTexts.velocity.symbol}` : '—'));
      row.append(cell('td', report ? verdict(reports.verdicts[index]) : '—'));
      row.append(cell('td', report ? (at(reports.keys, report, 'nbl_actual_fps') || 'overflow') : '—'));
      const answer = inverse.shown[index];
      row.append(cell('td', answer ? (at(inverse.keys, answer, 'thickest_perforated_cal') || 'none') : '—'));
      body.append(row);
    });
  }
  table.append(thead, ...bodies);
  container.replaceChildren(cell('h2', 'Compared with the kept shots'), table);
}

export function clearReports(reportContainer, inverseContainer, note) {
  reportContainer.replaceChildren(cell('p', note, { class: 'note' }));
  inverseContainer.replaceChildren(cell('p', note, { class: 'note' }));
}
