// Starts scripts/web/serve.py on a free loopback port for a browser check, and stops it again.
//   const server = await startServer('build-web');
//   ... server.url is "http://127.0.0.1:PORT/" ...
//   server.close();
import { spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const kServeScript = join(dirname(fileURLToPath(import.meta.url)), 'serve.py');

export function startServer(root, { timeoutMs = 10000 } = {}) {
  const child = spawn('python3', [kServeScript, root, '--port', '0', '--quiet'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const stop = () => child.kill();
  process.once('exit', stop);
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => {
      stop();
      reject(new Error(`serve.py did not start within ${timeoutMs} ms`));
    }, timeoutMs);
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`serve.py exited (${code}) before serving`));
    });
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const match = output.match(/ at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (!match) return;
      clearTimeout(timer);
      resolve({
        url: match[1],
        close() {
          process.removeListener('exit', stop);
          stop();
        },
      });
    });
  });
}
