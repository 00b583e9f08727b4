// The chart: NBL(Actual) solid and NBL(STS Default) dashed against plate
// thickness, one colour per obliquity, with each obliquity's shatter
// thickness and the ceiling marked, the report's plate marked, and the
// shots kept for comparison in a muted grey. A pointer, a finger or the
// arrow keys read a plate: its values, as the module writes them, appear
// below the chart and the plate is marked; reading never changes the
// report. Enter, or the button below the chart, makes the plate read the
// report's plate. The drawing's units are CSS pixels, so its labels keep
// their size on a phone. The script only places the module's values on
// the drawing: the scale is the sole arithmetic here.

const SVG = 'http://www.w3.org/2000/svg';
const MARGIN = { left: 52, right: 10, top: 10, bottom: 38 };
const SERIES_COLOURS = 8;  // --series-0 .. --series-7 in style.css
const PIN_STYLES = 3;      // --kept-0 .. --kept-2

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
  // `rowAt(table, row)` gives a plate's cells as the page shows them;
  // `onChoose(text)` receives the plate read, in calibers, as the module
  // wrote it; `onRead(index)` tells whether a plate is read.
  constructor(svg, legend, readout, { rowAt, onChoose, onRead }) {
    this.svg = svg;
    this.legend = legend;
    this.readout = readout;
    this.rowAt = rowAt;
    this.onChoose = onChoose;
    this.onRead = onRead;
    this.data = null;
    this.job = null;
    this.index = -1;
    this.width = 640;
    this.pointerDown = false;
    svg.addEventListener('pointerdown', (event) => {
      this.pointerDown = true;
      this.pointAt(event);
    });
    svg.addEventListener('pointermove', (event) => {
      if (event.pointerType === 'mouse' || this.pointerDown) this.pointAt(event);
    });
    for (const name of ['pointerup', 'pointercancel', 'pointerleave']) {
      svg.addEventListener(name, () => { this.pointerDown = false; });
    }
    svg.addEventListener('keydown', (event) => this.key(event));
    svg.addEventListener('focus', () => {
      if (this.data && this.index < 0) this.show(Math.max(0, this.data.chosen));
    });
  }

  // The drawing's width in CSS pixels; a change redraws.
  resize(width) {
    const rounded = Math.max(280, Math.round(width));
    if (rounded === this.width) return false;
    this.width = rounded;
    return true;
  }

  // Nothing computed: an empty chart and a note instead of values.
  clear(note) {
    this.job = null;
    this.svg.closest('section')?.removeAttribute('aria-busy');
    this.data = null;
    this.index = -1;
    const height = this.heightFor(this.width);
    this.svg.setAttribute('viewBox', `0 0 ${this.width} ${height}`);
    const words = element('text', { x: this.width / 2, y: height / 2, class: 'note', 'text-anchor': 'middle' });
    // The note in lines that fit a phone.
    const lineLength = Math.max(30, Math.floor(this.width / 8));
    let line = '';
    const lines = [];
    for (const word of note.split(' ')) {
      if ((line + ' ' + word).trim().length > lineLength) { lines.push(line); line = word; } else line = (line + ' ' + word).trim();
    }
    lines.push(line);
    lines.forEach((text, index) => words.append(element('tspan', { x: this.width / 2, dy: index ? '1.3em' : 0 }, text)));
    this.svg.replaceChildren(words);
    this.legend.replaceChildren();
    this.readout.textContent = '';
    this.onRead(false);
  }

  heightFor(width) {
    return Math.round(Math.min(340, Math.max(240, width * 0.6)));
  }

  // Starts drawing `result`, the module's answer (tables, keys, ceiling,
  // unit texts): `seriesAt(table)` gives a table's thickness and both
  // limits as Float32Arrays in the units shown; `chosenCal` is the
  // report's plate (a number for placing it); `pins`: [{label, series}]
  // of the kept shots. The drawing is made by `step` in pieces, the
  // chart shown staying as it was until the new one replaces it whole,
  // so that 162 lines of 6,001 plates never hold the page for long.
  draw(result, seriesAt, chosenCal, pins = []) {
    const previous = this.data && this.index >= 0 ? this.data.series[0].thicknessCal[this.index] : null;
    this.job = { result, seriesAt, chosenCal, pins, previous, series: [], paths: [], highest: result.ceilingAt * 1.15 };
    this.svg.closest('section')?.setAttribute('aria-busy', 'true');
  }

  // Whether a drawing is under way.
  get drawing() {
    return this.job !== null;
  }

  // Goes on with the drawing until `until` (performance.now()), one
  // table at least; true once the chart is drawn.
  step(until) {
    const job = this.job;
    if (!job) return true;
    const { tables } = job.result;
    // First each table's values, for the scale, which every line shares.
    do {
      if (job.series.length < tables.length) {
        const s = job.seriesAt(job.series.length);
        job.series.push(s);
        job.highest = Math.max(job.highest, highestOf(s));
        if (job.series.length === tables.length) {
          for (const pin of job.pins) for (const pinned of pin.series) job.highest = Math.max(job.highest, highestOf(pinned));
          this.scale(job);
        }
      } else if (job.paths.length < tables.length) {
        const s = job.series[job.paths.length];
        const columns = sameValues(s.thicknessCal, job.columns.thicknessCal) ? job.columns : columnsOf(s.thicknessCal, job);
        job.paths.push([pathOf(columns, s.nblSts, job.y), pathOf(columns, s.nblActual, job.y)]);
      } else {
        this.finish(job);
        return true;
      }
    } while (performance.now() < until);
    return false;
  }

  // The scale from the highest value of all lines, and where each plate
  // falls across the chart.
  scale(job) {
    const ceiling = job.result.ceilingAt;
    const width = this.width;
    const height = this.heightFor(width);
    const first = job.series[0].thicknessCal;
    const lowCal = first[0];
    const highCal = first[first.length - 1] > lowCal ? first[first.length - 1] : lowCal + 0.001;
    // Far above the ceiling the lines leave the chart: the region that
    // matters stays readable.
    const top = Math.min(job.highest * 1.05, 2 * ceiling);
    const plotWidth = width - MARGIN.left - MARGIN.right;
    const plotHeight = height - MARGIN.top - MARGIN.bottom;
    Object.assign(job, {
      width, height, lowCal, highCal, top, plotWidth, plotHeight,
      x: (cal) => MARGIN.left + ((cal - lowCal) / (highCal - lowCal)) * plotWidth,
      y: (nbl) => MARGIN.top + plotHeight - (nbl / top) * plotHeight,
    });
    job.columns = columnsOf(first, job);
  }

  // The drawing made: it replaces the one shown.
  finish(job) {
    const { result, series, chosenCal, pins, previous, width, height, lowCal, highCal, top, plotWidth, plotHeight, x, y } = job;
    const { tables, keys, unitTexts } = result;
    const ceiling = result.ceilingAt;
    const first = series[0].thicknessCal;
    const chosen = chosenCal === null || !Number.isFinite(chosenCal) || chosenCal < lowCal || chosenCal > highCal
      ? -1 : nearestIndex(first, chosenCal);
    this.job = null;
    this.svg.closest('section')?.removeAttribute('aria-busy');
    this.data = { tables, series, keys, unitTexts, x, y, lowCal, highCal, chosen, height, plotWidth };
    this.svg.setAttribute('viewBox', `0 0 ${width} ${height}`);

    const parts = [element('title', {}, 'NBL against plate thickness')];
    const defs = element('defs');
    const clip = element('clipPath', { id: 'plot-area' });
    clip.append(element('rect', { x: MARGIN.left, y: MARGIN.top, width: plotWidth, height: plotHeight }));
    defs.append(clip);
    parts.push(defs);
    const axes = element('g', { class: 'grid' });
    for (const tick of ticks(lowCal, highCal, Math.max(3, Math.round(plotWidth / 70)))) {
      axes.append(element('line', { x1: x(tick.value), x2: x(tick.value), y1: MARGIN.top,
        y2: MARGIN.top + plotHeight }));
      axes.append(element('text', { x: x(tick.value), y: height - MARGIN.bottom + 16,
        'text-anchor': 'middle', class: 'tick' }, tick.label));
    }
    for (const tick of ticks(0, top, Math.max(3, Math.round(plotHeight / 45)))) {
      axes.append(element('line', { x1: MARGIN.left, x2: width - MARGIN.right,
        y1: y(tick.value), y2: y(tick.value) }));
      axes.append(element('text', { x: MARGIN.left - 5, y: y(tick.value) + 4,
        'text-anchor': 'end', class: 'tick' }, tick.label));
    }
    axes.append(element('text', { x: MARGIN.left + plotWidth / 2, y: height - 5,
      'text-anchor': 'middle', class: 'axis-label' }, 'Plate thickness (calibers)'));
    axes.append(element('text', { x: 13, y: MARGIN.top + plotHeight / 2, class: 'axis-label',
      'text-anchor': 'middle', transform: `rotate(-90 13 ${MARGIN.top + plotHeight / 2})` },
    `NBL (${unitTexts.velocity.symbol})`));
    parts.push(axes);

    const plot = element('g', { 'clip-path': 'url(#plot-area)' });
    plot.append(element('line', { class: 'ceiling', x1: MARGIN.left, x2: width - MARGIN.right,
      y1: y(ceiling), y2: y(ceiling) }));
    plot.append(element('text', { class: 'ceiling-label', x: width - MARGIN.right - 4,
      y: y(ceiling) - 5, 'text-anchor': 'end' }, `${result.ceiling} ${unitTexts.velocity.symbol} ceiling`));
    pins.forEach((pin, p) => {
      for (const s of pin.series) {
        const columns = columnsOf(s.thicknessCal, job);
        for (const [kind, values] of [['sts', s.nblSts], ['actual', s.nblActual]]) {
          plot.append(element('path', { class: `kept kept-${p % PIN_STYLES} ${kind}`, d: pathOf(columns, values, y) }));
        }
      }
    });
    tables.forEach((table, index) => {
      const colour = `series-${index % SERIES_COLOURS}`;
      if (table.shatterAt >= lowCal && table.shatterAt <= highCal) {
        plot.append(element('line', { class: `shatter ${colour}`, x1: x(table.shatterAt),
          x2: x(table.shatterAt), y1: MARGIN.top, y2: MARGIN.top + plotHeight }));
      }
      const [sts, actual] = job.paths[index];
      plot.append(element('path', { class: `sts ${colour}`, d: sts }));
      plot.append(element('path', { class: `actual ${colour}`, d: actual }));
    });
    this.chosenMark = element('g', { class: 'chosen' });
    if (chosen >= 0) this.chosenMark.append(...this.marks(chosen, 'chosen-line'));
    this.cursor = element('g', { class: 'cursor', visibility: 'hidden' });
    plot.append(this.chosenMark, this.cursor);
    parts.push(plot);
    this.svg.replaceChildren(...parts);
    this.drawLegend(result, pins);
    // A plate being read stays read across the update.
    if (previous !== null && previous >= lowCal && previous <= highCal) {
      this.show(nearestIndex(first, previous));
    } else {
      this.index = -1;
      this.cursor.setAttribute('visibility', 'hidden');
      this.readout.textContent = 'Point at the chart or touch it, or focus it and use the arrow keys, to read a plate.';
      this.onRead(false);
    }
  }

  drawLegend(result, pins) {
    const { tables, unitTexts } = result;
    const key = document.createElement('li');
    key.className = 'legend-key';
    key.innerHTML = '<span class="swatch actual"></span>';
    key.append('solid: NBL(Actual), your plate; ');
    key.insertAdjacentHTML('beforeend', '<span class="swatch sts"></span>');
    key.append('dashed: NBL(STS Default), STS with the default shatter thickness; ');
    key.insertAdjacentHTML('beforeend', '<span class="swatch shatter"></span>');
    key.append('dotted upright: shatter thickness at each obliquity');
    const items = tables.map((table, index) => {
      const item = document.createElement('li');
      item.className = `series-${index % SERIES_COLOURS}`;
      item.innerHTML = '<span class="swatch actual"></span><span class="swatch sts"></span>';
      item.append(`${table.obliquityDeg}°: shatter thickness ${table.shatterThicknessCal} cal`);
      item.title = `${table.shatterThickness} ${unitTexts.length.symbol}`;
      return item;
    });
    const kept = pins.map((pin, p) => {
      const item = document.createElement('li');
      item.className = `kept kept-${p % PIN_STYLES}`;
      item.innerHTML = '<span class="swatch actual"></span><span class="swatch sts"></span>';
      item.append(`Kept ${p + 1}: ${pin.label}`);
      return item;
    });
    this.legend.replaceChildren(key, ...items, ...kept);
  }

  pointAt(event) {
    if (!this.data || this.job) return;
    const box = this.svg.getBoundingClientRect();
    const cal = this.data.lowCal + ((event.clientX - box.left) / box.width * this.width - MARGIN.left) /
      this.data.plotWidth * (this.data.highCal - this.data.lowCal);
    this.show(nearestIndex(this.data.series[0].thicknessCal, cal));
  }

  key(event) {
    if (!this.data || this.job) return;
    const last = this.data.series[0].thicknessCal.length - 1;
    const moves = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1, PageUp: 10, PageDown: -10 };
    // The keys go on from the plate read, else from the report's plate.
    let index = this.index >= 0 ? this.index : Math.max(0, this.data.chosen);
    if (event.key in moves) index += moves[event.key];
    else if (event.key === 'Home') index = 0;
    else if (event.key === 'End') index = last;
    else if (event.key === 'Enter' || event.key === ' ') { event.preventDefault(); this.choose(); return; }
    else return;
    event.preventDefault();
    this.show(Math.max(0, Math.min(last, index)));
  }

  // Marks of plate `index`: an upright line and a dot on each NBL(Actual).
  marks(index, lineClass) {
    const { series, x, y, height } = this.data;
    const cal = series[0].thicknessCal[index];
    const marks = [element('line', { class: lineClass, x1: x(cal), x2: x(cal), y1: MARGIN.top,
      y2: height - MARGIN.bottom })];
    series.forEach((s, t) => {
      const value = s.nblActual[index];
      if (Number.isFinite(value)) {
        marks.push(element('circle', { class: `series-${t % SERIES_COLOURS}`,
          cx: x(s.thicknessCal[index]), cy: y(value), r: 4 }));
      }
    });
    return marks;
  }

  // Reads plate `index` of every obliquity's table.
  show(index) {
    if (this.job) return;
    const { tables, keys, unitTexts } = this.data;
    this.index = index;
    const column = (name) => keys.indexOf(name);
    const length = unitTexts.length.symbol;
    const velocity = unitTexts.velocity.symbol;
    const lines = [];
    let plateText = '';
    const rows = tables.map((table, t) => this.rowAt(t, index));
    if (rows.some((cells) => !cells)) return;
    tables.forEach((table, t) => {
      const cells = rows[t];
      plateText = `Plate ${cells[column('thickness_cal')]} cal = ${cells[column('thickness_in')]} ${length}`;
      if (t === 0) this.chosenText = cells[column('thickness_cal')];
      const above = cells[column('above_ceiling_actual')] === 'yes' ? ' (above the ceiling)' : '';
      const actual = cells[column('nbl_actual_fps')] || 'overflow';
      const sts = cells[column('nbl_sts_fps')] || 'overflow';
      lines.push(`${table.obliquityDeg}°: NBL(Actual) ${actual} ${velocity}${above}, ` +
        `NBL(STS Default) ${sts} ${velocity}`);
    });
    this.cursor.replaceChildren(...this.marks(index, 'cursor-line'));
    this.cursor.setAttribute('visibility', 'visible');
    this.readout.textContent = `${plateText}: ${lines.join('; ')}.`;
    this.onRead(true);
  }

  choose() {
    if (this.data && !this.job && this.index >= 0 && this.chosenText) this.onChoose(this.chosenText);
  }
}

