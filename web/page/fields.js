// The page's fields: their texts by address key, filled from and read
// into plain objects, the material choice that fills the density, the
// nose's default shatter thickness, and the marking of bad values with
// the module's messages. It never judges a value itself: the module
// checks every field by the dialogue's rules.

// The address keys, which are also the fields' names, in page order.
export const FIELD_KEYS = [
  'nose', 'diameter', 'weight', 'quality', 'density', 'shatter', 'obliquity',
  'from', 'to', 'step', 'velocity', 'plate',
];

const TEXT_KEYS = FIELD_KEYS.filter((key) => key !== 'nose');

export function readFields(form) {
  // A nose no radio offers is kept as given, so its message can name it.
  const fields = { nose: form.elements.nose.value || form.dataset.givenNose || '' };
  for (const key of TEXT_KEYS) fields[key] = form.elements[key].value;
  return fields;
}

export function writeFields(form, fields) {
  // A nose the page does not offer leaves no radio checked; the module's
  // message then says what is accepted.
  for (const radio of form.querySelectorAll('input[name="nose"]')) {
    radio.checked = radio.value === fields.nose;
  }
  form.dataset.givenNose = fields.nose;
  for (const key of TEXT_KEYS) form.elements[key].value = fields[key] ?? '';
  showMaterialOf(form);
}

// The material whose density is exactly the density's text, else Other.
function showMaterialOf(form) {
  const material = form.elements.material;
  const density = form.elements.density.value;
  const preset = [...material.options].find((option) => option.value === density);
  material.value = preset ? preset.value : 'other';
}

// Marks each field named in `messages` and clears every other.
export function showMessages(form, messages) {
  const byKey = new Map(messages.map((entry) => [entry.field, entry.message]));
  for (const key of FIELD_KEYS) {
    const message = byKey.get(key) ?? '';
    form.querySelector(`#${key}-message`).textContent = message;
    const control = key === 'nose' ? form.querySelector('#nose') : form.elements[key];
    if (message) control.setAttribute('aria-invalid', 'true');
    else control.removeAttribute('aria-invalid');
  }
}

// Wires the behaviour between fields. `defaultShatter(nose)` is the
// module's default text for a nose; `onEdit(kind)` is called after every
// change, with 'input' while typing and 'change' when a value is settled.
export function connectFields(form, defaultShatter, onEdit) {
  const material = form.elements.material;
  const density = form.elements.density;
  const shatter = form.elements.shatter;
  const hint = form.querySelector('#shatter-hint');
  hint.textContent = `Default ${defaultShatter('full')} for the full flat nose, ` +
    `${defaultShatter('tapered')} for the tapered flat nose.`;

  let nose = form.elements.nose.value;
  form.addEventListener('input', (event) => {
    if (event.target === material) {
      if (material.value !== 'other') density.value = material.value;
      else density.focus();
    } else if (event.target === density) {
      showMaterialOf(form);
    } else if (event.target.name === 'nose') {
      // A shatter thickness left at the old nose's default follows the nose.
      if (shatter.value === defaultShatter(nose)) {
        shatter.value = defaultShatter(event.target.value);
      }
      nose = event.target.value;
    }
    onEdit('input');
  });
  form.addEventListener('change', () => onEdit('change'));
  // Enter in a field settles it without leaving the page.
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    onEdit('change');
  });
  return {
    filled() { nose = form.elements.nose.value; },
  };
}
