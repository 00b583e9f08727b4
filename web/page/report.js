// The single-plate report of the chosen plate at the striking velocity,
// one column per obliquity, and the inverse: for each obliquity the
// thickest plate the velocity perforates and the thinnest that stops it.
// Every value is a cell the module wrote; the words around them are the
// report's.

const QUANTITIES = [
  ['thickness_in', 'Plate thickness', 'in'],
  ['nbl_actual_fps', 'NBL(Actual)', 'ft/s'],
  ['nbl_sts_fps', 'NBL(STS Default)', 'ft/s'],
  ['energy_density_ftlb_per_in3', 'Energy density', 'ft·lb/in³'],
  ['energy_density_cos2_ftlb_per_in3', 'Energy density × cos²(obliquity)', 'ft·lb/in³'],
  ['exit_angle_deg', 'Exit angle', '°'],
  ['plug_weight_lb', 'Plug weight', 'lb'],
  ['plug_velocity_fps', 'Plug velocity', 'ft/s'],
  ['projectile_velocity_fps', 'Projectile velocity after', 'ft/s'],
];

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
  if (report.aboveCeiling) return 'above 3500';
  if (!name.startsWith('energy')) return report.hole ? '' : 'no hole';
  return '';
}

export function showReport(container, result, fields) {
  if (!fields.velocity || !fields.plate) {
    container.replaceChildren(cell('p', 'Give a striking velocity and a plate to see its report.', { class: 'note' }));
    return;
  }
  const column = (name) => result.header.indexOf(name);
  const table = document.createElement('table');
  table.id = 'report-table';
  const first = result.reports[0].cells;
  table.append(cell('caption', `Plate ${first[column('thickness_cal')]} cal at ${fields.velocity} ft/s`));
  const head = document.createElement('tr');
  head.append(cell('th', 'Obliquity', { scope: 'col' }));
  for (const report of result.reports) {
    head.append(cell('th', `${report.cells[column('obliquity_deg')]}°`, { scope: 'col' }));
  }
  const body = document.createElement('tbody');
  const verdicts = document.createElement('tr');
  verdicts.append(cell('th', 'Verdict', { scope: 'row' }));
  for (const report of result.reports) verdicts.append(cell('td', verdict(report), { class: 'verdict' }));
  body.append(verdicts);
  for (const [name, label, unit] of QUANTITIES) {
    const row = document.createElement('tr');
    row.dataset.column = name;
    row.append(cell('th', `${label} (${unit})`, { scope: 'row' }));
    for (const report of result.reports) {
      const text = report.cells[column(name)];
      row.append(cell('td', text || missing(report, name), text ? {} : { class: 'missing' }));
    }
    body.append(row);
  }
  const thead = document.createElement('thead');
  thead.append(head);
  table.append(thead, body);
  const explanation = cell('p', 'Hole: the striking velocity reaches NBL(Actual), which is at most ' +
    '3500 ft/s; the velocities are along the exit angle, the projectile\'s negative when it ' +
    'rebounds. No hole: the velocity is below NBL(Actual). No penetration possible: ' +
    'NBL(Actual) is above 3500 ft/s.', { class: 'hint' });
  container.replaceChildren(table, explanation);
}

function plateText(plate) {
  return `${plate.thicknessCal} cal = ${plate.thicknessIn} in (NBL(Actual) ${plate.nblActualFps} ft/s)`;
}

export function showInverse(container, result, fields) {
  if (!fields.velocity) {
    container.replaceChildren(cell('p', 'Give a striking velocity to see which plates it perforates.', { class: 'note' }));
    return;
  }
  const list = document.createElement('dl');
  list.id = 'inverse-list';
  for (const answer of result.inverse) {
    list.append(cell('dt', `At ${answer.obliquityDeg}°`));
    const thickest = answer.thickestPerforated;
    const thinnest = answer.thinnestStopping;
    list.append(cell('dd', 'Thickest plate perforated: ' +
      (thickest ? plateText(thickest) : 'none, even 0.001 caliber stops the shot'), { 'data-answer': 'thickest' }));
    list.append(cell('dd', 'Thinnest plate that stops it: ' +
      (thinnest ? plateText(thinnest) : 'none up to 6 calibers'), { 'data-answer': 'thinnest' }));
    if (answer.perforatedAgain) {
      list.append(cell('dd', `Perforated again from ${plateText(answer.perforatedAgain)}`, { 'data-answer': 'again' }));
    }
  }
  container.replaceChildren(list);
}

export function clearReports(reportContainer, inverseContainer, note) {
  reportContainer.replaceChildren(cell('p', note, { class: 'note' }));
  inverseContainer.replaceChildren(cell('p', note, { class: 'note' }));
}
