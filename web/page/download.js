// The page's CSV and JSON downloads, built in pieces: a worker
// (download_worker.js) runs nbl-table's writer for the fields and posts
// each block as it is written; the blocks gather into a Blob, folded
// into one every FOLD_BYTES so the page's own memory holds little more
// than that however long the table. The page stays free to scroll and
// type meanwhile. The bytes are nbl-table's, in its order.

const FOLD_BYTES = 4 << 20;

export class Downloads {
  // `wasm`: the compiled module (a promise of it), shared with the worker.
  constructor(wasm) {
    this.wasm = wasm;
    this.worker = null;
    this.jobs = new Map();
    this.nextId = 1;
  }

  // A Blob of nbl-table's output for `fields` in `format`, or null when
  // a field is bad; `progress(bytes)` follows the blocks as they come.
  async build(fields, format, type, progress = () => {}) {
    const wasm = await this.wasm;
    if (!this.worker) {
      this.worker = new Worker(new URL('./download_worker.js', import.meta.url), { type: 'module' });
      this.worker.addEventListener('message', (event) => this.receive(event.data));
    }
    const id = this.nextId++;
    return new Promise((done) => {
      this.jobs.set(id, { parts: [], held: 0, bytes: 0, type, progress, done });
      this.worker.postMessage({ id, wasm, fields, format });
    });
  }

  receive({ id, chunk, done, written }) {
    const job = this.jobs.get(id);
    if (!job) return;
    if (chunk) {
      job.parts.push(chunk);
      job.held += chunk.length;
      job.bytes += chunk.length;
      if (job.held >= FOLD_BYTES) {
        job.parts = [new Blob(job.parts)];
        job.held = 0;
      }
      job.progress(job.bytes);
      return;
    }
    if (done) {
      this.jobs.delete(id);
      job.done(written ? new Blob(job.parts, { type: job.type }) : null);
    }
  }
}
