// The nbl-table command line that says what a set of the page's fields
// says, written independently of the module, as the README's address rule
// gives it: each key is an option's name, with the same value syntax.
export function argumentsOf(fields) {
  const args = ['--nose', fields.nose];
  if (fields.units !== 'english') args.push('--units', fields.units);
  for (const key of ['diameter', 'weight', 'quality', 'density', 'shatter', 'obliquity']) {
    args.push(`--${key}`, fields[key]);
  }
  args.push('--thickness', `${fields.from}:${fields.to}:${fields.step}`);
  if (fields.velocity) args.push('--velocity', fields.velocity);
  return args;
}
