// Frame rate and load time of the browser build in headless Chromium (software WebGL), beside
// the desktop build's on the current X display. A measurement, not a test: prints the figures.
//
//   node web/bench.mjs BUILD_WEB_DIR DESKTOP_ZAPRA [RUNS]     (web/bench.sh builds both and runs it)
//
// Load: from asking for the page to its first frame drawn (the desktop: from starting the
// program to its window on the display). Frame rate: frames drawn over 5 seconds in the menu,
// then in a bomb round just started; the page's figures also give its main thread's busy time
// per frame. Every figure is the median of RUNS runs (default 3).
import { spawn, execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveFolder, launchBrowser, sleep, waitFor } from './browser.mjs';

const seconds = 5;
const [webArg, desktopArg, runsArg] = process.argv.slice(2);
if (!webArg || !desktopArg) {
  console.error('usage: node web/bench.mjs BUILD_WEB_DIR DESKTOP_ZAPRA [RUNS]');
  process.exit(2);
}
const runs = Number(runsArg || 3);
const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const fpsOf = (caption) => Number((/FPS: (\d+)/.exec(caption) || [])[1] || NaN);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Frames per second the page draws over `seconds`, from its own frame counter, and the time its
// main thread was busy per frame (the browser draws at most one frame per display refresh, so
// the frame rate alone hides how much of a frame is left over).
async function pageFigures(page, cdp) {
  const frames = () => page.evaluate(() => window.zapraFrames);
  const busySeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
                                   .find((m) => m.name === 'TaskDuration').value;
  const start = await frames(), startBusy = await busySeconds(), startMs = Date.now();
  await sleep(seconds * 1000);
  const drawn = await frames() - start;
  return { fps: drawn * 1000 / (Date.now() - startMs), busyMs: (await busySeconds() - startBusy) * 1000 / drawn };
}

async function browserFigures(server, browser) {
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: 800, height: 660 });
    const start = Date.now();
    await page.goto(`${server.url}/`);
    await waitFor(page, () => window.zapraFrames >= 1, 120000);
    const loadMs = Date.now() - start;
    const cdp = await page.target().createCDPSession();
    await cdp.send('Performance.enable');
    const menu = await pageFigures(page, cdp);
    await page.keyboard.press('Enter');
    const round = await pageFigures(page, cdp);
    return { loadMs, menuFps: menu.fps, roundFps: round.fps, menuMs: menu.busyMs, roundMs: round.busyMs };
  } finally {
    await page.close();
  }
}

// The desktop build: to its window (mapped once the first frame is about to be drawn), then
// the frame rate its caption shows after `seconds` in the menu and in a round.
async function desktopFigures() {
  const start = Date.now();
  const game = spawn(path.resolve(desktopArg), [], { cwd: repoRoot, stdio: 'ignore',
                                                    env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  try {
    const window = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--name', '.'])
                     .toString().split('\n')[0];
    const loadMs = Date.now() - start;
    await sleep(seconds * 1000);
    const menuFps = fpsOf(execFileSync('xdotool', ['getwindowname', window]).toString());
    execFileSync('xdotool', ['key', '--window', window, 'Return']);
    await sleep(seconds * 1000);
    const roundFps = fpsOf(execFileSync('xdotool', ['getwindowname', window]).toString());
    return { loadMs, menuFps, roundFps };
  } finally {
    game.kill('SIGTERM');
    await new Promise((resolve) => game.once('exit', resolve));
  }
}

const figures = { browser: [], desktop: [] };
const server = await serveFolder(path.resolve(webArg));
const browser = await launchBrowser();
try {
  for (let run = 0; run < runs; ++run) {
    figures.browser.push(await browserFigures(server, browser));
    figures.desktop.push(await desktopFigures());
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`median of ${runs} runs    load (ms)  menu (FPS)  round (FPS)  menu (ms/frame)  round (ms/frame)`);
for (const [name, list] of Object.entries(figures)) {
  const m = (key, digits, width) => {
    const value = median(list.map((f) => f[key]));
    return (value === undefined ? '-' : value.toFixed(digits)).padStart(width);
  };
  console.log(`${name.padEnd(20)} ${m('loadMs', 0, 9)}  ${m('menuFps', 1, 10)}  ${m('roundFps', 1, 11)}  ` +
              `${m('menuMs', 1, 15)}  ${m('roundMs', 1, 16)}`);
}
console.log('ms/frame: how long the page\'s main thread was busy per frame drawn');
