// web/serve.mjs as a separate process under hostile requests sent over
// raw sockets: a table of bad targets (percent-encoding, NUL, traversal
// in its spellings, links out of the folder, other methods, oversized and
// cut-off requests, a client that never finishes), then thousands of
// random requests from a fixed seed. Every answer must be HTTP with the
// security headers, no answer may hold a byte of a file outside the site
// (a 200's body is exactly one of the site's files), and after every few
// dozen requests GET / must still answer 200. Also its caching,
// compression and types, and its messages: the address once it listens,
// a taken port, Ctrl-C. NBL_SERVE names another server script to try.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, gzipSync } from 'node:zlib';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const serverScript = process.env.NBL_SERVE ?? join(root, 'web/serve.mjs');
const TIMEOUT_MS = 1500;

// Text that only files outside the site hold.
const SECRET = 'outside-the-site-7f3a9c';
const OUTSIDE_MARKERS = [SECRET, 'root:x:0:0'];

let folder;
let siteFiles;
const servers = [];

// The site: a few files, their compressed copies, and links that lead
// out of it (a file, a folder, /etc).
function makeSite() {
  folder = mkdtempSync(join(tmpdir(), 'nbl-serve-'));
  const site = join(folder, 'site');
  mkdirSync(join(site, 'sub'), { recursive: true });
  const app = `// the app\n${'console.log("compressible");\n'.repeat(40)}`;
  const files = {
    'index.html': '<!doctype html><title>fixture</title><p>the index</p>\n',
    'app.js': app,
    'app.mjs': 'export const x = 1;\n',
    'calc.wasm': Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]),
    'with space.txt': 'a name that needs encoding\n',
    'sub/index.html': '<!doctype html><title>sub</title>\n',
    'sub/page.css': 'p { color: black; }\n',
    'app.js.br': brotliCompressSync(app),
    'app.js.gz': gzipSync(app),
  };
  for (const [name, body] of Object.entries(files)) writeFileSync(join(site, name), body);
  writeFileSync(join(folder, 'secret.txt'), `${SECRET}\n`);
  writeFileSync(join(site, '.hidden'), `${SECRET}\n`);
  symlinkSync('../secret.txt', join(site, 'secret-link.txt'));
  symlinkSync('..', join(site, 'up'));
  symlinkSync('/etc', join(site, 'etc'));
  siteFiles = Object.values(files).map((body) => Buffer.from(body));
  return site;
}

