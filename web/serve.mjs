// The page's static server, on the loopback address only: scripts/web.sh
// runs it for people, the browser test for itself. It reads the site's
// folder once at start, keeping each regular file (and the .br and .gz
// copies the build made of it) in memory by its path; a request is only
// ever looked up in that map, so no spelling of a path can reach a file
// outside the folder, and a symbolic link is never followed or served.
// Every answer carries the security headers; a file has an ETag (answered
// 304 when it matches), "no-cache" so the browser asks again each visit,
// and the compressed copy the browser accepts. Bad requests get 400, 404,
// 405 (with Allow), 408 or 431, and the server goes on serving.
// Usage: node web/serve.mjs SITE_DIR [PORT]; port 0 or none picks a free
// one. Prints "Serving http://127.0.0.1:PORT/" once it listens.
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync } from 'node:fs';
import { extname, join, resolve } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.wasm': 'application/wasm',
};

// The content-codings the build may have made, best first.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// Scripts, styles, images and the wasm from this origin only; nothing
// inline, no eval of scripts ('wasm-unsafe-eval' allows compiling the
// WebAssembly), no plugins, no framing by another page.
export const CONTENT_SECURITY_POLICY = "default-src 'self' 'wasm-unsafe-eval'; " +
  "object-src 'none'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

const SECURITY_HEADERS = {
  'Content-Security-Policy': CONTENT_SECURITY_POLICY,
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'no-referrer',
};

const ALLOWED_METHODS = 'GET, HEAD';

// How long a client may take: to send its headers, its whole request,
// and between two packets of a connection. Tests choose shorter ones.
const DEFAULT_TIMEOUT_MS = 10_000;

// The site's files by request path ("/index.html"). Hidden files, links
// and anything but regular files and folders are left out; a file's .br
// and .gz copies become its encodings, not paths of their own.
function readSite(root) {
  const files = new Map();
  const walk = (folder, prefix) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      if (entry.name.startsWith('.')) continue;
      const path = join(folder, entry.name);
      if (entry.isDirectory()) walk(path, `${prefix}${entry.name}/`);
      else if (entry.isFile()) files.set(`${prefix}${entry.name}`, readFileSync(path));
    }
  };
  walk(root, '/');
  const site = new Map();
  for (const [path, body] of files) {
    const [, suffix] = ENCODINGS.find(([, ending]) => path.endsWith(ending)) ?? [];
    if (suffix && files.has(path.slice(0, -suffix.length))) continue;
    const encoded = {};
    for (const [coding, ending] of ENCODINGS) {
      if (files.has(path + ending)) encoded[coding] = files.get(path + ending);
    }
    const hash = createHash('sha256').update(body).digest('base64url').slice(0, 22);
    site.set(path, {
      body, encoded, etag: `W/"${hash}"`,
      type: TYPES[extname(path)] ?? 'application/octet-stream',
    });
  }
  return site;
}

function answer(response, status, headers = {}, body = '') {
  const text = typeof body === 'string' ? Buffer.from(body) : body;
  response.writeHead(status, { ...SECURITY_HEADERS, 'Content-Length': text.length, ...headers });
  response.end(response.req.method === 'HEAD' ? undefined : text);
}

function plain(response, status, message, headers = {}) {
  answer(response, status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers }, `${message}\n`);
}