// Where each plate falls across the chart, to half a pixel (`at`), its
// pixel column (`column`), or -1 for a plate left out: plates of 0
// calibers are not evaluated, and plates outside the chart's range are
// not drawn. Made once for the plates that every obliquity shares.
export function columnsOf(thicknessCal, { x, lowCal, highCal }) {
  const at = new Float64Array(thicknessCal.length);
  const column = new Int32Array(thicknessCal.length);
  for (let index = 0; index < thicknessCal.length; index++) {
    const cal = thicknessCal[index];
    if (cal === 0 || cal < lowCal || cal > highCal) {
      column[index] = -1;
      continue;
    }
    at[index] = Math.round(x(cal) * 2) / 2;
    column[index] = Math.round(at[index]);
  }
  return { thicknessCal, at, column };
}

function sameValues(a, b) {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let index = 0; index < a.length; index++) if (a[index] !== b[index]) return false;
  return true;
}

function highestOf(s) {
  let highest = -Infinity;
  for (const values of [s.nblActual, s.nblSts]) {
    for (const value of values) if (Number.isFinite(value) && value > highest) highest = value;
  }
  return highest;
}

// About one point per pixel: of the plates that fall in one pixel's
// column, the first, the lowest and the highest are drawn, in their order,
// so that no step of a line is lost. A value beyond single precision
// breaks a line. A column is kept as the indices of its points, so a
// line of 6,000 plates costs no allocation per plate.
export function pathOf({ at, column: columns }, values, y) {
  const parts = [];
  let pen = 'M';
  let column = NaN;
  let first = -1;
  let low = -1;
  let high = -1;
  let last = -1;
  const py = (index) => Math.round(y(values[index]) * 2) / 2;
  const point = (index) => {
    parts.push(`${pen}${at[index]} ${py(index)}`);
    pen = 'L';
  };
  const flush = () => {
    if (first < 0) return;
    // Within a pixel's height one point is enough; else the first, the
    // extremes and the last, each once, in the plates' order.
    if (py(low) - py(high) < 1) {
      point(first);
    } else {
      const lower = Math.min(low, high);
      const upper = Math.max(low, high);
      point(first);
      if (lower !== first) point(lower);
      if (upper !== lower) point(upper);
      if (last !== upper) point(last);
    }
    first = -1;
  };
  for (let index = 0; index < values.length; index++) {
    const pixel = columns[index];
    if (pixel < 0) continue;
    const value = values[index];
    if (!Number.isFinite(value)) { flush(); pen = 'M'; continue; }
    if (pixel !== column) { flush(); column = pixel; }
    if (first < 0) { first = low = high = index; }
    // Screen y grows downwards: the lowest value has the largest y.
    if (value < values[low]) low = index;
    if (value > values[high]) high = index;
    last = index;
  }
  flush();
  return parts.join('');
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
