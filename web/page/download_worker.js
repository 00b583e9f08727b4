// Builds the page's CSV and JSON downloads away from the page's thread:
// the module, instantiated here from the page's compiled WebAssembly,
// writes nbl-table's output for the fields a table at a time, and each
// block it writes is posted to the page as it comes, so the page neither
// waits nor holds the whole text in the module's memory.
import loadCalculator from './calculator.mjs';

let loaded = null;

function load(wasm) {
  loaded ??= loadCalculator({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
      return {};
    },
  });
  return loaded;
}

// {id, wasm, fields, format} in; {id, chunk} per block, then {id, done, written}.
self.addEventListener('message', async (event) => {
  const { id, wasm, fields, format } = event.data;
  const module = await load(wasm);
  const written = module.writeDownload(fields, format, (view) => {
    const chunk = view.slice();
    self.postMessage({ id, chunk }, [chunk.buffer]);
  });
  self.postMessage({ id, done: true, written });
});
