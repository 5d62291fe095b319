// The browser build played for real: the page is served from the build folder, loaded in the
// system's headless Chromium (software WebGL), compared with the desktop build's menu, and
// played with real key events: Return starts a bomb round, space held and released fires.
//
//   node web/test.mjs BUILD_WEB_DIR DESKTOP_ZAPRA [OUT_DIR]
//
// Needs a running X display (DISPLAY) for the desktop build and ImageMagick's `import` and
// `convert`. Prints "N passed, N failed" and exits non-zero on any failure; the screenshots it
// compared stay in OUT_DIR (default: a fresh folder under /tmp).
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveFolder, launchBrowser, sleep, waitFor } from './browser.mjs';

const width = 800, height = 600;
const [webDir, desktopZapra, outArg] = process.argv.slice(2);
if (!webDir || !desktopZapra) {
  console.error('usage: node web/test.mjs BUILD_WEB_DIR DESKTOP_ZAPRA [OUT_DIR]');
  process.exit(2);
}
const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const outDir = outArg || fs.mkdtempSync(path.join(os.tmpdir(), 'zapra-web-test-'));
fs.mkdirSync(outDir, { recursive: true });

// Raw RGB bytes of a PNG file (or of the X root window's top left corner), width x height.
function rgbOfPng(file) {
  return execFileSync('convert', [file, '-crop', `${width}x${height}+0+0`, '-depth', '8', 'rgb:-'],
                      { maxBuffer: 1 << 24 });
}

// Mean absolute channel difference of two pictures over a grid of 40 x 40 pixel cells: a
// moved or missing element shows as a cell far off, small colour shifts stay small.
function cellDifferences(a, b) {
  const cell = 40, cells = [];
  for (let cy = 0; cy < height; cy += cell)
    for (let cx = 0; cx < width; cx += cell) {
      let sum = 0;
      for (let y = cy; y < cy + cell; ++y)
        for (let x = cx; x < cx + cell; ++x)
          for (let c = 0; c < 3; ++c) {
            const i = (y * width + x) * 3 + c;
            sum += Math.abs(a[i] - b[i]);
          }
      cells.push(sum / (cell * cell * 3));
    }
  return cells;
}

// Pixels of a pure player colour (blue or red, the other channels dark) within the field,
// left or right of its middle: the HUD corners and the message bar are left out.
function playerPixels(rgb, channel, side) {
  let count = 0;
  const x0 = side === 'left' ? 0 : width / 2, x1 = side === 'left' ? width / 2 : width;
  for (let y = 30; y < 520; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * width + x) * 3;
      const strong = rgb[i + channel], others = rgb[i] + rgb[i + 1] + rgb[i + 2] - strong;
      if (strong > 110 && others < 70) ++count;
    }
  return count;
}

// Pixels that differ clearly between two pictures of the field.
function changedPixels(a, b) {
  let count = 0;
  for (let y = 30; y < 520; ++y)
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 3;
      if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 90) ++count;
    }
  return count;
}

// The desktop build's menu after `seconds`, captured from the X display it opened on.
async function desktopMenu(seconds) {
  const game = spawn(desktopZapra, [], { cwd: repoRoot, stdio: 'ignore',
                                         env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  try {
    await sleep(seconds * 1000);
    const file = path.join(outDir, 'desktop-menu.png');
    execFileSync('import', ['-window', 'root', '-crop', `${width}x${height}+0+0`, file]);
    return rgbOfPng(file);
  } finally {
    game.kill('SIGTERM');
  }
}

const results = [];
function check(name, ok, detail) {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}: ${detail}`);
}

const server = await serveFolder(webDir);
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.setViewport({ width, height: height + 60 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e.message || e)));
  await page.goto(`${server.url}/`);
  await waitFor(page, () => window.zapraStarted === true, 60000);
  await waitFor(page, () => /FPS/.test(document.title), 30000); // a second of frames drawn
  const canvasBox = await (await page.$('#canvas')).boundingBox();
  const clip = { x: canvasBox.x, y: canvasBox.y, width, height };
  const snap = async (name) => {
    const file = path.join(outDir, `${name}.png`);
    await page.screenshot({ path: file, clip });
    return rgbOfPng(file);
  };

  const webMenu = await snap('web-menu');
  const deskMenu = await desktopMenu(3);
  const cells = cellDifferences(webMenu, deskMenu);
  const worst = Math.max(...cells), mean = cells.reduce((s, d) => s + d, 0) / cells.length;
  check('the menu matches the desktop build', worst < 40 && mean < 6,
        `worst 40x40 cell differs by ${worst.toFixed(1)}/255, mean ${mean.toFixed(2)}/255`);
  check('the canvas is the window size', canvasBox.width === width && canvasBox.height === height,
        `${canvasBox.width}x${canvasBox.height}`);

  const scrolled = await page.evaluate(() => window.scrollY);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  check('arrows do not scroll the page', (await page.evaluate(() => window.scrollY)) === scrolled,
        `scrollY ${scrolled}`);

  await page.keyboard.press('Enter');
  await sleep(2500); // both players hop in from the field's edges
  const field = await snap('web-round');
  const blue = playerPixels(field, 2, 'left'), red = playerPixels(field, 0, 'right');
  check('both players stand on the field', blue > 40 && red > 40, `${blue} blue pixels left, ${red} red right`);
  check('sound woke with the first key', await page.evaluate(() => window.zapraSoundResumed === true),
        'audio context resumed');

  const before = await snap('web-before-shot');
  await sleep(300);
  const quiet = changedPixels(before, await snap('web-still'));
  await page.keyboard.down('Space');
  await sleep(600);
  await page.keyboard.up('Space');
  await sleep(150);
  const launched = await snap('web-shot-launched');
  await sleep(300);
  const flying = await snap('web-shot-flying');
  const moved = changedPixels(launched, flying);
  check('a shot flies after space is held and released', moved > 3 * quiet + 60,
        `${moved} pixels changed in flight, ${quiet} while standing`);
  check('no script errors', errors.length === 0, errors.join(' | ') || 'none');
} finally {
  await browser.close();
  server.close();
}

const failed = results.filter((ok) => !ok).length;
console.log(`screenshots in ${outDir}`);
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
