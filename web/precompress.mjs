// Writes the compressed copies the server sends to browsers that accept
// them: beside each text file and the wasm of the built site, FILE.br
// (brotli at its best quality) and FILE.gz (gzip at level 9), each only
// where it is smaller than the file. Run by the build after the site's
// files are in place. Usage: node web/precompress.mjs SITE_DIR
import { readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const COMPRESSED_TYPES = new Set(['.html', '.js', '.mjs', '.css', '.json', '.svg', '.wasm']);

const CODINGS = [
  ['.br', (bytes) => brotliCompressSync(bytes, { params: {
    [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
    [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
  } })],
  ['.gz', (bytes) => gzipSync(bytes, { level: 9 })],
];

function precompress(folder) {
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) precompress(path);
    if (!entry.isFile() || !COMPRESSED_TYPES.has(extname(entry.name))) continue;
    const bytes = readFileSync(path);
    for (const [ending, compress] of CODINGS) {
      const compressed = compress(bytes);
      if (compressed.length < bytes.length) writeFileSync(path + ending, compressed);
      else rmSync(path + ending, { force: true });
    }
  }
}

const [siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node web/precompress.mjs SITE_DIR');
  process.exit(2);
}
precompress(siteDir);