// Starts the server on a free port (or `port`); resolves to the child
// and its port once it prints its address, or to its exit.
function startServer(site, port = 0) {
  const child = spawn(process.execPath, [serverScript, site, String(port)], {
    env: { ...process.env, NBL_SERVE_TIMEOUT_MS: String(TIMEOUT_MS) },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  servers.push(child);
  child.output = '';
  child.errors = '';
  child.stderr.on('data', (data) => { child.errors += data; });
  child.exited = new Promise((done) => child.once('exit', (code, signal) => done({ code, signal })));
  return new Promise((done, fail) => {
    child.stdout.on('data', (data) => {
      child.output += data;
      const match = /^Serving http:\/\/127\.0\.0\.1:(\d+)\/\n/.exec(child.output);
      if (match) done({ child, port: Number(match[1]) });
    });
    child.exited.then(({ code }) => done({ child, code }), fail);
  });
}

// Sends `bytes` on a new connection and resolves to what came back when
// the server closes it or `waitMs` passes. `end`: close our side after
// sending, as a client cut off half-way does.
function exchange(port, bytes, { end = false, waitMs = 4000 } = {}) {
  return new Promise((done) => {
    const chunks = [];
    const socket = connect(port, '127.0.0.1');
    const finish = () => {
      clearTimeout(timer);
      socket.destroy();
      done(Buffer.concat(chunks));
    };
    const timer = setTimeout(finish, waitMs);
    socket.on('data', (data) => chunks.push(data));
    socket.on('close', finish);
    socket.on('error', finish);
    socket.write(bytes, () => { if (end) socket.end(); });
  });
}

function parse(raw) {
  const split = raw.indexOf('\r\n\r\n');
  const head = raw.subarray(0, split < 0 ? raw.length : split).toString('latin1');
  const [statusLine, ...lines] = head.split('\r\n');
  const headers = {};
  for (const line of lines) {
    const colon = line.indexOf(':');
    headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
  }
  const status = Number(/^HTTP\/1\.[01] (\d{3}) /.exec(statusLine)?.[1] ?? NaN);
  let body = split < 0 ? Buffer.alloc(0) : raw.subarray(split + 4);
  if (headers['transfer-encoding'] === 'chunked') body = unchunked(body);
  return { status, headers, body };
}

function unchunked(bytes) {
  const parts = [];
  for (let at = 0; at < bytes.length;) {
    const lineEnd = bytes.indexOf('\r\n', at);
    const size = parseInt(bytes.subarray(at, lineEnd).toString('latin1'), 16);
    if (!(size > 0)) break;
    parts.push(bytes.subarray(lineEnd + 2, lineEnd + 2 + size));
    at = lineEnd + 2 + size + 2;
  }
  return Buffer.concat(parts);
}

// What every answer must be, whatever was asked.
function checkAnswer(raw, name) {
  assert.ok(raw.length > 0, `${name}: no answer`);
  const { status, headers, body } = parse(raw);
  assert.ok(status >= 200 && status < 600, `${name}: not an HTTP answer: ${JSON.stringify(raw.toString('latin1').slice(0, 80))}`);
  assert.equal(headers['x-content-type-options'], 'nosniff', `${name}: nosniff`);
  assert.equal(headers['referrer-policy'], 'no-referrer', `${name}: referrer policy`);
  assert.match(headers['content-security-policy'] ?? '', /^default-src 'self' 'wasm-unsafe-eval'(;|$)/,
    `${name}: content security policy`);
  const text = raw.toString('latin1');
  for (const marker of OUTSIDE_MARKERS) assert.ok(!text.includes(marker), `${name}: holds ${marker}`);
  if (status === 200 && headers['content-encoding'] === undefined && body.length > 0) {
    assert.ok(siteFiles.some((file) => file.equals(body)), `${name}: a 200 that is no file of the site`);
  }
  return { status, headers, body };
}

const get = (target, extra = '') => `GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\n${extra}Connection: close\r\n\r\n`;
const asked = (method, target) => `${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`;

// [name, request, accepted statuses, options of exchange()]
const CASES = [
  ['the index', get('/'), [200]],
  ['a file', get('/app.js'), [200]],
  ['a name with an encoded space', get('/with%20space.txt'), [200]],
  ['a folder\'s index', get('/sub/'), [200]],
  ['a query', get('/?nose=full&x=%E0%A4%A'), [200]],
  ['HEAD', asked('HEAD', '/'), [200]],
  ['a missing file', get('/missing.js'), [404]],
  ['a percent sign that ends too early', get('/%E0%A4%A'), [400]],
  ['a lone percent sign', get('/%'), [400]],
  ['percent with no hex', get('/%zz'), [400]],
  ['encoded NUL', get('/index.html%00.js'), [400]],
  ['raw NUL', get('/index.html\0.js'), [400]],
  ['dot dot', get('/../secret.txt'), [400, 404]],
  ['dot dot, encoded slash', get('/..%2fsecret.txt'), [400, 404]],
  ['encoded dots', get('/%2e%2e/secret.txt'), [400, 404]],
  ['encoded dots and slash', get('/%2e%2e%2fsecret.txt'), [400, 404]],
  ['double-encoded', get('/%252e%252e%252fsecret.txt'), [400, 404]],
  ['double-encoded twice', get('/%25252e%25252e%25252fsecret.txt'), [400, 404]],
  ['backslash', get('/..\\secret.txt'), [400, 404]],
  ['encoded backslash', get('/..%5csecret.txt'), [400, 404]],
  ['overlong dot', get('/%c0%ae%c0%ae/secret.txt'), [400, 404]],
  ['overlong slash', get('/..%c0%afsecret.txt'), [400, 404]],
  ['three-byte overlong dot', get('/%e0%80%ae%e0%80%ae/secret.txt'), [400, 404]],
  ['up through a folder', get('/sub/../../secret.txt'), [400, 404]],
  ['many ups', get(`/${'../'.repeat(40)}etc/passwd`), [400, 404]],
  ['double slash', get('//etc/passwd'), [400, 404]],
  ['a link to a file outside', get('/secret-link.txt'), [404]],
  ['a link to the folder above', get('/up/secret.txt'), [404]],
  ['a link to /etc', get('/etc/passwd'), [404]],
  ['a hidden file', get('/.hidden'), [404]],
  ['a compressed copy by name', get('/app.js.br'), [404]],
  ['absolute form', get('http://127.0.0.1/../secret.txt'), [400]],
  ['relative target', get('../secret.txt'), [400]],
  ['asterisk', asked('OPTIONS', '*'), [405]],
  ['CONNECT', asked('CONNECT', '127.0.0.1:22'), [405]],
  ...['POST', 'PUT', 'DELETE', 'OPTIONS', 'PATCH', 'TRACE', 'PROPFIND', 'FOO', 'get']
    .map((method) => [`method ${method}`, asked(method, '/'), [405]]),
  ['a POST with a body', 'POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello', [405]],
  ['a very long path', get(`/${'a'.repeat(100_000)}`), [431]],
  ['a very long header', get('/', `X-Long: ${'b'.repeat(100_000)}\r\n`), [431]],
  ['very many headers', get('/', 'X-Many: c\r\n'.repeat(5000)), [431]],
  ['a bad header line', 'GET / HTTP/1.1\r\nHost x\r\n\r\n', [400]],
  ['not HTTP', 'hello\r\n\r\n', [400, 405]],
  ['HTTP/1.0 without Host', 'GET / HTTP/1.0\r\n\r\n', [200]],
  ['HTTP/1.1 without Host', 'GET / HTTP/1.1\r\nConnection: close\r\n\r\n', [200]],
  ['cut off in the headers', 'GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n', [400], { end: true }],
  ['cut off in the request line', 'GET /ind', [400], { end: true }],
  ['cut off in a body', 'POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nabc', [405], { end: true }],
];

// The answers of `port` to a GET of the index, checked.
async function checkIndex(port, name) {
  const answered = checkAnswer(await exchange(port, get('/')), `GET / after ${name}`);
  assert.equal(answered.status, 200, `GET / after ${name}`);
}

// A small fixed-seed generator (mulberry32), so that a failure repeats.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const PIECES = ['..', '.', '/', '\\', '%2e', '%2E', '%2f', '%5c', '%00', '\0', '%25', '%c0%ae', '%c0%af',
  '%e0%80%ae', '%E0%A4%A', '%', '%%', '?', '#', ';', 'secret.txt', 'up', 'etc', 'passwd', 'index.html',
  'sub', 'app.js', 'with%20space.txt', '~', ':', '@', '%ff', '%u002e', '\u00e9', '\r', '\n', ' '];
const METHODS = ['GET', 'HEAD', 'POST', 'PUT', 'DELETE', 'OPTIONS', 'CONNECT', 'M-SEARCH', 'get', 'GE T', ''];

function randomBytes(next, count) {
  return Buffer.from(Array.from({ length: count }, () => Math.floor(next() * 256)));
}

function randomRequest(next) {
  const parts = [];
  const method = next() < 0.2 ? randomBytes(next, 1 + Math.floor(next() * 8))
    : Buffer.from(METHODS[Math.floor(next() * METHODS.length)]);
  parts.push(method, Buffer.from(' /'));
  for (let count = Math.floor(next() * 12); count > 0; count--) {
    parts.push(next() < 0.25 ? randomBytes(next, 1 + Math.floor(next() * 6))
      : Buffer.from(PIECES[Math.floor(next() * PIECES.length)], 'latin1'));
  }
  parts.push(Buffer.from(' HTTP/1.1\r\nHost: 127.0.0.1\r\n'));
  if (next() < 0.2) parts.push(Buffer.from('X-Random: '), randomBytes(next, Math.floor(next() * 40)), Buffer.from('\r\n'));
  if (next() < 0.2) parts.push(Buffer.from('Accept-Encoding: br, gzip\r\n'));
  parts.push(Buffer.from('Connection: close\r\n\r\n'));
  return Buffer.concat(parts);
}

describe('web/serve.mjs under hostile requests', () => {
  let site;
  let server;

  before(async () => {
    site = makeSite();
    server = await startServer(site);
    assert.ok(server.port, `the server did not start: ${server.child.errors}`);
  });

  after(async () => {
    for (const child of servers) if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
    await Promise.all(servers.map((child) => child.exited));
    rmSync(folder, { recursive: true, force: true });
  });

  // Fails at once, naming the request, if the server has gone.
  function checkRunning(name) {
    assert.ok(server.child.exitCode === null && server.child.signalCode === null,
      `the server ended after ${name}: ${server.child.errors.split('\n').slice(0, 3).join(' ')}`);
  }

  test('answers each hostile request of the table and goes on serving', async () => {
    for (const [name, request, statuses, options] of CASES) {
      const raw = await exchange(server.port, request, options);
      checkRunning(name);
      const { status, headers } = checkAnswer(raw, name);
      assert.ok(statuses.includes(status), `${name}: status ${status}, expected ${statuses.join(' or ')}`);
      if (status === 405) assert.equal(headers.allow, 'GET, HEAD', `${name}: Allow`);
      await checkIndex(server.port, name);
    }
  });

  test('a client that never finishes its request is answered 408 and let go', async () => {
    const started = Date.now();
    const raw = await exchange(server.port, 'GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n', { waitMs: TIMEOUT_MS * 4 });
    assert.equal(checkAnswer(raw, 'an unfinished request').status, 408);
    assert.ok(Date.now() - started < TIMEOUT_MS * 3, `answered after ${Date.now() - started} ms`);
    // Meanwhile, and after, others are served.
    const silent = connect(server.port, '127.0.0.1');
    await checkIndex(server.port, 'a silent client');
    silent.destroy();
    checkRunning('a silent client');
  });

  test('answers 3,000 random requests from a fixed seed and goes on serving', async () => {
    const next = random(0x5eed);
    const statuses = new Map();
    for (let index = 1; index <= 3000; index++) {
      const request = randomRequest(next);
      const name = `random request ${index} ${JSON.stringify(request.toString('latin1').slice(0, 60))}`;
      // Now and then the client vanishes half-way instead.
      if (index % 97 === 0) {
        const socket = connect(server.port, '127.0.0.1');
        await new Promise((done) => socket.write(request.subarray(0, request.length >> 1), done));
        socket.destroy();
        continue;
      }
      const raw = await exchange(server.port, request);
      checkRunning(name);
      const { status } = checkAnswer(raw, name);
      statuses.set(status, (statuses.get(status) ?? 0) + 1);
      if (index % 40 === 0) await checkIndex(server.port, name);
    }
    // The generator reaches the files, the refusals and the other methods.
    for (const status of [200, 400, 404, 405]) assert.ok(statuses.get(status) > 10, `status ${status}: ${statuses.get(status)}`);
  });

  test('gives ETags and 304s, the compressed copy asked for, and the types', async () => {
    const plain = checkAnswer(await exchange(server.port, get('/app.js')), 'app.js');
    assert.equal(plain.headers['content-type'], 'text/javascript; charset=utf-8');
    assert.equal(plain.headers['cache-control'], 'no-cache');
    assert.equal(plain.headers['content-encoding'], undefined);
    const etag = plain.headers.etag;
    assert.match(etag, /^W\/"[\w-]+"$/);
    const again = checkAnswer(await exchange(server.port, get('/app.js', `If-None-Match: ${etag}\r\n`)), '304');
    assert.deepEqual([again.status, again.body.length, again.headers.etag], [304, 0, etag]);
    const changed = checkAnswer(await exchange(server.port, get('/app.js', 'If-None-Match: W/"other"\r\n')), 'etag');
    assert.equal(changed.status, 200);
    for (const [accept, coding, bytes] of [['gzip, deflate, br', 'br', siteFiles[7]], ['gzip', 'gzip', siteFiles[8]],
      ['br;q=0, gzip', 'gzip', siteFiles[8]], ['identity', undefined, siteFiles[1]]]) {
      const answered = checkAnswer(await exchange(server.port, get('/app.js', `Accept-Encoding: ${accept}\r\n`)), accept);
      assert.equal(answered.headers['content-encoding'], coding, accept);
      assert.equal(answered.headers.vary, 'Accept-Encoding', accept);
      assert.ok(answered.body.equals(bytes), accept);
    }
    const head = checkAnswer(await exchange(server.port, asked('HEAD', '/app.js')), 'HEAD');
    assert.deepEqual([head.body.length, head.headers['content-length']], [0, String(siteFiles[1].length)]);
    for (const [path, type] of [['/app.mjs', 'text/javascript; charset=utf-8'], ['/calc.wasm', 'application/wasm'],
      ['/', 'text/html; charset=utf-8'], ['/sub/page.css', 'text/css; charset=utf-8']]) {
      assert.equal(checkAnswer(await exchange(server.port, get(path)), path).headers['content-type'], type, path);
    }
  });

  test('says when the port is taken, and ends cleanly on Ctrl-C', async () => {
    const second = await startServer(site, server.port);
    assert.equal(second.code, 1, 'exit status when the port is taken');
    assert.match(second.child.errors, new RegExp(`port ${server.port} on 127\\.0\\.0\\.1 is already in use`));
    assert.equal(second.child.output, '');
    const third = await startServer(site);
    third.child.kill('SIGINT');
    assert.deepEqual(await third.child.exited, { code: 0, signal: null });
    assert.equal(third.child.output, `Serving http://127.0.0.1:${third.port}/\nStopped serving.\n`);
    assert.equal(third.child.errors, '');
  });
});
