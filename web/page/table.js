// The table of plates: the rows of nbl-table, one page of them at a time,
// every cell as the module writes it for the CSV. The downloads carry
// every row; the page shows PAGE_ROWS so that a table of 30,000 plates
// costs no more to show than one of fifty.

const PAGE_ROWS = 50;

// A count with its thousands grouped ("30,000"), without waking the
// browser's locale data, which costs a first load several milliseconds.
export function countText(count) {
  return String(count).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
}

export class PlateTable {
  constructor(container) {
    this.container = container;
    this.page = 0;
    this.source = null;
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
    scroller.className = 'table-scroll';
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
  }

  // Nothing computed: the note instead of the table.
  clear(note) {
    this.source = null;
    this.note.textContent = note;
    this.note.hidden = false;
    this.scroller.hidden = true;
    this.caption.textContent = '';
    this.head.replaceChildren();
    this.body.replaceChildren();
    this.position.textContent = '';
    for (const button of Object.values(this.buttons)) button.disabled = true;
  }

  // `source`: {header, rowCount, rows(first, count)}; the page turned to
  // stays while it exists.
  show(source) {
    const headerChanged = !this.source || this.source.header.join() !== source.header.join();
    this.source = source;
    this.note.hidden = true;
    this.scroller.hidden = false;
    this.caption.textContent = `${countText(source.rowCount)} plates, ` +
      'the same rows as nbl-table and the downloads';
    if (headerChanged) {
      const row = document.createElement('tr');
      for (const name of source.header) {
        const cell = document.createElement('th');
        cell.scope = 'col';
        // Break long names at their underscores.
        cell.innerHTML = name.split('_').join('_<wbr>');
        row.append(cell);
      }
      this.head.replaceChildren(row);
    }
    this.page = Math.min(this.page, this.lastPage());
    this.render();
  }

  lastPage() {
    return Math.max(0, Math.ceil(this.source.rowCount / PAGE_ROWS) - 1);
  }

  turn(name) {
    if (!this.source) return;
    const pages = { first: 0, previous: this.page - 1, next: this.page + 1, last: this.lastPage() };
    this.page = Math.max(0, Math.min(this.lastPage(), pages[name]));
    this.render();
  }

  render() {
    const focusInPager = this.nav.contains(document.activeElement);
    const first = this.page * PAGE_ROWS;
    const rows = this.source.rows(first, PAGE_ROWS);
    const lines = rows.map((cells) => {
      const line = document.createElement('tr');
      for (const text of cells) {
        const cell = document.createElement('td');
        cell.textContent = text;
        line.append(cell);
      }
      return line;
    });
    this.body.replaceChildren(...lines);
    const count = this.source.rowCount;
    this.position.textContent = `Rows ${countText(first + 1)}–` +
      `${countText(first + rows.length)} of ${countText(count)}`;
    this.buttons.first.disabled = this.buttons.previous.disabled = this.page === 0;
    this.buttons.next.disabled = this.buttons.last.disabled = this.page === this.lastPage();
    // A button that has just turned to the first or last page is disabled;
    // the keyboard's focus stays in the pager instead of leaving the page.
    if (focusInPager && !this.nav.contains(document.activeElement)) this.position.focus();
    if (focusInPager && document.activeElement?.disabled) this.position.focus();
  }
}
