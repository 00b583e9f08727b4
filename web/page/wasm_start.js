// Starts compiling the calculator's WebAssembly while it streams in, as
// early as the page can: this module runs before the page's script and
// its imports, which instantiate the compiled module (main.js).
export const compiledWasm = typeof WebAssembly === 'object' && WebAssembly.compileStreaming
  ? WebAssembly.compileStreaming(fetch('calculator.wasm', { credentials: 'same-origin' }))
  : Promise.reject(new Error('this browser has no WebAssembly'));
let compiled = null;
// Looked at by main.js; this keeps an early failure from counting as unhandled.
compiledWasm.then((wasm) => { compiled = wasm; }, () => {});

// The compiled module if it is in by now, else null.
export function compiledNow() {
  return compiled;
}
