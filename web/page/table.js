//# allFunctionsCalledOnLoad
// The table of plates for people: headings in words with their units,
// yes and no for the flags, every cell the module's text as the page
// shows it (metric figures to the English figures' places), one
// obliquity or all, the main columns unless every one is asked for, the
// header row and the thickness column fixed while the table scrolls. The
// page shows PAGE_ROWS rows at a time, so a table of 30,000 plates costs
// no more to show than one of fifty; printing shows every row, with the
// header repeated on each page. A first table may be made in two steps,
// the rows a view can hold first and the rest of the page after. The
// downloads keep nbl-table's bytes and its column names.

const PAGE_ROWS = 50;

// Each column by its English name: its heading, the kind of its unit
// (unit texts' key, or the unit itself) and whether it is a main one.
const COLUMNS = {
  thickness_cal: ['Plate', 'cal', true],
  obliquity_deg: ['Obliquity', '°', true],
  thickness_in: ['Plate', 'length', true],
  nbl_actual_fps: ['NBL(Actual)', 'velocity', true],
  nbl_sts_fps: ['NBL(STS Default)', 'velocity', true],
  shattered: ['Shot shattered', '', true],
  sts_shattered: ['Shattered on STS', '', true],
  above_ceiling_actual: ['NBL(Actual) above the ceiling', '', false],
  above_ceiling_sts: ['NBL(STS Default) above the ceiling', '', false],
  energy_density_ftlb_per_in3: ['Energy density', 'energyDensity', false],
  energy_density_cos2_ftlb_per_in3: ['Energy density × cos²(obliquity)', 'energyDensity', false],
  hole: ['Hole', '', true],
  exit_angle_deg: ['Exit angle', '°', false],
  plug_weight_lb: ['Plug weight', 'mass', false],
  plug_velocity_fps: ['Plug velocity', 'velocity', false],
  projectile_velocity_fps: ['Projectile velocity after', 'velocity', true],
};

// A count with its thousands grouped ("30,000"), without waking the
// browser's locale data, which costs a first load several milliseconds.
export function countText(count) {
  return String(count).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
}

// "NBL(Actual), ft/s" for column `key` in the units shown.
export function headingOf(key, unitTexts) {
  const [words, unit] = COLUMNS[key] ?? [key, ''];
  const symbol = unit in unitTexts ? unitTexts[unit].symbol : unit;
  return symbol ? `${words}, ${symbol}` : words;
}

export class PlateTable {
  constructor(container, obliquityChoice, allColumns) {
    this.container = container;
    this.page = 0;
    this.source = null;
    this.firstLines = Infinity;
    this.obliquityChoice = obliquityChoice;
    this.allColumns = allColumns;
    const nav = document.createElement('nav');
    nav.className = 'pager';
    nav.setAttribute('aria-label', 'Pages of the table');
    this.buttons = {};
    for (const [name, text] of [['first', 'First'], ['previous', 'Previous'], ['next', 'Next'], ['last', 'Last']]) {
      const button = document.createElement('button');
      button.type = 'button';
      button.id = `table-${name}`;
      button.textContent = text;
      button.addEventListener('click', () => this.turn(name));
      this.buttons[name] = button;
    }
    this.position = document.createElement('span');
    this.position.id = 'table-position';
    this.position.tabIndex = -1;
    this.position.setAttribute('aria-live', 'polite');
    nav.append(this.buttons.first, this.buttons.previous, this.position, this.buttons.next, this.buttons.last);
    this.table = document.createElement('table');
    this.table.id = 'plates-table';
    this.caption = document.createElement('caption');
    this.head = document.createElement('thead');
    this.body = document.createElement('tbody');
    this.table.append(this.caption, this.head, this.body);
    const scroller = document.createElement('div');
    scroller.className = 'table-scroll plates-scroll';
    scroller.tabIndex = 0;
    scroller.setAttribute('role', 'region');
    scroller.setAttribute('aria-label', 'Table of plates, scrollable');
    scroller.append(this.table);
    this.note = document.createElement('p');
    this.note.className = 'note';
    this.note.hidden = true;
    container.replaceChildren(nav, this.note, scroller);
    this.nav = nav;
    this.scroller = scroller;
    this.lines = [];
    obliquityChoice.addEventListener('change', () => { this.page = 0; this.refresh(); });
    allColumns.addEventListener('change', () => this.showColumns());
    this.showColumns();
  }

  showColumns() {
    this.table.classList.toggle('main-columns', !this.allColumns.checked);
  }

  // Nothing computed: the note instead of the table.
  clear(note) {
    this.source = null;
    this.note.textContent = note;
    this.note.hidden = false;
    this.scroller.hidden = true;
    this.caption.textContent = '';
    this.head.replaceChildren();
    this.headerKey = '';
    this.body.replaceChildren();
    this.lines = [];
    this.position.textContent = '';
    for (const button of Object.values(this.buttons)) button.disabled = true;
  }

