// The chart: NBL(Actual) solid and NBL(STS Default) dashed against plate
// thickness, one colour per obliquity, with each obliquity's shatter
// thickness and the 3500 ft/s ceiling marked. A pointer or the arrow keys
// pick a plate; its values, as the module writes them, appear below the
// chart; a click or Enter chooses it for the single-plate report. The
// script only places the module's values on the drawing: the scale is
// the sole arithmetic here.

const SVG = 'http://www.w3.org/2000/svg';
const WIDTH = 640;
const HEIGHT = 340;
const MARGIN = { left: 54, right: 12, top: 12, bottom: 40 };
const SERIES_COLOURS = 8;  // --series-0 .. --series-7 in style.css

function element(name, attributes = {}, text) {
  const node = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

// Round tick values for an axis from `low` to `high`, about `count` of them.
function ticks(low, high, count) {
  const raw = (high - low) / count;
  const power = 10 ** Math.floor(Math.log10(raw));
  const step = [1, 2, 2.5, 5, 10].map((f) => f * power).find((s) => s >= raw);
  let decimals = Math.max(0, Math.ceil(-Math.log10(step) - 1e-9));
  if (step / power === 2.5 && power < 10) decimals += 1;
  const values = [];
  for (let value = Math.ceil(low / step) * step; value <= high + step * 1e-9; value += step) {
    values.push({ value, label: value.toFixed(decimals) });
  }
  return values;
}

export class Chart {
  // `rowsAt(table, row)` gives a plate's cells; `onChoose(text)` receives
  // the chosen plate's thickness in calibers, as the module wrote it.
  constructor(svg, legend, readout, { rowsAt, onChoose }) {
    this.svg = svg;
    this.legend = legend;
    this.readout = readout;
    this.rowsAt = rowsAt;
    this.onChoose = onChoose;
    this.data = null;
    this.index = -1;
    svg.addEventListener('pointermove', (event) => this.pointAt(event));
    svg.addEventListener('click', (event) => { this.pointAt(event); this.choose(); });
    svg.addEventListener('keydown', (event) => this.key(event));
    svg.addEventListener('focus', () => { if (this.data && this.index < 0) this.show(0); });
  }

  // Nothing computed: an empty chart and a note instead of values.
  clear(note) {
    this.data = null;
    this.index = -1;
    this.svg.replaceChildren(element('text', { x: WIDTH / 2, y: HEIGHT / 2, class: 'note',
      'text-anchor': 'middle' }, note));
    this.legend.replaceChildren();
    this.readout.textContent = '';
  }

  // `result`: the module's answer (tables, keys, ceiling, unit texts);
  // `series`: per table, thickness and both limits as Float32Arrays in
  // the units shown.
  draw(result, series) {
    const { tables, keys, unitTexts } = result;
    const ceiling = result.ceilingAt;
    const first = series[0].thicknessCal;
    const lowCal = first[0];
    const highCal = first[first.length - 1] > lowCal ? first[first.length - 1] : lowCal + 0.001;
    let highest = ceiling * 1.15;
    for (const s of series) {
      for (const values of [s.nblActual, s.nblSts]) {
        for (const value of values) if (Number.isFinite(value) && value > highest) highest = value;
      }
    }
    // Far above the ceiling the lines leave the chart: the region that
    // matters stays readable.
    const top = Math.min(highest * 1.05, 2 * ceiling);
    const plotWidth = WIDTH - MARGIN.left - MARGIN.right;
    const plotHeight = HEIGHT - MARGIN.top - MARGIN.bottom;
    const x = (cal) => MARGIN.left + ((cal - lowCal) / (highCal - lowCal)) * plotWidth;
    const y = (nbl) => MARGIN.top + plotHeight - (nbl / top) * plotHeight;
    this.data = { tables, series, keys, unitTexts, x, y, lowCal, highCal };
    this.index = -1;

    const parts = [element('title', {}, 'NBL against plate thickness')];
    parts.push(element('defs', {}), element('g', { class: 'grid' }));
    parts[1].append(element('clipPath', { id: 'plot-area' }));
    parts[1].firstChild.append(element('rect', { x: MARGIN.left, y: MARGIN.top,
      width: plotWidth, height: plotHeight }));
    const axes = parts[2];
    for (const tick of ticks(lowCal, highCal, 8)) {
      axes.append(element('line', { x1: x(tick.value), x2: x(tick.value), y1: MARGIN.top,
        y2: MARGIN.top + plotHeight }));
      axes.append(element('text', { x: x(tick.value), y: HEIGHT - MARGIN.bottom + 16,
        'text-anchor': 'middle', class: 'tick' }, tick.label));
    }
    for (const tick of ticks(0, top, 6)) {
      axes.append(element('line', { x1: MARGIN.left, x2: WIDTH - MARGIN.right,
        y1: y(tick.value), y2: y(tick.value) }));
      axes.append(element('text', { x: MARGIN.left - 6, y: y(tick.value) + 4,
        'text-anchor': 'end', class: 'tick' }, tick.label));
    }
    axes.append(element('text', { x: MARGIN.left + plotWidth / 2, y: HEIGHT - 6,
      'text-anchor': 'middle', class: 'axis-label' }, 'Plate thickness (calibers)'));
    axes.append(element('text', { x: 14, y: MARGIN.top + plotHeight / 2, class: 'axis-label',
      'text-anchor': 'middle', transform: `rotate(-90 14 ${MARGIN.top + plotHeight / 2})` },
    `NBL (${unitTexts.velocity.words})`));

    const plot = element('g', { 'clip-path': 'url(#plot-area)' });
    plot.append(element('line', { class: 'ceiling', x1: MARGIN.left, x2: WIDTH - MARGIN.right,
      y1: y(ceiling), y2: y(ceiling) }));
    plot.append(element('text', { class: 'ceiling-label', x: WIDTH - MARGIN.right - 4,
      y: y(ceiling) - 5, 'text-anchor': 'end' }, `${result.ceiling} ${unitTexts.velocity.symbol} ceiling`));
    tables.forEach((table, index) => {
      const colour = `series-${index % SERIES_COLOURS}`;
      if (table.shatterAt >= lowCal && table.shatterAt <= highCal) {
        plot.append(element('line', { class: `shatter ${colour}`, x1: x(table.shatterAt),
          x2: x(table.shatterAt), y1: MARGIN.top, y2: MARGIN.top + plotHeight }));
      }
      const s = series[index];
      plot.append(element('path', { class: `sts ${colour}`, d: pathOf(s.thicknessCal, s.nblSts, x, y) }));
      plot.append(element('path', { class: `actual ${colour}`, d: pathOf(s.thicknessCal, s.nblActual, x, y) }));
    });
    this.cursor = element('g', { class: 'cursor', visibility: 'hidden' });
    plot.append(this.cursor);
    parts.push(plot);
    this.svg.replaceChildren(...parts);
    this.drawLegend(tables);
    this.readout.textContent = 'Point at the chart, or focus it and use the arrow keys, to read a plate.';
  }

  drawLegend(tables) {
    this.legend.replaceChildren(...tables.map((table, index) => {
      const item = document.createElement('li');
      item.className = `series-${index % SERIES_COLOURS}`;
      item.innerHTML = '<span class="swatch actual"></span><span class="swatch sts"></span>';
      item.append(`${table.obliquityDeg}°: shatter thickness ${table.shatterThicknessCal} cal`);
      return item;
    }));
  }

  pointAt(event) {
    if (!this.data) return;
    const box = this.svg.getBoundingClientRect();
    const cal = this.data.lowCal + ((event.clientX - box.left) / box.width * WIDTH - MARGIN.left) /
      (WIDTH - MARGIN.left - MARGIN.right) * (this.data.highCal - this.data.lowCal);
    this.show(nearestIndex(this.data.series[0].thicknessCal, cal));
  }

  key(event) {
    if (!this.data) return;
    const last = this.data.series[0].thicknessCal.length - 1;
    const moves = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1, PageUp: 10, PageDown: -10 };
    let index = this.index;
    if (event.key in moves) index += moves[event.key];
    else if (event.key === 'Home') index = 0;
    else if (event.key === 'End') index = last;
    else if (event.key === 'Enter' || event.key === ' ') { event.preventDefault(); this.choose(); return; }
    else return;
    event.preventDefault();
    this.show(Math.max(0, Math.min(last, index)));
  }

  // Shows plate `index` of every obliquity's table.
  show(index) {
    const { tables, series, keys, unitTexts, x, y } = this.data;
    this.index = index;
    const column = (name) => keys.indexOf(name);
    const length = unitTexts.length.symbol;
    const velocity = unitTexts.velocity.symbol;
    const lines = [];
    const marks = [];
    let plateText = '';
    tables.forEach((table, t) => {
      const cells = this.rowsAt(t, index);
      plateText = `Plate ${cells[column('thickness_cal')]} cal = ${cells[column('thickness_in')]} ${length}`;
      const above = cells[column('above_ceiling_actual')] === 'true' ? ' (above the ceiling)' : '';
      const actual = cells[column('nbl_actual_fps')] || 'overflow';
      const sts = cells[column('nbl_sts_fps')] || 'overflow';
      lines.push(`${table.obliquityDeg}°: NBL(Actual) ${actual} ${velocity}${above}, ` +
        `NBL(STS Default) ${sts} ${velocity}`);
      const s = series[t];
      const value = s.nblActual[index];
      if (Number.isFinite(value)) {
        marks.push(element('circle', { class: `series-${t % SERIES_COLOURS}`,
          cx: x(s.thicknessCal[index]), cy: y(value), r: 4 }));
      }
    });
    const cal = series[0].thicknessCal[index];
    this.cursor.replaceChildren(element('line', { x1: x(cal), x2: x(cal), y1: MARGIN.top,
      y2: HEIGHT - MARGIN.bottom }), ...marks);
    this.cursor.setAttribute('visibility', 'visible');
    this.readout.textContent = `${plateText}: ${lines.join('; ')}.`;
    this.chosenText = this.rowsAt(0, index)[column('thickness_cal')];
  }

  choose() {
    if (this.index >= 0 && this.chosenText) this.onChoose(this.chosenText);
  }
}

// Plates of 0 calibers are not evaluated and stay out of the lines; a
// value beyond single precision breaks a line.
function pathOf(thicknessCal, values, x, y) {
  let d = '';
  let pen = 'M';
  let lastX = NaN;
  let lastY = NaN;
  for (let index = 0; index < values.length; index++) {
    const value = values[index];
    if (thicknessCal[index] === 0) continue;
    if (!Number.isFinite(value)) { pen = 'M'; continue; }
    const px = Math.round(x(thicknessCal[index]) * 4) / 4;
    const py = Math.round(y(value) * 4) / 4;
    // Plates closer than a quarter of a drawing unit share one point.
    if (pen === 'L' && px === lastX && Math.abs(py - lastY) < 0.5) continue;
    d += `${pen}${px} ${py}`;
    pen = 'L';
    lastX = px;
    lastY = py;
  }
  return d;
}

function nearestIndex(sorted, value) {
  let low = 0;
  let high = sorted.length - 1;
  while (high - low > 1) {
    const middle = (low + high) >> 1;
    if (sorted[middle] < value) low = middle; else high = middle;
  }
  return Math.abs(sorted[high] - value) < Math.abs(sorted[low] - value) ? high : low;
}