// The file a request target names, or a status and message. Only
// origin-form targets ("/path?query") are taken; the path is decoded once.
function lookUp(site, target) {
  if (!target.startsWith('/')) return { status: 400, message: 'bad request target' };
  let path;
  try {
    path = decodeURIComponent(target.replace(/[?#].*$/s, ''));
  } catch {
    return { status: 400, message: 'bad percent-encoding in the path' };
  }
  if (path.includes('\0')) return { status: 400, message: 'NUL in the path' };
  const file = site.get(path.endsWith('/') ? `${path}index.html` : path);
  return file ? { file } : { status: 404, message: 'not found' };
}

function acceptedCoding(file, acceptEncoding = '') {
  const accepted = new Set(acceptEncoding.split(',').map((part) => {
    const [coding, ...parameters] = part.trim().toLowerCase().split(';');
    return parameters.some((p) => /^\s*q\s*=\s*0(\.0*)?\s*$/.test(p)) ? '' : coding.trim();
  }));
  return ENCODINGS.map(([coding]) => coding).find((coding) => accepted.has(coding) && file.encoded[coding]);
}

function handle(site, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    plain(response, 405, 'only GET and HEAD are served', { Allow: ALLOWED_METHODS });
    return;
  }
  const { file, status, message } = lookUp(site, request.url);
  if (!file) {
    plain(response, status, message);
    return;
  }
  const headers = { 'Cache-Control': 'no-cache', ETag: file.etag, Vary: 'Accept-Encoding' };
  const tags = (request.headers['if-none-match'] ?? '').split(',').map((tag) => tag.trim());
  if (tags.includes(file.etag) || tags.includes('*')) {
    response.writeHead(304, { ...SECURITY_HEADERS, ...headers });
    response.end();
    return;
  }
  const coding = acceptedCoding(file, request.headers['accept-encoding']);
  if (coding) headers['Content-Encoding'] = coding;
  answer(response, 200, { ...headers, 'Content-Type': file.type }, coding ? file.encoded[coding] : file.body);
}

// An answer written straight to the connection, which is then closed:
// for what never becomes a request object.
function answerRaw(socket, status, reason, extra = '') {
  if (!socket.writable) {
    socket.destroy();
    return;
  }
  const body = `${reason.toLowerCase()}\n`;
  const headers = Object.entries(SECURITY_HEADERS).map(([name, value]) => `${name}: ${value}\r\n`).join('');
  socket.end(`HTTP/1.1 ${status} ${reason}\r\n${headers}${extra}` +
    `Content-Type: text/plain; charset=utf-8\r\nContent-Length: ${body.length}\r\n` +
    `Connection: close\r\n\r\n${body}`);
}

// A request the parser refused.
function refuse(error, socket) {
  if (error.code === 'ECONNRESET') {
    socket.destroy();
    return;
  }
  const [status, reason, extra] = {
    HPE_HEADER_OVERFLOW: [431, 'Request Header Fields Too Large'],
    ERR_HTTP_REQUEST_TIMEOUT: [408, 'Request Timeout'],
    HPE_INVALID_METHOD: [405, 'Method Not Allowed', `Allow: ${ALLOWED_METHODS}\r\n`],
  }[error.code] ?? [400, 'Bad Request'];
  answerRaw(socket, status, reason, extra);
}

// Resolves to {server, url} once it listens on 127.0.0.1; rejects with
// the listening error (EADDRINUSE when the port is taken).
export function serveSite(siteDir, port = 0, { timeoutMs = DEFAULT_TIMEOUT_MS } = {}) {
  const site = readSite(resolve(siteDir));
  const server = createServer({
    headersTimeout: timeoutMs,
    requestTimeout: timeoutMs,
    connectionsCheckingInterval: Math.min(1000, timeoutMs / 2),
    // Answered by the handler with the security headers rather than by
    // node without them; no answer depends on the Host.
    requireHostHeader: false,
  }, (request, response) => {
    try {
      handle(site, request, response);
    } catch (error) {
      if (!response.headersSent) plain(response, 500, 'internal error');
      else response.destroy(error);
    }
  });
  // A connection that stays silent past its request's time is dropped,
  // after the request's timeout has had its chance to answer 408.
  server.setTimeout(2 * timeoutMs);
  server.on('clientError', refuse);
  // CONNECT never reaches the request handler.
  server.on('connect', (request, socket) =>
    answerRaw(socket, 405, 'Method Not Allowed', `Allow: ${ALLOWED_METHODS}\r\n`));
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', fail);
      done({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

async function main(args) {
  const [siteDir, portText = '0'] = args;
  if (!siteDir || args.length > 2) {
    console.error('usage: node web/serve.mjs SITE_DIR [PORT]');
    return 2;
  }
  if (!/^\d{1,5}$/.test(portText) || Number(portText) > 65535) {
    console.error(`web/serve.mjs: port '${portText}' is not a port number (accepted: 0 to 65535)`);
    return 2;
  }
  const port = Number(portText);
  let served;
  try {
    served = await serveSite(siteDir, port, { timeoutMs: Number(process.env.NBL_SERVE_TIMEOUT_MS) ||
      DEFAULT_TIMEOUT_MS });
  } catch (error) {
    const reason = {
      EADDRINUSE: `port ${port} on 127.0.0.1 is already in use; choose another with --port`,
      EACCES: `port ${port} on 127.0.0.1 needs more privileges; choose one above 1023`,
      ENOENT: `the site's folder '${siteDir}' does not exist; scripts/web.sh builds it`,
      ENOTDIR: `'${siteDir}' is not a folder`,
    }[error.code] ?? error.message;
    console.error(`web/serve.mjs: cannot serve: ${reason}`);
    return 1;
  }
  const { server, url } = served;
  // A clean end on Ctrl-C or a stop: open connections are closed too. The
  // handlers are in place before the address is printed, so a stop sent
  // as soon as it is read is never taken by the default action.
  const stopped = new Promise((done) => {
    for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, done);
  });
  console.log(`Serving ${url}`);
  await stopped;
  server.close();
  server.closeAllConnections();
  console.log('Stopped serving.');
  return 0;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  process.exitCode = await main(process.argv.slice(2));
}
