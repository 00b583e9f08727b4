// The page's fields: their texts by address key, filled from and read
// into plain objects, the material choice that fills the density, the
// nose's default shatter thickness, the English/metric choice that
// rewrites the fields in the other units, and the marking of bad values
// with the module's messages. It never judges or converts a value
// itself: the module checks every field by nbl-table's rules and writes
// every number.

// The address keys, which are also the fields' names, in page order.
export const FIELD_KEYS = [
  'nose', 'units', 'diameter', 'weight', 'quality', 'density', 'shatter', 'obliquity',
  'from', 'to', 'step', 'velocity', 'plate',
];

const CHOICE_KEYS = ['nose', 'units'];
const TEXT_KEYS = FIELD_KEYS.filter((key) => !CHOICE_KEYS.includes(key));

export function readFields(form) {
  const fields = {};
  // A choice no radio offers is kept as given, so its message can name it.
  for (const key of CHOICE_KEYS) fields[key] = form.elements[key].value || form.dataset[key] || '';
  for (const key of TEXT_KEYS) fields[key] = form.elements[key].value;
  // The report's plate in calibers, or as a length in the units shown.
  fields.plateunit = form.elements.plateunit.value;
  return fields;
}

export class Fields {
  // `module` gives the defaults, the materials, the unit texts and the
  // conversion; `onEdit(kind, field)` is called after every change, with
  // 'input' while typing and 'change' when a value is settled.
  constructor(form, module, onEdit) {
    this.form = form;
    this.module = module;
    const { material, density, shatter } = form.elements;
    // The page offers the module's noses, in its order, and no other.
    this.noses = module.noses();
    const offered = [...form.querySelectorAll('input[name="nose"]')].map((radio) => radio.value);
    const computed = this.noses.map(({ key }) => key);
    if (offered.join() !== computed.join()) {
      throw new Error(`The page offers the noses ${offered.join(', ')}, the module ${computed.join(', ')}.`);
    }
    form.querySelector('#shatter-hint').textContent = 'Default ' + this.noses
      .map(({ key, name }) => `${module.defaultShatter(key)} for the ${name} nose`).join(', ') + '.';
    form.addEventListener('input', (event) => {
      const target = event.target;
      if (target === material) {
        if (material.value !== 'other') density.value = material.value;
        else density.focus();
      } else if (target === density) {
        this.showMaterial();
      } else if (target.name === 'nose') {
        // A shatter thickness left at the old nose's default follows the nose.
        if (shatter.value === module.defaultShatter(this.shown.nose)) {
          shatter.value = module.defaultShatter(target.value);
        }
      } else if (target.name === 'units') {
        // The same values, written in the other units.
        this.write(module.fieldsIn({ ...readFields(form), units: this.shown.units }, target.value));
      }
      this.shown = readFields(form);
      onEdit('input', target);
    });
    form.addEventListener('change', (event) => onEdit('change', event.target));
    // Enter in a field settles it without leaving the page.
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      onEdit('change');
    });
  }

  // The name of the nose that `key` selects ("full flat"); undefined for
  // a word the module has no nose for.
  noseName(key) {
    return this.noses.find((nose) => nose.key === key)?.name;
  }

  write(fields) {
    const form = this.form;
    for (const key of CHOICE_KEYS) {
      for (const radio of form.querySelectorAll(`input[name="${key}"]`)) {
        radio.checked = radio.value === fields[key];
      }
      form.dataset[key] = fields[key];
    }
    for (const key of TEXT_KEYS) form.elements[key].value = fields[key] ?? '';
    form.elements.plateunit.value = fields.plateunit === 'length' ? 'length' : 'cal';
    this.showUnits(fields.units);
    this.shown = readFields(form);
  }

  // The unit words beside the fields and the materials' densities, in
  // `units` (English when the units field is bad).
  showUnits(units) {
    const texts = this.module.unitTexts(units);
    for (const span of this.form.querySelectorAll('[data-unit]')) {
      span.textContent = `(${texts[span.dataset.unit].words})`;
    }
    this.form.querySelector('#plateunit-length').textContent = `in ${texts.length.words}`;
    const material = this.form.elements.material;
    const other = material.querySelector('option[value="other"]');
    const options = this.module.materials(units).map(({ name, density }) => {
      const option = document.createElement('option');
      option.value = density;
      option.textContent = `${name} (${density} ${texts.density.symbol})`;
      return option;
    });
    material.replaceChildren(...options, other);
    this.showMaterial();
  }

  // The material whose density is exactly the density's text, else Other.
  showMaterial() {
    const material = this.form.elements.material;
    const density = this.form.elements.density.value;
    const preset = [...material.options].find((option) => option.value === density);
    material.value = preset ? preset.value : 'other';
  }

  // Marks each field named in `messages` and clears every other.
  showMessages(messages) {
    const byKey = new Map(messages.map((entry) => [entry.field, entry.message]));
    for (const key of FIELD_KEYS) {
      const message = byKey.get(key) ?? '';
      const shown = this.form.querySelector(`#${key}-message`);
      if (shown.textContent === message) continue;
      shown.textContent = message;
      const control = CHOICE_KEYS.includes(key) ? this.form.querySelector(`#${key}`) : this.form.elements[key];
      if (message) control.setAttribute('aria-invalid', 'true');
      else control.removeAttribute('aria-invalid');
    }
  }
}