  // `source`: {keys, unitTexts, tables: [{obliquityDeg, rowCount}],
  // rows(table, first, count)}; the page turned to stays while it exists.
  // With `firstLines`, no more rows than that are made now: complete()
  // makes the rest of the page.
  show(source, firstLines = Infinity) {
    this.source = source;
    this.firstLines = firstLines;
    this.note.hidden = true;
    this.scroller.hidden = false;
    // The page's order: the thickness first, fixed at the left.
    const order = source.keys.map((key, index) => index);
    const thickness = source.keys.indexOf('thickness_cal');
    order.splice(order.indexOf(thickness), 1);
    order.unshift(thickness);
    this.order = order;
    const headerKey = `${source.keys.join()}|${source.unitTexts.velocity.symbol}`;
    if (headerKey !== this.headerKey) {
      this.headerKey = headerKey;
      const row = document.createElement('tr');
      for (const index of order) {
        const key = source.keys[index];
        const cell = document.createElement('th');
        cell.scope = 'col';
        cell.dataset.key = key;
        cell.textContent = headingOf(key, source.unitTexts);
        if (!(COLUMNS[key]?.[2] ?? true)) cell.classList.add('extra');
        row.append(cell);
      }
      this.head.replaceChildren(row);
      this.body.replaceChildren();
      this.lines = [];
    }
    this.extraColumns = order.map((index) => !(COLUMNS[source.keys[index]]?.[2] ?? true));
    // The obliquity choice offers the tables computed.
    const choice = this.obliquityChoice;
    const wanted = source.tables.map((table) => table.obliquityDeg);
    const offered = [...choice.options].slice(1).map((option) => option.textContent.replace('°', ''));
    if (wanted.join() !== offered.join()) {
      const before = choice.value;
      choice.replaceChildren(new Option('All', 'all'), ...wanted.map((text, index) => new Option(`${text}°`, String(index))));
      choice.value = [...choice.options].some((option) => option.value === before) ? before : 'all';
    }
    this.refresh();
  }

  // The tables shown: the one chosen, or all.
  chosenTables() {
    const value = this.obliquityChoice.value;
    return value === 'all' ? this.source.tables.map((table, index) => index) : [Number(value)];
  }

  rowCount() {
    return this.chosenTables().reduce((sum, index) => sum + this.source.tables[index].rowCount, 0);
  }

  refresh() {
    if (!this.source) return;
    const all = this.obliquityChoice.value === 'all';
    this.table.classList.toggle('one-obliquity', !all);
    const count = this.rowCount();
    const obliquities = all ? `${this.source.tables.length === 1 ? '' : 'every obliquity, '}` :
      `${this.source.tables[Number(this.obliquityChoice.value)].obliquityDeg}°, `;
    this.caption.textContent = `${countText(count)} plates, ${obliquities}` +
      'the same rows as nbl-table and the downloads';
    this.page = Math.min(this.page, this.lastPage());
    this.render();
  }

  lastPage() {
    return Math.max(0, Math.ceil(this.rowCount() / PAGE_ROWS) - 1);
  }

  turn(name) {
    if (!this.source) return;
    const pages = { first: 0, previous: this.page - 1, next: this.page + 1, last: this.lastPage() };
    this.page = Math.max(0, Math.min(this.lastPage(), pages[name]));
    this.render();
  }

  // Rows first .. first + count - 1 of the tables shown.
  rows(first, count) {
    const rows = [];
    let start = first;
    for (const index of this.chosenTables()) {
      const size = this.source.tables[index].rowCount;
      if (start < size && rows.length < count) {
        rows.push(...this.source.rows(index, start, count - rows.length));
        start = 0;
      } else {
        start -= Math.min(start, size);
      }
    }
    return rows;
  }

  // The rows' cells written into rows kept from the last time, so that a
  // change rewrites only the texts that differ.
  fill(rows) {
    const width = this.order.length;
    while (this.lines.length < rows.length) {
      const line = document.createElement('tr');
      const cells = [];
      for (let column = 0; column < width; column++) {
        const cell = document.createElement(column === 0 ? 'th' : 'td');
        if (column === 0) cell.scope = 'row';
        if (this.extraColumns[column]) cell.className = 'extra';
        line.append(cell);
        cells.push(cell);
      }
      this.lines.push({ line, cells });
      this.body.append(line);
    }
    while (this.lines.length > rows.length) this.lines.pop().line.remove();
    rows.forEach((texts, r) => {
      const { cells } = this.lines[r];
      for (let column = 0; column < width; column++) {
        const text = texts[this.order[column]];
        if (cells[column].textContent !== text) cells[column].textContent = text;
      }
    });
  }

  // The rest of a page that show() made in part.
  complete() {
    if (this.firstLines === Infinity) return;
    this.firstLines = Infinity;
    if (this.source) this.render();
  }

  render() {
    const focusInPager = this.nav.contains(document.activeElement);
    const first = this.printing ? 0 : this.page * PAGE_ROWS;
    const count = this.rowCount();
    const shown = this.printing ? count : Math.min(PAGE_ROWS, count - first);
    // Rows already made are written again in full; only new ones wait.
    const made = Math.max(this.lines.length, Math.min(shown, this.firstLines));
    this.fill(this.rows(first, this.printing ? shown : made));
    this.position.textContent = `Rows ${countText(first + 1)}–` +
      `${countText(first + shown)} of ${countText(count)}`;
    this.buttons.first.disabled = this.buttons.previous.disabled = this.page === 0;
    this.buttons.next.disabled = this.buttons.last.disabled = this.page === this.lastPage();
    // A button that has just turned to the first or last page is disabled;
    // the keyboard's focus stays in the pager instead of leaving the page.
    if (focusInPager && !this.nav.contains(document.activeElement)) this.position.focus();
    if (focusInPager && document.activeElement?.disabled) this.position.focus();
  }

  // Every row of the tables shown while `printing`, else the page.
  print(printing) {
    this.printing = printing;
    if (this.source) this.render();
  }
}
