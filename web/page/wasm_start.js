// Starts compiling the calculator's WebAssembly while it streams in, as
// early as the page can: this module runs before the page's script and
// its imports, which instantiate the compiled module (main.js).
export const compiledWasm = typeof WebAssembly === 'object' && WebAssembly.compileStreaming
  ? WebAssembly.compileStreaming(fetch('calculator.wasm', { credentials: 'same-origin' }))
  : Promise.reject(new Error('this browser has no WebAssembly'));
// Looked at by main.js; this keeps an early failure from counting as unhandled.
compiledWasm.catch(() => {});
