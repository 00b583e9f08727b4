// Joins the page's script and the page's own modules it imports into one
// file, so that a cold load asks for one script where it asked for one a
// module. Each joined module runs once, in import order, inside a
// function of its own (its names stay its own), and hands its exports to
// the modules that import them; imports of any other file (the glue, the
// module that starts the WebAssembly's compile) stay imports. Only the
// forms the page uses are taken: `import { a, b as c } from './m.js';`
// and `export function|class|const|let NAME`; any other import or export
// of a joined module stops the build with its file and line.
// Usage: node web/join_modules.mjs OUT ENTRY MODULE...
import { readFileSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';

const COMPILE_HINT = '//# allFunctionsCalledOnLoad';
const IMPORT = /^import\s+([^;]*?)\s*from\s*'\.\/([^']+)';[ \t]*$/gm;
const EXPORT = /^export (?:async )?(?:function\*? ?|class |const |let )([A-Za-z_$][\w$]*)/gm;

class JoinError extends Error {}

function lineOf(text, index) {
  return text.slice(0, index).split('\n').length;
}

// The imported names of `a, b as c` as the destructuring `a, b: c`.
function bindingsOf(list, where) {
  return list.split(',').map((item) => item.trim()).filter(Boolean).map((item) => {
    const match = /^([A-Za-z_$][\w$]*)(?:\s+as\s+([A-Za-z_$][\w$]*))?$/.exec(item);
    if (!match) throw new JoinError(`${where}: cannot join the import of "${item}"`);
    return match[2] ? `${match[1]}: ${match[2]}` : match[1];
  }).join(', ');
}

// One module's text with its joined imports made local and, unless it is
// the entry, its exports collected; `kept` gathers the imports that stay.
function rewrite(file, text, joined, kept, isEntry) {
  const name = basename(file);
  const body = text.replace(IMPORT, (line, clause, target) => {
    if (!joined.has(target)) {
      kept.add(line.trim());
      return '\n'.repeat(line.split('\n').length - 1);
    }
    const where = `${name}:${lineOf(text, text.indexOf(line))}`;
    const list = /^\{([^}]*)\}$/.exec(clause);
    if (!list) throw new JoinError(`${where}: cannot join the import of "${clause}"`);
    // As many lines as the import had, so that later lines keep their numbers.
    return `const { ${bindingsOf(list[1], where)} } = ${variableOf(target)};` + '\n'.repeat(line.split('\n').length - 1);
  });
  // The entry's own exports stay as they are: it is still a module.
  const exports = [];
  const plain = isEntry ? body : body.replace(EXPORT, (declaration, exported) => {
    exports.push(exported);
    return declaration.slice('export '.length);
  });
  const stray = (isEntry ? /^[ \t]*(import)\b(?!\s*[(.])/m : /^[ \t]*(import|export)\b(?!\s*[(.])/m).exec(plain);
  if (stray) throw new JoinError(`${name}:${lineOf(plain, stray.index)}: cannot join this ${stray[1]}`);
  if (isEntry) return plain;
  return `const ${variableOf(name)} = (() => {\n${plain.trimEnd()}\nreturn { ${exports.join(', ')} };\n})();\n`;
}

function variableOf(file) {
  return `joined_${file.replace(/\.m?js$/, '').replace(/[^\w$]/g, '_')}`;
}

// The joined modules in an order that puts each after those it imports.
function importOrder(entry, sources, joined) {
  const order = [];
  const state = new Map();
  const visit = (name, chain) => {
    if (state.get(name) === 'done') return;
    if (state.get(name) === 'visiting') throw new JoinError(`modules import each other: ${[...chain, name].join(' -> ')}`);
    state.set(name, 'visiting');
    for (const [, , target] of sources.get(name).matchAll(IMPORT)) {
      if (joined.has(target)) visit(target, [...chain, name]);
    }
    state.set(name, 'done');
    if (name !== entry) order.push(name);
  };
  visit(entry, []);
  return order;
}

function joinModules(out, entryPath, modulePaths) {
  const folder = dirname(entryPath);
  const entry = basename(entryPath);
  const joined = new Set(modulePaths.map((path) => basename(path)));
  const sources = new Map([entry, ...joined].map((name) => [name, readFileSync(join(folder, name), 'utf8')
    .split('\n').map((line) => (line.trim() === COMPILE_HINT ? '' : line)).join('\n')]));
  const kept = new Set();
  const parts = importOrder(entry, sources, joined).map((name) => `// ${name}\n` +
    rewrite(name, sources.get(name), joined, kept, false));
  const main = rewrite(entry, sources.get(entry), joined, kept, true);
  writeFileSync(out, [COMPILE_HINT, ...kept, ...parts, `// ${entry}`, main].join('\n'));
}

const [out, entry, ...modules] = process.argv.slice(2);
if (!out || !entry) {
  console.error('usage: node web/join_modules.mjs OUT ENTRY MODULE...');
  process.exit(2);
}
try {
  joinModules(out, entry, modules);
} catch (error) {
  if (!(error instanceof JoinError) && error.code !== 'ENOENT') throw error;
  console.error(`join_modules: ${error.message}`);
  process.exit(1);
}
