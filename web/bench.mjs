// Frame rate and load time of the browser build in headless Chromium (software WebGL), beside
// the desktop build's on the current X display. A measurement, not a test: prints the figures.
//
//   node web/bench.mjs BUILD_WEB_DIR DESKTOP_ZAPRA
import { spawn, execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveFolder, launchBrowser, sleep, waitFor } from './browser.mjs';

const [webArg, desktopArg] = process.argv.slice(2);
if (!webArg || !desktopArg) {
  console.error('usage: node web/bench.mjs BUILD_WEB_DIR DESKTOP_ZAPRA');
  process.exit(2);
}
const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const fpsOf = (caption) => Number((/FPS: (\d+)/.exec(caption) || [])[1] || NaN);

// Milliseconds to the running program, then the caption's frame rate after each few seconds
// in the menu and in a bomb round.
async function browserFigures() {
  const server = await serveFolder(path.resolve(webArg));
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 660 });
    const start = Date.now();
    await page.goto(`${server.url}/`);
    await waitFor(page, () => window.zapraStarted === true, 120000);
    const loadMs = Date.now() - start;
    await sleep(5000);
    const menuFps = fpsOf(await page.title());
    await page.keyboard.press('Enter');
    await sleep(5000);
    const roundFps = fpsOf(await page.title());
    return { loadMs, menuFps, roundFps };
  } finally {
    await browser.close();
    server.close();
  }
}

async function desktopFigures() {
  const start = Date.now();
  const game = spawn(path.resolve(desktopArg), [], { cwd: repoRoot, stdio: 'ignore',
                                                    env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  try {
    const window = execFileSync('xdotool', ['search', '--sync', '--name', 'Zapra|FPS']).toString().split('\n')[0];
    const loadMs = Date.now() - start;
    await sleep(5000);
    const menuFps = fpsOf(execFileSync('xdotool', ['getwindowname', window]).toString());
    execFileSync('xdotool', ['key', '--window', window, 'Return']);
    await sleep(5000);
    const roundFps = fpsOf(execFileSync('xdotool', ['getwindowname', window]).toString());
    return { loadMs, menuFps, roundFps };
  } finally {
    game.kill('SIGTERM');
  }
}

const web = await browserFigures();
const desktop = await desktopFigures();
console.log('                 load (ms)  menu (FPS)  round (FPS)');
for (const [name, f] of [['browser', web], ['desktop', desktop]])
  console.log(`${name.padEnd(16)} ${String(f.loadMs).padStart(9)}  ${String(f.menuFps).padStart(10)}  ${String(f.roundFps).padStart(11)}`);
