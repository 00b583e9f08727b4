//# allFunctionsCalledOnLoad
// Shots kept for comparison: up to MAX_PINS sets of fields, each computed
// by a calculator of its own (written in the units shown, so its curves
// share the chart's axes) and kept until the set or the units change. A
// list of shots read from a pasted CSV joins them here, through add(),
// each under its name when the list gives one.
import { MAX_PINS } from './address.js';

export class KeptShots {
  // `module` makes the calculators and converts units; `onChange()` is
  // called after a shot is added or removed.
  constructor(module, container, onChange) {
    this.module = module;
    this.container = container;
    this.onChange = onChange;
    this.shots = [];  // {fields, label, calculator, units, result, series}
  }

  get fields() {
    return this.shots.map((shot) => shot.fields);
  }

  get full() {
    return this.shots.length >= MAX_PINS;
  }

  // Replaces every kept shot by `list` (from the address).
  set(list) {
    for (const shot of this.shots) shot.calculator.delete();
    this.shots = list.slice(0, MAX_PINS).map((fields) => this.made(fields));
    this.showList();
  }

  // `name`: the shot's label instead of its figures.
  add(fields, name = '') {
    if (this.full) return false;
    this.shots.push(this.made({ ...fields }, name));
    this.showList();
    this.onChange();
    return true;
  }

  remove(index) {
    const [shot] = this.shots.splice(index, 1);
    shot?.calculator.delete();
    this.showList();
    this.onChange();
  }

  made(fields, name = '') {
    const units = this.module.unitTexts(fields.units);
    const label = name || `${fields.nose === 'tapered' ? 'tapered' : 'full'} flat, ${fields.diameter} ${units.length.symbol}, ` +
      `${fields.weight} ${units.mass.symbol}, quality ${fields.quality}, at ${fields.obliquity}°`;
    return { fields, label, calculator: new this.module.Calculator(), units: null, result: null, series: [] };
  }

  // Each shot computed in `units`, once for each change of units.
  computed(units) {
    for (const shot of this.shots) {
      if (shot.units === units) continue;
      shot.units = units;
      const fields = shot.fields.units === units ? shot.fields : this.module.fieldsIn(shot.fields, units);
      shot.result = shot.calculator.update(fields);
      shot.series = shot.result.computed ? shot.result.tables.map((table, index) => shot.calculator.series(index)) : [];
    }
    return this.shots;
  }

  showList() {
    this.container.hidden = this.shots.length === 0;
    const heading = document.createElement('p');
    heading.className = 'kept-heading';
    heading.textContent = `Kept for comparison (${this.shots.length} of ${MAX_PINS}):`;
    const list = document.createElement('ul');
    this.shots.forEach((shot, index) => {
      const item = document.createElement('li');
      item.className = `kept kept-${index}`;
      item.append(`Kept ${index + 1}: ${shot.label} `);
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = 'Remove';
      button.setAttribute('aria-label', `Remove kept shot ${index + 1}`);
      button.addEventListener('click', () => this.remove(index));
      item.append(button);
      list.append(item);
    });
    this.container.replaceChildren(heading, list);
  }
}
