// The page's inputs in its address: the query keys are nbl-table's option
// names without the dashes, with the same value syntax, so that
// ?nose=tapered&obliquity=0,30&thickness=0:2:0.01&velocity=1500&units=metric
// and `nbl-table --nose tapered --obliquity 0,30 --thickness 0:2:0.01
// --velocity 1500 --units metric` say the same thing. `plate` chooses the
// report's plate. Values are carried as text, never as numbers.

const SIMPLE_KEYS = [
  'nose', 'units', 'diameter', 'weight', 'quality', 'density', 'shatter', 'obliquity',
];

// The fields the address gives; a key it lacks keeps `defaults`' text.
export function fieldsFromAddress(search, defaults) {
  const query = new URLSearchParams(search);
  const fields = { ...defaults };
  for (const key of [...SIMPLE_KEYS, 'velocity', 'plate']) {
    if (query.has(key)) fields[key] = query.get(key);
  }
  if (query.has('thickness')) {
    const parts = query.get('thickness').split(':');
    // Anything but three parts is shown whole in FROM, whose message then
    // says what is accepted.
    [fields.from, fields.to, fields.step] = parts.length === 3 ? parts : [parts.join(':'), '', ''];
  }
  return fields;
}

function encoded(text) {
  return encodeURIComponent(text).replace(/%2C/gi, ',').replace(/%3A/gi, ':');
}

// The query for `fields`, every key written.
export function addressOf(fields) {
  const pairs = SIMPLE_KEYS.map((key) => [key, fields[key]]);
  pairs.push(['thickness', `${fields.from}:${fields.to}:${fields.step}`]);
  pairs.push(['velocity', fields.velocity], ['plate', fields.plate]);
  return '?' + pairs.map(([key, value]) => `${key}=${encoded(value ?? '')}`).join('&');
}
