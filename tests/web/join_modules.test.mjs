// The build step that joins the page's modules into one main.js, under
// node on small modules of its own: the joined file runs as the modules
// did (each module's names its own, each run once and before those that
// import it, renamed imports, imports of other files kept), and a form
// it cannot join, or modules that import each other, stop it with the
// file and line rather than writing a script that would break in a
// browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const joiner = fileURLToPath(new URL('../../web/join_modules.mjs', import.meta.url));

// Writes the modules into a folder of their own, joins entry.js with the
// joined ones and gives the joiner's answer, then removes the folder.
async function joined(files, joinedNames, run) {
  const folder = mkdtempSync(join(tmpdir(), 'nbl-join-'));
  try {
    for (const [name, text] of Object.entries(files)) writeFileSync(join(folder, name), text);
    const out = join(folder, 'out.mjs');
    const answer = spawnSync(process.execPath, [joiner, out, join(folder, 'entry.js'),
      ...joinedNames.map((name) => join(folder, name))], { encoding: 'utf8' });
    return await run(answer, out);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test('the joined file runs as its modules did', async () => {
  const files = {
    'entry.js': [
      '//# allFunctionsCalledOnLoad',
      // b.js, which imports a.js, first: a.js still runs first.
      "import {",
      "  label,",
      "} from './b.js';",
      "import { twice, LIMIT as limit } from './a.js';",
      "import { kept } from './kept.js';",
      'const order = globalThis.joinOrder;',
      'export const answer = { doubled: twice(21), limit, label: label(), kept, order: [...order] };',
    ].join('\n'),
    'a.js': [
      '//# allFunctionsCalledOnLoad',
      "(globalThis.joinOrder ??= []).push('a');",
      'const hidden = 2;',
      'export const LIMIT = 3;',
      'export function twice(value) { return hidden * value; }',
    ].join('\n'),
    'b.js': [
      "import { LIMIT } from './a.js';",
      "globalThis.joinOrder.push('b');",
      // The same name as a.js's own: each module keeps its own.
      'const hidden = "b";',
      'export class Label { }',
      'export function label() { return `${hidden}${LIMIT}`; }',
    ].join('\n'),
    'kept.js': 'export const kept = "kept";\n',
  };
  await joined(files, ['b.js', 'a.js'], async (answer, out) => {
    assert.equal(answer.status, 0, answer.stderr);
    const { answer: value } = await import(pathToFileURL(out).href);
    assert.deepEqual(value, { doubled: 42, limit: 3, label: 'b3', kept: 'kept', order: ['a', 'b'] });
  });
});

test('stops on what it cannot join, naming the file and line', async (t) => {
  const cases = [
    { name: 'a default import', a: 'export const x = 1;', entry: "import x from './a.js';", says: /entry\.js:1: cannot join the import of "x"/ },
    { name: 'a namespace import', a: 'export const x = 1;', entry: "import * as a from './a.js';", says: /entry\.js:1: cannot join the import of "\* as a"/ },
    { name: 'an export list', a: '//# allFunctionsCalledOnLoad\nconst x = 1;\nexport { x };',
      entry: "import {\n  x,\n} from './a.js';", says: /a\.js:3: cannot join this export/ },
    { name: 'a side-effect import', a: 'export const x = 1;', entry: "import {\n  x,\n} from './a.js';\nimport './a.js';",
      says: /entry\.js:4: cannot join this import/ },
    { name: 'a default export', a: 'export default 1;', entry: "import { x } from './a.js';", says: /a\.js:1: cannot join this export/ },
    { name: 'a bad name', a: 'export const x = 1;', entry: "import { x-y } from './a.js';", says: /cannot join the import of "x-y"/ },
    { name: 'modules that import each other', a: "import { y } from './entry.js';\nexport const x = 1;",
      entry: "import { x } from './a.js';\nexport const y = 2;", joinedNames: ['a.js', 'entry.js'],
      says: /modules import each other: entry\.js -> a\.js -> entry\.js/ },
    { name: 'a missing module', entry: "import { x } from './a.js';", says: /^join_modules: ENOENT/ },
  ];
  for (const row of cases) {
    await t.test(row.name, () => joined({ 'entry.js': row.entry, ...(row.a ? { 'a.js': row.a } : {}) },
      row.joinedNames ?? ['a.js'], (answer, out) => {
        assert.equal(answer.status, 1, `${row.name}: ${answer.stderr}`);
        assert.match(answer.stderr, row.says, row.name);
        assert.equal(existsSync(out), false, `${row.name}: nothing written`);
      }));
  }
});
