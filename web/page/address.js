//# allFunctionsCalledOnLoad
// The page's inputs in its address: the query keys are nbl-table's option
// names without the dashes, with the same value syntax, so that
// ?nose=tapered&obliquity=0,30&thickness=0:2:0.01&velocity=1500&units=metric
// and `nbl-table --nose tapered --obliquity 0,30 --thickness 0:2:0.01
// --velocity 1500 --units metric` say the same thing. `plate` chooses the
// report's plate in calibers, `plate-in` (`plate-mm` in metric) as a
// length, as nbl-table's options of those names take it; `pin`, given up to three times, is a shot kept for
// comparison: its own keys and values as in the address, each value
// encoded, joined by `;` (pin=nose=full;diameter=4;weight=20;...). Values
// are carried as text, never as numbers.

const SIMPLE_KEYS = [
  'nose', 'units', 'diameter', 'weight', 'quality', 'density', 'shatter', 'obliquity',
];

export const MAX_PINS = 3;

// The thickness value's parts as given: FROM, TO and STEP, the rest of a
// longer value kept in STEP so that nothing typed is lost. A shorter value
// leaves the later fields empty, and their messages say what they want.
function thicknessParts(text) {
  const parts = text.split(':');
  return [parts[0], parts[1] ?? '', parts.slice(2).join(':')];
}

// The thickness value of the fields: FROM:TO:STEP, without the trailing
// empty parts, so that a partial value from the address is written back
// as it was given.
function thicknessText(fields) {
  const parts = [fields.from ?? '', fields.to ?? '', fields.step ?? ''];
  while (parts.length > 1 && parts[parts.length - 1] === '') parts.pop();
  return parts.join(':');
}

function fieldsFrom(query, defaults) {
  const fields = { ...defaults };
  for (const key of [...SIMPLE_KEYS, 'velocity', 'plate']) {
    if (query.has(key)) fields[key] = query.get(key);
  }
  if (query.has('thickness')) {
    [fields.from, fields.to, fields.step] = thicknessParts(query.get('thickness'));
  }
  // The report's plate as a length, in the units of the fields.
  for (const key of ['plate-in', 'plate-mm']) {
    if (query.has(key) && !query.has('plate')) {
      fields.plate = query.get(key);
      fields.plateunit = 'length';
    }
  }
  return fields;
}

// The fields the address gives; a key it lacks keeps `defaults`' text.
export function fieldsFromAddress(search, defaults) {
  return fieldsFrom(new URLSearchParams(search), defaults);
}

// The thickness value as the address gave it, when it is not three parts:
// the page says so beside the fields.
export function partialThickness(search) {
  const query = new URLSearchParams(search);
  if (!query.has('thickness')) return null;
  const text = query.get('thickness');
  return text.split(':').length === 3 ? null : text;
}

function encoded(text) {
  return encodeURIComponent(text).replace(/%2C/gi, ',').replace(/%3A/gi, ':');
}

function pairsOf(fields) {
  const pairs = SIMPLE_KEYS.map((key) => [key, fields[key]]);
  pairs.push(['thickness', thicknessText(fields)]);
  const plateKey = fields.plateunit !== 'length' ? 'plate' : fields.units === 'metric' ? 'plate-mm' : 'plate-in';
  pairs.push(['velocity', fields.velocity], [plateKey, fields.plate]);
  return pairs.map(([key, value]) => `${key}=${encoded(value ?? '')}`);
}

// A kept shot as the value of one `pin` key.
export function pinText(fields) {
  return pairsOf(fields).join(';');
}

// The kept shots of the address, each filled from `defaultsOf(nose, units)`.
export function pinsFromAddress(search, defaultsOf) {
  const pins = [];
  for (const text of new URLSearchParams(search).getAll('pin').slice(0, MAX_PINS)) {
    const query = new URLSearchParams(text.split(';').join('&'));
    pins.push(fieldsFrom(query, defaultsOf(query.get('nose') ?? 'full', query.get('units') ?? 'english')));
  }
  return pins;
}

// The query for `fields` and the kept shots `pins`, every key written.
export function addressOf(fields, pins = []) {
  const pairs = pairsOf(fields);
  // A pin's own escapes survive the query's decoding.
  for (const pin of pins) pairs.push(`pin=${pinText(pin).replace(/%/g, '%25')}`);
  return '?' + pairs.join('&');
}
